#pragma once
// The handler of Tick: copies what changed in the shared state into the panes of every
// window, runs the GUI's periodic work (trade-log and equity-log upkeep, the market caches'
// flush, the pending saves, the alarms) and returns one batch of follow-up tasks. Main thread;
// every step is synchronous and hands anything slow to a task or the blocking pool.
//
// Log events (target vantrell::gui::app::update::tick):
//   WARN "Slow tick"   total books charts tables screener conn watchlists logs ob_cache saves
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/time/date_time.h"
#include "core/storage/settings/config/general.h"
#include "src/gui/app/app.h"
#include "src/gui/app/task.h"

namespace vantrell::gui::app {

inline constexpr const char* kTickLogTarget = "vantrell::gui::app::update::tick";
inline constexpr const char* kTickLogsTarget = "vantrell::gui::app::update::tick::logs";
inline constexpr const char* kTickFlushTarget = "vantrell::gui::app::update::tick::flush";

// A tick slower than this logs "Slow tick" (exactly 50 ms does not).
inline constexpr std::chrono::nanoseconds kSlowTickThreshold = std::chrono::milliseconds(50);
// A pending window restore older than this is dropped.
inline constexpr std::chrono::seconds kPendingRestoreLifetime{30};
// The sound of the alarms (the `alarm` event of the sound settings).
inline constexpr std::size_t kAlarmSoundIndex = 19;

Task handle_tick(App& app);

// The group durations of one tick, in the order of the "Slow tick" fields after `total`.
struct TickDurations {
  std::chrono::nanoseconds books{}, charts{}, tables{}, screener{}, conn{}, watchlists{}, logs{},
      ob_cache{}, saves{};
};
// Logs "Slow tick" when `total` is over the threshold.
void report_tick_time(std::chrono::nanoseconds total, const TickDurations& d);

// ---- Steps, for the handler and its tests ----------------------------------------------------

// Drops the pending window restores requested 30 s or more before `now`.
void drop_stale_restores(App& app, MonotonicInstant now);

// The local minute of `now` in the settings' time zone: minutes since 1970-01-01 local time.
std::int64_t local_minute(DateTime now, FixedOffset timezone);
// Whether the daily alarm sounds at `now` (its minute matches and it has not sounded in this
// local minute); the time-frame alarm likewise at every multiple of its interval.
bool daily_alarm_due(const core::storage::settings::config::General& general, DateTime now,
                     std::optional<std::int64_t> last_minute);
bool tf_alarm_due(const core::storage::settings::config::General& general, DateTime now,
                  std::optional<std::int64_t> last_minute);
// Sounds the alarms that are due and records their minute.
void sound_alarms(App& app, DateTime now);

// The logs group: spot prices, trade-log retention, ingest and flush request, the
// financial-results upkeep and the equity sample. Returns the group's task.
Task tick_logs(App& app);

// The market caches' capture and flush (at most one capture a second; a flush every 2 s in
// the first 30 s after start, then every 30 s, the cluster rings only from 30 s on).
void tick_market_caches(App& app, MonotonicInstant now);
// Writes both caches at once (at exit), after waiting for a flush in flight.
void flush_market_caches(App& app);

// Hands every store pending for the debounce to its save job on the blocking pool.
void tick_pending_saves(App& app);

// The clock unit the header shows at `now`: whole seconds, or tenths, hundredths or
// thousandths with the fraction digits; nothing with the clock hidden.
std::optional<std::int64_t> clock_unit(const AppSettings& settings, DateTime now);

}  // namespace vantrell::gui::app
