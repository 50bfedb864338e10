#include "exchanges/exchange-core/rest/time_sync.h"

#include <cstdlib>

#include "base/async/async.h"
#include "base/log/log.h"
#include "base/time/clock.h"

namespace vantrell::exchange_core {

namespace {

void log_measurement_failure(std::uint32_t attempt, const TimeSyncError& error) {
  VLOG_WARN(kTimeSyncLogTarget, "Time measurement failed", kv("attempt", attempt),
            kv("error", time_sync_error_display(error)));
}

std::int64_t whole_millis(TimeDelta d) {
  // num_milliseconds truncates towards zero.
  return d.num_milliseconds();
}

Awaitable<void> resync_time_offset(std::shared_ptr<time_sync_detail::OffsetCell> cell,
                                   std::shared_ptr<ServerTimeProvider> provider,
                                   std::uint32_t attempts,
                                   std::chrono::steady_clock::duration period) {
  Interval interval(period);
  co_await interval.tick();  // the first tick is due at once and measures nothing
  for (;;) {
    co_await interval.tick();
    auto measured = co_await measure_time_offset(*provider, attempts);
    if (measured) {
      {
        std::unique_lock lock(cell->mutex);
        cell->offset = *measured;
      }
      VLOG_INFO(kTimeSyncLogTarget, "Time delta synced: {}ms", whole_millis(*measured));
    } else {
      VLOG_WARN(kTimeSyncLogTarget, "Failed to sync time delta: {}", measured.error().to_string());
    }
  }
}

}  // namespace

Awaitable<std::expected<TimeDelta, TimeSyncError>> measure_time_offset(ServerTimeProvider& provider,
                                                                       std::uint32_t attempts) {
  std::optional<TimeDelta> best;
  for (std::uint32_t attempt = 1; attempt <= attempts; ++attempt) {
    const MonotonicInstant before = monotonic_now();
    auto server = co_await provider.server_time();
    if (!server) {
      TimeSyncError error = TimeSyncError::ProviderError{std::move(server.error())};
      log_measurement_failure(attempt, error);
      continue;
    }
    const MonotonicInstant after = monotonic_now();
    auto round_trip = after - before;
    if (round_trip < std::chrono::steady_clock::duration::zero()) round_trip = {};
    const auto half_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(round_trip) / 2;
    const DateTime local = utc_now();
    const TimeDelta half = TimeDelta::from_std(half_ns);
    std::optional<DateTime> corrected = server->checked_add(half);
    if (!corrected) {
      TimeSyncError error = TimeSyncError::TimeConversion{};
      log_measurement_failure(attempt, error);
      continue;
    }
    const TimeDelta sample = *corrected - local;
    if (!best || std::llabs(whole_millis(sample)) < std::llabs(whole_millis(*best))) {
      best = sample;
    }
  }
  if (!best) co_return std::unexpected(TimeSyncError(TimeSyncError::NoSuccessfulMeasurements{}));
  co_return *best;
}

TimeOffsetSync::~TimeOffsetSync() {
  if (task_mutex_) {
    std::optional<TaskHandle<void>> task;
    {
      std::lock_guard lock(*task_mutex_);
      task.swap(task_);
    }
    if (task) task->abort();
  }
}

std::int64_t TimeOffsetSync::synced_now() const {
  const TimeDelta d = offset();
  const DateTime now = utc_now();
  return now.checked_add(d).value_or(now).timestamp_millis();
}

TimeDelta TimeOffsetSync::offset() const {
  std::shared_lock lock(shared_->mutex);
  return shared_->offset;
}

Awaitable<std::expected<TimeOffsetSync, TimeSyncError>> sync_time_offset(
    std::shared_ptr<ServerTimeProvider> provider, TimeSyncSettings settings) {
  TimeOffsetSync sync;
  sync.attempts_ = settings.attempts;
  sync.shared_ = std::make_shared<time_sync_detail::OffsetCell>();
  sync.provider_ = provider;
  sync.task_mutex_ = std::make_unique<std::mutex>();
  sync.period_ = settings.period;

  auto measured = co_await measure_time_offset(*provider, settings.attempts);
  if (!measured) co_return std::unexpected(std::move(measured.error()));
  {
    std::unique_lock lock(sync.shared_->mutex);
    sync.shared_->offset = *measured;
  }
  if (settings.period) {
    std::optional<TaskHandle<void>> previous;
    {
      std::lock_guard lock(*sync.task_mutex_);
      previous.swap(sync.task_);
    }
    if (previous) previous->abort();
    auto body = resync_time_offset(sync.shared_, provider, settings.attempts, *settings.period);
    TaskHandle<void> handle = spawn(std::move(body));
    std::lock_guard lock(*sync.task_mutex_);
    sync.task_.emplace(std::move(handle));
  }
  co_return std::move(sync);
}

}  // namespace vantrell::exchange_core
