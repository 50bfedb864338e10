#include "core/sound/builtin_clips.h"

#include <array>

// Each clip file is placed in read-only data by the assembler, between a start and an end
// label. VANTRELL_SOUND_DIR (the folder of the clips) and VANTRELL_SOUND_DIGEST (a digest of
// their contents, so a compiler cache sees a changed clip) come from the build.
#ifndef VANTRELL_SOUND_DIR
#error "VANTRELL_SOUND_DIR must name the folder of the built-in clips"
#endif
#ifndef VANTRELL_SOUND_DIGEST
#define VANTRELL_SOUND_DIGEST ""
#endif
[[maybe_unused]] static constexpr const char* kClipsDigest = VANTRELL_SOUND_DIGEST;

#if defined(__APPLE__)
#define VANTRELL_CLIP_OPEN ".const_data\n"
#define VANTRELL_CLIP_CLOSE ".text\n"
#define VANTRELL_CLIP_SYMBOL(name) "_" #name
#else
#define VANTRELL_CLIP_OPEN ".pushsection .rodata\n"
#define VANTRELL_CLIP_CLOSE ".popsection\n"
#define VANTRELL_CLIP_SYMBOL(name) #name
#endif

#define VANTRELL_EMBED_CLIP(name, file)                                                           \
  __asm__(VANTRELL_CLIP_OPEN                                                                      \
          ".balign 16\n"                                                                          \
          ".globl " VANTRELL_CLIP_SYMBOL(name##_begin) "\n" VANTRELL_CLIP_SYMBOL(                 \
              name##_begin) ":\n.incbin \"" VANTRELL_SOUND_DIR "/" file                           \
                            "\"\n"                                                                \
                            ".globl " VANTRELL_CLIP_SYMBOL(name##_end) "\n" VANTRELL_CLIP_SYMBOL( \
                                name##_end) ":\n.byte 0\n" VANTRELL_CLIP_CLOSE);                  \
  extern "C" const unsigned char name##_begin[];                                                  \
  extern "C" const unsigned char name##_end[];

VANTRELL_EMBED_CLIP(vantrell_clip_order_filled, "OrderFilled.wav")
VANTRELL_EMBED_CLIP(vantrell_clip_order_placed, "OrderPlaced.mp3")
VANTRELL_EMBED_CLIP(vantrell_clip_order_canceled, "OrderCanceled.mp3")
VANTRELL_EMBED_CLIP(vantrell_clip_price_level_alert, "PriceLevelAlert.mp3")
VANTRELL_EMBED_CLIP(vantrell_clip_large_trade_alert, "LargeTradeAlert.wav")
VANTRELL_EMBED_CLIP(vantrell_clip_spread_jump_alert, "SpreadJumpAlert.mp3")
VANTRELL_EMBED_CLIP(vantrell_clip_order_placed_by_type, "OrderPlacedByType.mp3")
VANTRELL_EMBED_CLIP(vantrell_clip_conditional_filled, "ConditionalFilled.mp3")
VANTRELL_EMBED_CLIP(vantrell_clip_large_book_volume, "LargeBookVolume.mp3")
VANTRELL_EMBED_CLIP(vantrell_clip_order_rejected, "OrderRejected.mp3")
VANTRELL_EMBED_CLIP(vantrell_clip_cancel_failed, "CancelFailed.mp3")
VANTRELL_EMBED_CLIP(vantrell_clip_ws_disconnected, "WsDisconnected.mp3")
VANTRELL_EMBED_CLIP(vantrell_clip_ws_reconnected, "WsReconnected.mp3")
VANTRELL_EMBED_CLIP(vantrell_clip_alarm, "Alarm.mp3")

namespace vantrell::core::sound {

namespace {

struct Range {
  const unsigned char* begin;
  const unsigned char* end;
};

// In the order of BuiltinClip.
const std::array<Range, kBuiltinClipCount> kClips{{
    {vantrell_clip_order_filled_begin, vantrell_clip_order_filled_end},
    {vantrell_clip_order_placed_begin, vantrell_clip_order_placed_end},
    {vantrell_clip_order_canceled_begin, vantrell_clip_order_canceled_end},
    {vantrell_clip_price_level_alert_begin, vantrell_clip_price_level_alert_end},
    {vantrell_clip_large_trade_alert_begin, vantrell_clip_large_trade_alert_end},
    {vantrell_clip_spread_jump_alert_begin, vantrell_clip_spread_jump_alert_end},
    {vantrell_clip_order_placed_by_type_begin, vantrell_clip_order_placed_by_type_end},
    {vantrell_clip_conditional_filled_begin, vantrell_clip_conditional_filled_end},
    {vantrell_clip_large_book_volume_begin, vantrell_clip_large_book_volume_end},
    {vantrell_clip_order_rejected_begin, vantrell_clip_order_rejected_end},
    {vantrell_clip_cancel_failed_begin, vantrell_clip_cancel_failed_end},
    {vantrell_clip_ws_disconnected_begin, vantrell_clip_ws_disconnected_end},
    {vantrell_clip_ws_reconnected_begin, vantrell_clip_ws_reconnected_end},
    {vantrell_clip_alarm_begin, vantrell_clip_alarm_end},
}};

}  // namespace

std::span<const std::byte> builtin_clip_bytes(BuiltinClip clip) {
  const Range& r = kClips[static_cast<std::size_t>(clip)];
  return {reinterpret_cast<const std::byte*>(r.begin), static_cast<std::size_t>(r.end - r.begin)};
}

}  // namespace vantrell::core::sound
