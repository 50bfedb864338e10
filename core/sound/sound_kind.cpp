#include "core/sound/sound_kind.h"

namespace vantrell::core::sound {

namespace {

struct KindRow {
  std::string_view name;
  std::string_view stem;
  BuiltinClip clip;
};

using B = BuiltinClip;
constexpr std::array<KindRow, kSoundKindCount> kKinds{{
    {"OrderFilled", "OrderFilled", B::OrderFilled},
    {"OrderPlaced", "OrderPlaced", B::OrderPlaced},
    {"OrderCanceled", "OrderCanceled", B::OrderCanceled},
    {"PriceLevelAlert", "PriceLevelAlert", B::PriceLevelAlert},
    {"SignalLevel", "SignalLevel", B::PriceLevelAlert},
    {"LargeTradeAlert", "LargeTradeAlert", B::LargeTradeAlert},
    {"SpreadJumpAlert", "SpreadJumpAlert", B::SpreadJumpAlert},
    {"OrderPlacedLimit", "OrderPlacedLimit", B::OrderPlacedByType},
    {"OrderPlacedMarket", "OrderPlacedMarket", B::OrderPlacedByType},
    {"OrderPlacedStop", "OrderPlacedStop", B::OrderPlacedByType},
    {"OrderPlacedPending", "OrderPlacedPending", B::OrderPlacedByType},
    {"OrderPlacedTrailing", "OrderPlacedTrailing", B::OrderPlacedByType},
    {"ConditionalFilled", "ConditionalFilled", B::ConditionalFilled},
    {"LargeBookVolume", "LargeBookVolume", B::LargeBookVolume},
    {"OrderRejected", "OrderRejected", B::OrderRejected},
    {"CancelFailed", "CancelFailed", B::CancelFailed},
    {"WsDisconnected", "WsDisconnected", B::WsDisconnected},
    {"WsReconnected", "WsReconnected", B::WsReconnected},
    {"AuthFailed", "AuthFailed", B::OrderRejected},
    {"Alarm", "Alarm", B::Alarm},
    {"LargeVolume1", "LargeBookVolume", B::LargeBookVolume},
    {"LargeVolume2", "LargeBookVolume", B::LargeBookVolume},
}};

constexpr std::array<std::string_view, kBuiltinClipCount> kClipFiles{
    "OrderFilled.wav",     "OrderPlaced.mp3",     "OrderCanceled.mp3",     "PriceLevelAlert.mp3",
    "LargeTradeAlert.wav", "SpreadJumpAlert.mp3", "OrderPlacedByType.mp3", "ConditionalFilled.mp3",
    "LargeBookVolume.mp3", "OrderRejected.mp3",   "CancelFailed.mp3",      "WsDisconnected.mp3",
    "WsReconnected.mp3",   "Alarm.mp3",
};

}  // namespace

std::optional<SoundKind> sound_kind_from_index(std::size_t index) {
  if (index >= kSoundKindCount) return std::nullopt;
  return static_cast<SoundKind>(index);
}

std::string_view sound_kind_name(SoundKind kind) {
  return kKinds[index_of(kind)].name;
}
std::string_view sound_file_stem(SoundKind kind) {
  return kKinds[index_of(kind)].stem;
}
BuiltinClip builtin_clip_of(SoundKind kind) {
  return kKinds[index_of(kind)].clip;
}
std::string_view builtin_clip_file(BuiltinClip clip) {
  return kClipFiles[static_cast<std::size_t>(clip)];
}

}  // namespace vantrell::core::sound
