#include "src/gui/app/tick_handler.h"

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

#include "base/debug/debug.h"
#include "base/log/log.h"
#include "core/storage/logs/equity_log.h"
#include "core/storage/logs/trade_log.h"
#include "core/storage/settings/panes/panes.h"
#include "core/sound/player.h"
#include "src/gui/app/tick_steps.h"

namespace vantrell::gui::app {

namespace {

using std::chrono::nanoseconds;
using core::storage::PersistTarget;
namespace caches = core::storage::caches;

// now - since, zero when the clock reads earlier than `since`.
nanoseconds elapsed(MonotonicInstant now, MonotonicInstant since) {
  return now > since ? std::chrono::duration_cast<nanoseconds>(now - since) : nanoseconds::zero();
}

std::int64_t whole_seconds(nanoseconds d) {
  return std::chrono::duration_cast<std::chrono::seconds>(d).count();
}

// Whether a timer is due: never set, or at least `seconds` whole seconds old.
bool timer_due(const std::optional<MonotonicInstant>& timer, MonotonicInstant now,
               std::int64_t seconds) {
  return !timer || whole_seconds(elapsed(now, *timer)) >= seconds;
}

Task storage_save(PersistTarget target) {
  return Task::done(Message{StorageSave{target}});
}

void post_blocking(App& app, std::move_only_function<void()> job) {
  if (app.blocking) {
    app.blocking->post(std::move(job));
  } else {
    job();
  }
}

template <class T>
T& for_change(std::shared_ptr<T>& handle) {
  if (handle.use_count() > 1) handle = std::make_shared<T>(*handle);
  return *handle;
}

// The cache save job: the order-book cache, then (when carried) the cluster rings; each flag
// drops once its cache is written or has failed, after the job let go of the cache.
void save_caches(std::shared_ptr<const caches::OrderBookCache> order_book,
                 std::shared_ptr<std::atomic<bool>> order_book_saving,
                 std::shared_ptr<const caches::ClusterRingCache> rings,
                 std::shared_ptr<std::atomic<bool>> rings_saving) {
  auto saved = caches::save_order_book_cache(*order_book);
  order_book.reset();
  order_book_saving->store(false);
  if (!saved) {
    VLOG_ERROR(kTickFlushTarget, "Failed to save order_book_cache",
               kv("error", saved.error().to_string()));
  }
  if (rings && rings_saving) {
    auto rings_saved = caches::save_cluster_ring_cache(*rings);
    rings.reset();
    rings_saving->store(false);
    if (!rings_saved) {
      VLOG_ERROR(kTickFlushTarget, "Failed to save cluster_ring_cache",
                 kv("error", rings_saved.error().to_string()));
    }
  }
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

void report_tick_time(nanoseconds total, const TickDurations& d) {
  if (total <= kSlowTickThreshold) return;
  VLOG_WARN(kTickLogTarget, "Slow tick", kv_display("total", debug_text(total)),
            kv_display("books", debug_text(d.books)), kv_display("charts", debug_text(d.charts)),
            kv_display("tables", debug_text(d.tables)),
            kv_display("screener", debug_text(d.screener)),
            kv_display("conn", debug_text(d.conn)),
            kv_display("watchlists", debug_text(d.watchlists)),
            kv_display("logs", debug_text(d.logs)),
            kv_display("ob_cache", debug_text(d.ob_cache)),
            kv_display("saves", debug_text(d.saves)));
}

void drop_stale_restores(App& app, MonotonicInstant now) {
  std::erase_if(app.pending_restores, [now](const auto& entry) {
    const MonotonicInstant at = entry.second.requested_at;
    return now > at && elapsed(now, at) >= kPendingRestoreLifetime;
  });
}

std::int64_t local_minute(DateTime now, FixedOffset timezone) {
  return floor_div(now.timestamp() + timezone.local_minus_utc(), 60);
}

bool daily_alarm_due(const core::storage::settings::config::General& general, DateTime now,
                     std::optional<std::int64_t> last_minute) {
  if (!general.alarm_enabled) return false;
  const auto at = core::storage::settings::config::parse_alarm_time(general.alarm_time);
  if (!at) return false;
  const std::int64_t minute = local_minute(now, general.timezone);
  const std::int64_t of_day = minute - floor_div(minute, 1440) * 1440;
  if (of_day != at->first * 60 + at->second) return false;
  return last_minute != minute;
}

bool tf_alarm_due(const core::storage::settings::config::General& general, DateTime now,
                  std::optional<std::int64_t> last_minute) {
  if (!general.tf_alarm_enabled) return false;
  const std::int64_t interval = core::storage::settings::config::tf_alarm_minutes(general.tf_alarm_interval);
  if (interval <= 0) return false;
  const std::int64_t minute = local_minute(now, general.timezone);
  const std::int64_t of_day = minute - floor_div(minute, 1440) * 1440;
  if (of_day % interval != 0) return false;
  return last_minute != minute;
}

void sound_alarms(App& app, DateTime now) {
  const auto& general = app.config.general;
  const std::int64_t minute = local_minute(now, general.timezone);
  if (daily_alarm_due(general, now, app.tick.last_alarm_minute)) {
    core::sound::play_sound_by_index(kAlarmSoundIndex);
    app.tick.last_alarm_minute = minute;
  }
  if (tf_alarm_due(general, now, app.tick.last_tf_alarm_minute)) {
    core::sound::play_sound_by_index(kAlarmSoundIndex);
    app.tick.last_tf_alarm_minute = minute;
  }
}

Task tick_logs(App& app) {
  namespace panes = core::storage::settings::panes;
  TickState& t = app.tick;
  const auto& analysis = app.config.panes.analysis;
  std::vector<Task> tasks;

  // Spot prices value the spot balances; asked for every 15 s while some spot account holds
  // anything.
  const MonotonicInstant spot_reading = monotonic_now();
  if (timer_due(t.spot_prices_requested, spot_reading, 15)) {
    auto requests = tick_steps::spot_price_requests(app);
    if (requests.queued > 0) t.spot_prices_requested = spot_reading;
    tasks.push_back(std::move(requests.task));
  }

  const MonotonicInstant now = monotonic_now();
  auto& log = app.data_stores.trade_log;
  if (!log.save_in_flight->load()) {
    // Retention: entries older than 90 days go, checked once an hour.
    if (timer_due(t.trade_log_trimmed, now, 3600)) {
      t.trade_log_trimmed = now;
      const std::uint64_t revision = log.revision;
      core::storage::logs::trim_trade_log(log);
      if (log.revision != revision) tick_steps::trade_log_history_changed(app);
    }
    // Ingest of the accounts' live fills.
    if (timer_due(t.trade_log_ingested, now,
                  static_cast<std::int64_t>(panes::effective_ingest_interval_sec(analysis)))) {
      t.trade_log_ingested = now;
      const std::size_t added = tick_steps::ingest_live_fills(app);
      if (added > 0) {
        ++log.revision;
        t.trade_log_dirty = true;
        VLOG_INFO(kTickLogsTarget, "Trade log: live entries ingested", kv("added", added));
      }
    }
    // Flush request: the saves step writes it.
    if (t.trade_log_dirty &&
        timer_due(t.trade_log_flushed, now,
                  static_cast<std::int64_t>(panes::effective_flush_interval_sec(analysis)))) {
      t.trade_log_flushed = now;
      t.trade_log_dirty = false;
      tasks.push_back(storage_save(PersistTarget::data(core::storage::DataStore::TradeLog)));
    }
    tasks.push_back(tick_steps::finres_upkeep(app));
  }

  // Equity sample.
  const auto interval =
      static_cast<std::int64_t>(panes::effective_equity_snapshot_sec(analysis));
  const MonotonicInstant equity_now = monotonic_now();
  if (timer_due(t.equity_sampled, equity_now, interval)) {
    auto per_account = tick_steps::account_equity(app);
    if (!per_account.empty()) {
      t.equity_sampled = equity_now;
      const DateTime wall = utc_now();
      auto& equity = app.data_stores.equity_log;
      const bool take =
          equity.entries.empty() ||
          (wall.timestamp() - equity.entries.back().time.timestamp()) >= interval / 2;
      if (take) {
        core::storage::logs::EquityLogEntry entry;
        entry.time = wall;
        entry.per_account = std::move(per_account);
        equity.entries.push_back(std::move(entry));
        ++equity.revision;
        core::storage::logs::prune_expired_entries(equity);
        tasks.push_back(storage_save(PersistTarget::data(core::storage::DataStore::EquityLog)));
      } else {
        core::storage::logs::prune_expired_entries(equity);
      }
    }
  }
  return Task::batch(std::move(tasks));
}

void tick_market_caches(App& app, MonotonicInstant now) {
  MarketCaches& c = app.caches;
  if (c.last_capture && whole_seconds(elapsed(now, *c.last_capture)) < 1) return;
  if (c.order_book_saving->load() || c.cluster_saving->load()) return;
  c.last_capture = now;
  const std::int64_t now_ms = utc_now().timestamp_millis();

  const std::size_t captured =
      tick_steps::capture_order_books(app, for_change(c.order_book), now_ms);
  if (captured == 0) return;

  const std::int64_t uptime = whole_seconds(elapsed(now, app.started_at));
  const std::int64_t gap = uptime < 30 ? 2 : 30;
  if (c.last_flush && whole_seconds(elapsed(now, *c.last_flush)) < gap) return;
  c.last_flush = now;

  caches::prune_stale_entries(for_change(c.order_book), now_ms);
  std::shared_ptr<const caches::OrderBookCache> order_book = c.order_book;
  c.order_book_saving->store(true);
  std::shared_ptr<const caches::ClusterRingCache> rings;
  std::shared_ptr<std::atomic<bool>> rings_saving;
  if (uptime >= 30) {
    auto& ring_cache = for_change(c.cluster_rings);
    tick_steps::capture_cluster_rings(app, ring_cache, now_ms);
    caches::prune_stale_entries(ring_cache, now_ms);
    rings = c.cluster_rings;
    rings_saving = c.cluster_saving;
    rings_saving->store(true);
  }
  post_blocking(app, [order_book = std::move(order_book), saving = c.order_book_saving,
                      rings = std::move(rings), rings_saving = std::move(rings_saving)]() mutable {
    save_caches(std::move(order_book), std::move(saving), std::move(rings),
                std::move(rings_saving));
  });
}

void flush_market_caches(App& app) {
  MarketCaches& c = app.caches;
  // A flush in flight writes an older snapshot: let it finish first (a few seconds at most).
  for (int i = 0; i < 500 && (c.order_book_saving->load() || c.cluster_saving->load()); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::int64_t now_ms = utc_now().timestamp_millis();
  auto& order_book = for_change(c.order_book);
  const std::size_t updated = tick_steps::capture_order_books(app, order_book, now_ms);
  caches::prune_stale_entries(order_book, now_ms);
  if (auto saved = caches::save_order_book_cache(order_book); saved) {
    VLOG_INFO(kTickFlushTarget, "Order book cache flushed on close", kv("updated", updated));
  } else {
    VLOG_ERROR(kTickFlushTarget, "Failed to save order_book_cache on close",
               kv("error", saved.error().to_string()));
  }
  auto& rings = for_change(c.cluster_rings);
  tick_steps::capture_cluster_rings(app, rings, now_ms);
  caches::prune_stale_entries(rings, now_ms);
  if (auto saved = caches::save_cluster_ring_cache(rings); !saved) {
    VLOG_ERROR(kTickFlushTarget, "Failed to save cluster_ring_cache on close",
               kv("error", saved.error().to_string()));
  }
}

void tick_pending_saves(App& app) {
  if (!app.persist || !app.save_jobs) return;
  app.persist->run_due([&app](PersistTarget target) { return app.save_jobs(app, target); });
}

std::optional<std::int64_t> clock_unit(const AppSettings& settings, DateTime now) {
  if (!settings.show_time) return std::nullopt;
  const int digits = std::min<int>(settings.millisecond_digits, 3);
  std::int64_t per_second = 1;
  for (int i = 0; i < digits; ++i) per_second *= 10;
  return now.timestamp() * per_second +
         static_cast<std::int64_t>(now.nanosecond() % 1'000'000'000u) / (1'000'000'000 / per_second);
}

Task handle_tick(App& app) {
  ++app.tick_count;
  tick_steps::TickContext tick;

  // Prelude (untimed): tear-off windows that never opened are given up.
  drop_stale_restores(app, monotonic_now());

  const MonotonicInstant start = monotonic_now();
  tick.now = start;
  app.last_tick = start;
  TickDurations d;
  MonotonicInstant group = start;
  auto close_group = [&group](nanoseconds& slot) {
    const MonotonicInstant now = monotonic_now();
    slot = elapsed(now, group);
    group = now;
  };

  Task books = tick_steps::order_books(app, tick);
  close_group(d.books);

  tick_steps::chart_data(app, tick);
  Task moves = tick_steps::conditional_order_moves(app, tick);
  Task backfill = tick_steps::history_backfill(app, tick);
  close_group(d.charts);

  tick_steps::account_change_marks(app, tick);
  tick_steps::spot_entry_prices(app, tick);
  tick_steps::account_tables(app, tick);
  Task recurring = tick_steps::recurring_orders_finish(app, tick);
  Task cloud = tick_steps::cloud_status(app, tick);
  Task api_server = tick_steps::local_api_supervision(app, tick);
  Task api_requests = tick_steps::local_api_requests(app, tick);
  close_group(d.tables);

  Task screener = tick_steps::screener_refresh(app, tick);
  close_group(d.screener);

  Task exchanges = tick_steps::exchange_changes(app, tick);
  Task errors = tick_steps::exchange_errors_and_tokens(app, tick);
  close_group(d.conn);

  Task watchlists = tick_steps::watchlist_statistics(app, tick);
  close_group(d.watchlists);

  Task logs = tick_logs(app);
  close_group(d.logs);

  tick_market_caches(app, monotonic_now());
  close_group(d.ob_cache);

  tick_pending_saves(app);
  close_group(d.saves);

  report_tick_time(elapsed(monotonic_now(), start), d);

  std::vector<Task> list;
  list.reserve(14);
  list.push_back(std::move(books));
  list.push_back(std::move(moves));
  list.push_back(std::move(backfill));
  list.push_back(std::move(recurring));
  list.push_back(std::move(cloud));
  list.push_back(std::move(api_server));
  list.push_back(std::move(api_requests));
  list.push_back(std::move(screener));
  list.push_back(std::move(exchanges));
  list.push_back(std::move(errors));
  list.push_back(std::move(watchlists));
  list.push_back(std::move(logs));

  // End of tick (untimed): chart edits become save requests; the alarms.
  if (tick_steps::take_drawing_changes(app)) {
    list.push_back(storage_save(PersistTarget::state(core::storage::StateStore::Drawings)));
  }
  if (tick_steps::take_level_changes(app)) {
    list.push_back(storage_save(PersistTarget::state(core::storage::StateStore::Levels)));
  }
  const DateTime wall = utc_now();
  sound_alarms(app, wall);

  // The header's clock is the one thing an idle tick changes on screen.
  const auto unit = clock_unit(app.settings, wall);
  if (unit != app.tick.shown_clock_unit) {
    app.tick.shown_clock_unit = unit;
    tick.view_changed = true;
  }
  app.view_changed = app.view_changed || tick.view_changed;
  return Task::batch(std::move(list));
}

}  // namespace vantrell::gui::app
