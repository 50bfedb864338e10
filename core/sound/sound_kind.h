#pragma once
// The 22 sound kinds, each with its one-byte index, its name (also the base name of its
// custom file and the name the settings show), its entry of the sound settings and its
// built-in clip. Several kinds share a built-in clip, and three share one custom file name.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include <boost/describe/enum.hpp>

namespace vantrell::core::sound {

inline constexpr const char* kLogTarget = "vantrell_core::sound";

enum class SoundKind : std::uint8_t {
  OrderFilled = 0,
  OrderPlaced = 1,
  OrderCanceled = 2,
  PriceLevelAlert = 3,
  SignalLevel = 4,
  LargeTradeAlert = 5,
  SpreadJumpAlert = 6,
  OrderPlacedLimit = 7,
  OrderPlacedMarket = 8,
  OrderPlacedStop = 9,
  OrderPlacedPending = 10,
  OrderPlacedTrailing = 11,
  ConditionalFilled = 12,
  LargeBookVolume = 13,
  OrderRejected = 14,
  CancelFailed = 15,
  WsDisconnected = 16,
  WsReconnected = 17,
  AuthFailed = 18,
  Alarm = 19,
  LargeVolume1 = 20,
  LargeVolume2 = 21,
};
BOOST_DESCRIBE_ENUM(SoundKind, OrderFilled, OrderPlaced, OrderCanceled, PriceLevelAlert,
                    SignalLevel, LargeTradeAlert, SpreadJumpAlert, OrderPlacedLimit,
                    OrderPlacedMarket, OrderPlacedStop, OrderPlacedPending, OrderPlacedTrailing,
                    ConditionalFilled, LargeBookVolume, OrderRejected, CancelFailed, WsDisconnected,
                    WsReconnected, AuthFailed, Alarm, LargeVolume1, LargeVolume2)

inline constexpr std::size_t kSoundKindCount = 22;

// The built-in clips: one file each under resources/sounds/builtin, embedded in the program.
enum class BuiltinClip : std::uint8_t {
  OrderFilled,
  OrderPlaced,
  OrderCanceled,
  PriceLevelAlert,
  LargeTradeAlert,
  SpreadJumpAlert,
  OrderPlacedByType,  // every per-type order-placed kind
  ConditionalFilled,
  LargeBookVolume,  // and both large-volume thresholds
  OrderRejected,    // and AuthFailed
  CancelFailed,
  WsDisconnected,
  WsReconnected,
  Alarm,
};
inline constexpr std::size_t kBuiltinClipCount = 14;

constexpr std::size_t index_of(SoundKind k) {
  return static_cast<std::size_t>(k);
}

// The kind of an index; none past 21.
std::optional<SoundKind> sound_kind_from_index(std::size_t index);
// "OrderFilled", ..., "LargeVolume2".
std::string_view sound_kind_name(SoundKind kind);
// The base name of the kind's custom file: the kind's name, except "LargeBookVolume" for
// both large-volume thresholds.
std::string_view sound_file_stem(SoundKind kind);
BuiltinClip builtin_clip_of(SoundKind kind);
// The clip's file name under resources/sounds/builtin ("OrderFilled.wav").
std::string_view builtin_clip_file(BuiltinClip clip);

}  // namespace vantrell::core::sound
