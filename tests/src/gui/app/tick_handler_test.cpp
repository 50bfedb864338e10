// The tick handler without any window: its frame (slow-tick report, stale restores, what it
// draws), the pending saves it runs, the trade-log retention, the alarms and the main
// window's stored geometry.
#include "src/gui/app/tick_handler.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "base/log/capture.h"
#include "base/time/clock.h"
#include "base/time/time.h"
#include "core/storage/logs/trade_log.h"
#include "core/storage/caches/market_caches.h"
#include "src/gui/app/update.h"

namespace vantrell::gui::app {
namespace {

using namespace std::chrono_literals;
using core::storage::PersistTarget;
using core::storage::StateStore;

// Runs posted jobs when told to.
struct ManualExecutor final : core::storage::BlockingExecutor {
  std::vector<std::move_only_function<void()>> jobs;
  void post(std::move_only_function<void()> job) override { jobs.push_back(std::move(job)); }
  void run_all() {
    auto taken = std::move(jobs);
    jobs.clear();
    for (auto& j : taken) j();
  }
};

// An App whose save jobs record the targets they were built for.
struct SavingApp {
  std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
  std::shared_ptr<std::vector<PersistTarget>> saved = std::make_shared<std::vector<PersistTarget>>();
  App app;

  SavingApp() {
    BootState boot;
    boot.persist = std::make_shared<core::storage::PersistQueue>(executor);
    boot.save_jobs = [saved = saved](const App&, PersistTarget t)
        -> std::optional<core::storage::SaveJob> {
      if (t == PersistTarget::theme_settings()) return std::nullopt;
      return core::storage::SaveJob([saved, t]() -> std::expected<void, core::storage::StoreError> {
        saved->push_back(t);
        return {};
      });
    };
    app = app_new(std::move(boot));
  }
};

TEST(TickHandler, AnEmptyAppRunsEveryStepAndReturnsNothing) {
  App app = app_new(BootState{});
  app.settings.show_time = false;
  app.view_changed = false;
  Task task = handle_tick(app);
  EXPECT_TRUE(task.empty());
  EXPECT_EQ(app.tick_count, 1u);
  // Nothing new and no clock: nothing to draw.
  EXPECT_FALSE(app.view_changed);
}

TEST(TickHandler, SlowTickReportsEveryGroupPastFiftyMilliseconds) {
  log::LogCapture logs;
  report_tick_time(50ms, {});
  EXPECT_FALSE(logs.contains(LogLevel::Warn, "Slow tick"));
  report_tick_time(50ms + 1ns, TickDurations{.books = 3ms, .saves = 40ms});
  ASSERT_TRUE(logs.contains(LogLevel::Warn, "Slow tick"));
  const auto events = logs.events();
  const auto& e = events.back();
  EXPECT_EQ(e.target, kTickLogTarget);
  std::vector<std::string> names;
  for (const auto& f : e.fields) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"total", "books", "charts", "tables", "screener",
                                             "conn", "watchlists", "logs", "ob_cache", "saves"}));
  EXPECT_EQ(e.field_text("books"), "3ms");
  EXPECT_EQ(e.field_text("saves"), "40ms");
}

