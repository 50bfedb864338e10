#pragma once
// The sound settings (the `sounds` section of the main settings) and their process-wide
// snapshot. The settings code replaces the snapshot whole when the settings load and each
// time they are marked for saving; playback and the alert code only read it, briefly, under
// its read lock.
#include <boost/describe/class.hpp>

#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <utility>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/record.h"
#include "core/sound/sound_kind.h"

namespace vantrell::core::sound {

// One event's entry: `enabled` is required in every stored form; `file` is kept and written
// back as read (null when absent) and has no effect on which sound plays.
struct SoundEvent {
  bool enabled = true;
  std::optional<std::string> file;

  friend bool operator==(const SoundEvent&, const SoundEvent&) = default;
};
BOOST_DESCRIBE_STRUCT(SoundEvent, (), (enabled, file))
inline void serde_record(serde::RecordBuilder<SoundEvent>& r) {
  r.name("SoundEvent");
}

struct SoundsConfig {
  bool enabled = true;  // the master switch
  SoundEvent order_filled;
  SoundEvent order_placed;
  SoundEvent order_canceled;
  SoundEvent price_level_alert{false, {}};
  SoundEvent signal_level;
  SoundEvent large_trade_alert{false, {}};
  SoundEvent spread_jump_alert{false, {}};
  SoundEvent conditional_filled;
  SoundEvent large_book_volume_alert{false, {}};
  SoundEvent large_volume_1_alert{false, {}};
  SoundEvent large_volume_2_alert{false, {}};
  SoundEvent order_placed_limit;
  SoundEvent order_placed_market;
  SoundEvent order_placed_stop_market;
  SoundEvent order_placed_stop_limit;
  SoundEvent order_placed_trailing;
  SoundEvent order_rejected;
  SoundEvent cancel_failed;
  SoundEvent ws_disconnected;
  SoundEvent ws_reconnected;
  SoundEvent auth_failed;
  SoundEvent alarm;
  Decimal large_trade_min_size_quote = Decimal(100000);
  Decimal spread_jump_percent = Decimal(50);
  Decimal large_book_volume_min_quote = Decimal(500000);

  friend bool operator==(const SoundsConfig&, const SoundsConfig&) = default;
};
BOOST_DESCRIBE_STRUCT(SoundsConfig, (),
                      (enabled, order_filled, order_placed, order_canceled, price_level_alert,
                       signal_level, large_trade_alert, spread_jump_alert, conditional_filled,
                       large_book_volume_alert, large_volume_1_alert, large_volume_2_alert,
                       order_placed_limit, order_placed_market, order_placed_stop_market,
                       order_placed_stop_limit, order_placed_trailing, order_rejected,
                       cancel_failed, ws_disconnected, ws_reconnected, auth_failed, alarm,
                       large_trade_min_size_quote, spread_jump_percent,
                       large_book_volume_min_quote))
// The `sounds` section of the settings file: every key optional, a missing one takes the
// member initialiser above (six alert events off, the rest on, thresholds 100000, 50 and
// 500000); the thresholds are written as decimal text.
inline void serde_record(serde::RecordBuilder<SoundsConfig>& r) {
  r.name("SoundsConfig").all_defaulted();
}

// The entry of the settings that a kind follows.
const SoundEvent& sound_event(const SoundsConfig& config, SoundKind kind);
SoundEvent& sound_event(SoundsConfig& config, SoundKind kind);
// The master switch and the kind's own flag are both on.
bool sound_allowed(const SoundsConfig& config, SoundKind kind);

// ---- The snapshot ------------------------------------------------------------------------

namespace detail {
struct SettingsCell {
  std::shared_mutex mutex;
  SoundsConfig value;  // the defaults until the settings code first replaces it
};
SettingsCell& settings_cell();
}  // namespace detail

// Runs `f(const SoundsConfig&)` under the snapshot's read lock; keep `f` short.
template <class F>
decltype(auto) read_sound_settings(F&& f) {
  auto& cell = detail::settings_cell();
  std::shared_lock lock(cell.mutex);
  return std::forward<F>(f)(std::as_const(cell.value));
}

// A copy of the snapshot.
SoundsConfig sound_settings();
// Replaces the snapshot whole (the settings code, under the write lock).
void replace_sound_settings(SoundsConfig config);

}  // namespace vantrell::core::sound
