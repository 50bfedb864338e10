#pragma once
// Server-time offset sync for signed requests.
//
// A connector's REST client starts one TimeOffsetSync over the exchange's server-time request:
// it measures the offset (server clock minus local clock) when the client is created and again
// every hour on a task of its own, and signed requests take their timestamps from
// `synced_now()`. A failed resync keeps the last offset.
//
//   auto sync = co_await sync_time_offset(provider);          // TimeSyncError on failure
//   params.emplace_back("timestamp", std::to_string((*sync)->synced_now()));
//
// Log target "exchange_core::time_sync": "Time measurement failed" (warn; fields attempt,
// error with its causes) per failed attempt, "Time delta synced: {}ms" (info) after a resync,
// "Failed to sync time delta: {}" (warn) when a resync found nothing.
#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>

#include "base/async/task_handle.h"
#include "base/error/error.h"
#include "base/time/date_time.h"
#include "base/time/time_delta.h"
#include "exchanges/exchange-core/errors/time_sync_error.h"

namespace vantrell::exchange_core {

inline constexpr std::string_view kTimeSyncLogTarget = "exchange_core::time_sync";

// The exchange's clock. Callable any number of times, also from the resync task while the
// connector serves requests.
class ServerTimeProvider {
 public:
  virtual ~ServerTimeProvider() = default;
  virtual boost::asio::awaitable<std::expected<DateTime, ErrorBox>> server_time() = 0;
};

// A provider made of a function (the connector's server-time request).
class FunctionTimeProvider final : public ServerTimeProvider {
 public:
  using Fn = std::function<boost::asio::awaitable<std::expected<DateTime, ErrorBox>>()>;
  explicit FunctionTimeProvider(Fn fn) : fn_(std::move(fn)) {}
  boost::asio::awaitable<std::expected<DateTime, ErrorBox>> server_time() override { return fn_(); }

 private:
  Fn fn_;
};

struct TimeSyncSettings {
  std::uint32_t attempts = 5;
  // Without a period no resync task runs.
  std::optional<std::chrono::steady_clock::duration> period = std::chrono::hours(1);
};

// Takes `attempts` samples one after the other; each is (server time + half the round trip)
// minus the local time read after the answer. The sample smallest in whole milliseconds
// (truncated towards zero) wins, the earliest among equals; it keeps its nanoseconds. Every
// failed attempt is logged; with no sample the result is NoSuccessfulMeasurements.
boost::asio::awaitable<std::expected<TimeDelta, TimeSyncError>> measure_time_offset(
    ServerTimeProvider& provider, std::uint32_t attempts);

namespace time_sync_detail {
// The offset shared by a TimeOffsetSync and its resync task.
struct OffsetCell {
  mutable std::shared_mutex mutex;
  TimeDelta offset;
};
}  // namespace time_sync_detail

class TimeOffsetSync {
 public:
  TimeOffsetSync(TimeOffsetSync&&) noexcept = default;
  TimeOffsetSync& operator=(TimeOffsetSync&&) noexcept = default;
  // Aborts the resync task.
  ~TimeOffsetSync();

  // The current UTC time plus the offset, in milliseconds since the Unix epoch, rounded towards
  // the past. Never stops the program: an absurd offset that leaves the date range is ignored.
  std::int64_t synced_now() const;
  // The offset now in use (server minus local; positive when the server is ahead).
  TimeDelta offset() const;
  std::uint32_t attempts() const { return attempts_; }

 private:
  friend boost::asio::awaitable<std::expected<TimeOffsetSync, TimeSyncError>> sync_time_offset(
      std::shared_ptr<ServerTimeProvider> provider, TimeSyncSettings settings);
  TimeOffsetSync() = default;

  std::uint32_t attempts_ = 5;
  std::shared_ptr<time_sync_detail::OffsetCell> shared_;
  std::shared_ptr<ServerTimeProvider> provider_;
  std::unique_ptr<std::mutex> task_mutex_;
  std::optional<TaskHandle<void>> task_;
  std::optional<std::chrono::steady_clock::duration> period_;
};

// Measures once and starts the resync task (on the calling task's runtime). The first failure
// is returned and nothing is started.
boost::asio::awaitable<std::expected<TimeOffsetSync, TimeSyncError>> sync_time_offset(
    std::shared_ptr<ServerTimeProvider> provider, TimeSyncSettings settings = {});

}  // namespace vantrell::exchange_core