TEST(TickHandler, StaleWindowRestoresAreDroppedAtThirtySeconds) {
  ManualClock clock;
  ScopedManualClock scoped(clock);
  App app = app_new(BootState{});
  const MonotonicInstant now = monotonic_now();
  app.pending_restores[1] = PendingRestore{now - 29'900ms, {}, "young"};
  app.pending_restores[2] = PendingRestore{now - 30s, {}, "old"};
  app.pending_restores[3] = PendingRestore{now + 5s, {}, "future"};
  (void)handle_tick(app);
  EXPECT_TRUE(app.pending_restores.contains(1));
  EXPECT_FALSE(app.pending_restores.contains(2));
  EXPECT_TRUE(app.pending_restores.contains(3));
}

TEST(TickHandler, PendingSavesRunOnceTheDebounceHasPassed) {
  ManualClock clock;
  ScopedManualClock scoped(clock);
  SavingApp s;
  const auto levels = PersistTarget::state(StateStore::Levels);
  // Marked through the message, as every store change is.
  (void)update(s.app, StorageSave{levels});
  (void)update(s.app, StorageSave{PersistTarget::theme_settings()});
  clock.advance(400ms);
  (void)update(s.app, StorageSave{levels});  // keeps its first time
  clock.advance(99ms);
  (void)handle_tick(s.app);
  EXPECT_TRUE(s.executor->jobs.empty());
  clock.advance(1ms);
  (void)handle_tick(s.app);
  s.executor->run_all();
  // One write of the levels; the theme settings have no job and simply leave the queue.
  EXPECT_EQ(*s.saved, (std::vector<PersistTarget>{levels}));
  EXPECT_TRUE(s.app.persist->pending().empty());
  // Marked again after the save: written again half a second later.
  clock.advance(100ms);
  (void)update(s.app, StorageSave{levels});
  clock.advance(500ms);
  (void)handle_tick(s.app);
  s.executor->run_all();
  EXPECT_EQ(s.saved->size(), 2u);
}

TEST(TickHandler, TradeLogRetentionRunsOnTheFirstTickAndThenHourly) {
  ManualClock clock;
  ScopedManualClock scoped(clock);
  App app = app_new(BootState{});
  auto entry_at = [](DateTime t) {
    core::storage::logs::TradeLogEntry e;
    e.time = t;
    return e;
  };
  auto& entries = *app.data_stores.trade_log.entries;
  entries.push_back(entry_at(utc_now() - TimeDelta::days(91)));
  entries.push_back(entry_at(utc_now() - TimeDelta::days(89)));
  (void)handle_tick(app);
  ASSERT_EQ(app.data_stores.trade_log.entries->size(), 1u);
  EXPECT_EQ(app.data_stores.trade_log.revision, 1u);

  // The kept entry turns 91 days old; the next trim is an hour after the first.
  clock.advance(TimeDelta::days(2));
  clock.set_wall(utc_now());
  app.tick.trade_log_trimmed = monotonic_now() - 3599s;
  (void)handle_tick(app);
  EXPECT_EQ(app.data_stores.trade_log.entries->size(), 1u);
  app.tick.trade_log_trimmed = monotonic_now() - 3600s;
  (void)handle_tick(app);
  EXPECT_TRUE(app.data_stores.trade_log.entries->empty());

  // While a save job holds the log, the tick leaves it alone.
  app.data_stores.trade_log.entries->push_back(entry_at(utc_now() - TimeDelta::days(100)));
  app.data_stores.trade_log.save_in_flight->store(true);
  app.tick.trade_log_trimmed.reset();
  (void)handle_tick(app);
  EXPECT_EQ(app.data_stores.trade_log.entries->size(), 1u);
}

struct AlarmCase {
  const char* text;
  const char* utc;     // the wall clock
  int timezone_secs;   // the settings' offset
  bool sounds;
};

TEST(TickAlarms, DailyAlarmTimesTable) {
  const AlarmCase cases[] = {
      {" 9:05 ", "2025-01-15T09:05:10Z", 0, true},
      {"+9:+5", "2025-01-15T09:05:00Z", 0, true},
      {"09:05", "2025-01-15T09:06:00Z", 0, false},
      {"09:05:00", "2025-01-15T09:05:00Z", 0, false},
      {"9", "2025-01-15T09:00:00Z", 0, false},
      {"24:00", "2025-01-15T00:00:00Z", 0, false},
      {"12:60", "2025-01-15T13:00:00Z", 0, false},
      {"-1:30", "2025-01-15T01:30:00Z", 0, false},
      {"12:", "2025-01-15T12:00:00Z", 0, false},
      {"", "2025-01-15T00:00:00Z", 0, false},
      // 02:30 at UTC+3 is 23:30 UTC of the day before.
      {"02:30", "2025-01-14T23:30:30Z", 10800, true},
  };
  for (const auto& c : cases) {
    core::storage::settings::config::General g;
    g.alarm_enabled = true;
    g.alarm_time = c.text;
    g.timezone = *FixedOffset::east(c.timezone_secs);
    const DateTime now = *parse_rfc3339(c.utc);
    EXPECT_EQ(daily_alarm_due(g, now, std::nullopt), c.sounds) << c.text << " at " << c.utc;
    // Once per local minute.
    EXPECT_FALSE(daily_alarm_due(g, now, local_minute(now, g.timezone))) << c.text;
  }
  core::storage::settings::config::General off;
  off.alarm_time = "09:05";
  EXPECT_FALSE(daily_alarm_due(off, *parse_rfc3339("2025-01-15T09:05:00Z"), std::nullopt));
}

TEST(TickAlarms, TimeFrameAlarmSoundsOncePerBoundary) {
  core::storage::settings::config::General g;
  g.tf_alarm_enabled = true;
  g.tf_alarm_interval = core::storage::settings::config::TfAlarmInterval::M15;
  std::optional<std::int64_t> last;
  int sounded = 0;
  for (const char* t : {"2025-01-15T14:59:59.9Z", "2025-01-15T15:00:00.1Z",
                        "2025-01-15T15:00:30Z", "2025-01-15T15:01:00Z"}) {
    const DateTime now = *parse_rfc3339(t);
    if (tf_alarm_due(g, now, last)) {
      ++sounded;
      last = local_minute(now, g.timezone);
    }
  }
  EXPECT_EQ(sounded, 1);
  g.tf_alarm_interval = core::storage::settings::config::TfAlarmInterval::H4;
  EXPECT_TRUE(tf_alarm_due(g, *parse_rfc3339("2025-01-15T20:00:00Z"), std::nullopt));
  EXPECT_FALSE(tf_alarm_due(g, *parse_rfc3339("2025-01-15T21:00:00Z"), std::nullopt));
}

TEST(TickHandler, AnIdleTickDrawsOnlyWhenTheShownClockChanges) {
  ManualClock clock;
  ScopedManualClock scoped(clock);
  App app = app_new(BootState{});
  app.settings.show_time = true;
  app.settings.millisecond_digits = 0;
  (void)handle_tick(app);
  EXPECT_TRUE(app.view_changed);
  app.view_changed = false;
  clock.advance(250ms);
  (void)handle_tick(app);
  EXPECT_FALSE(app.view_changed);  // same second
  clock.advance(750ms);
  (void)handle_tick(app);
  EXPECT_TRUE(app.view_changed);  // the next second
  // Any other message is something new to draw; a save request is not.
  app.view_changed = false;
  (void)update(app, StorageSave{PersistTarget::price_alerts()});
  EXPECT_FALSE(app.view_changed);
  (void)update(app, CursorMoved{});
  EXPECT_TRUE(app.view_changed);
}

class MainWindowGeometry : public ::testing::Test {
 protected:
  void SetUp() override {
    BootState boot;
    boot.persist = std::make_shared<core::storage::PersistQueue>(
        std::make_shared<core::storage::InlineExecutor>());
    app = app_new(std::move(boot));
    (void)update(app, MainWindowOpened{7, Size{1600, 900}});
  }
  const core::storage::layout::tree::PersistedWindow& stored() const {
    return app.ui_state.windows.windows.front();
  }
  bool window_save_pending() const {
    return app.persist->is_pending(PersistTarget::state(StateStore::Layout));
  }
  App app;
};

TEST_F(MainWindowGeometry, MovesAndResizesAreStoredAndSaved) {
  (void)update(app, WindowEvent{7, window_event::Resized{Size{1200, 700}}});
  (void)update(app, WindowEvent{7, window_event::Moved{Point{40, 60}}});
  EXPECT_EQ(stored().size, (core::storage::layout::tree::Size{1200, 700}));
  EXPECT_EQ(stored().position, (core::storage::layout::tree::Point{40, 60}));
  EXPECT_TRUE(window_save_pending());
  // Never stored below 800 by 600.
  (void)update(app, WindowEvent{7, window_event::Resized{Size{500, 400}}});
  EXPECT_EQ(stored().size, (core::storage::layout::tree::Size{800, 600}));
}

TEST_F(MainWindowGeometry, FarPlacesAndMaximizedFramesKeepTheNormalFrame) {
  (void)update(app, WindowEvent{7, window_event::Moved{Point{-20'000, 10}}});
  EXPECT_FALSE(stored().position);
  EXPECT_FALSE(window_save_pending());
  // Maximizing changes the flag only: the frame the window returns to stays.
  (void)update(app, WindowEvent{7, window_event::Resized{Size{2560, 1400}, true}});
  (void)update(app, WindowEvent{7, window_event::Maximized{}});
  EXPECT_TRUE(stored().maximized);
  EXPECT_EQ(stored().size, (core::storage::layout::tree::Size{}));
  EXPECT_TRUE(window_save_pending());
  (void)update(app, WindowEvent{7, window_event::Restored{}});
  EXPECT_FALSE(stored().maximized);
  // Another window's geometry is not the main window's.
  (void)update(app, WindowEvent{9, window_event::Opened{}});
  (void)update(app, WindowEvent{9, window_event::Resized{Size{900, 900}}});
  EXPECT_EQ(stored().size, (core::storage::layout::tree::Size{}));
}

TEST(MarketCaches, FlushAtCloseWritesBothCaches) {
  namespace fs = std::filesystem;
  std::string tmpl = (fs::temp_directory_path() / "vantrell-caches-XXXXXX").string();
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  ::setenv("VANTRELL_DATA_DIR", tmpl.c_str(), 1);
  {
    App app = app_new(BootState{});
    core::storage::caches::CacheKey key;
    key.exchange = {core::market::ExchangeName::Binance, core::market::MarketType::Futures};
    key.symbol = "BTCUSDT";
    const std::int64_t now_ms = utc_now().timestamp_millis();
    app.caches.order_book->items[key] =
        core::storage::caches::CachedSnapshot{{{Decimal(100), Decimal(1)}}, {{Decimal(101), Decimal(2)}}, now_ms};
    app.caches.cluster_rings->items[key] = core::storage::caches::CachedRing{
        {core::storage::caches::CachedRingRecord{now_ms, Decimal(100), Decimal(1), true}}, now_ms};
    log::LogCapture logs;
    flush_market_caches(app);
    EXPECT_TRUE(logs.contains(LogLevel::Info, "Order book cache flushed on close"));
    auto books = core::storage::caches::load_order_book_cache();
    auto rings = core::storage::caches::load_cluster_ring_cache();
    ASSERT_TRUE(books);
    ASSERT_TRUE(rings);
    EXPECT_EQ(books->items, app.caches.order_book->items);
    EXPECT_EQ(rings->items, app.caches.cluster_rings->items);
  }
  ::unsetenv("VANTRELL_DATA_DIR");
  std::error_code ec;
  fs::remove_all(tmpl, ec);
}

}  // namespace
}  // namespace vantrell::gui::app
