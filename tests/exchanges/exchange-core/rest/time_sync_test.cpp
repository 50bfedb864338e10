#include "exchanges/exchange-core/rest/time_sync.h"

#include <gtest/gtest.h>

#include <deque>
#include <mutex>

#include "base/async/async.h"
#include "base/log/capture.h"
#include "base/time/clock.h"
#include "tests/exchanges/exchange-core/rest/sample_error.h"
#include "tests/support/wait.h"

namespace vantrell::exchange_core {
namespace {

using log::LogCapture;
using namespace std::chrono_literals;

// One scripted answer: the server's offset from the manual wall clock at the moment of the
// call, a round trip that the call takes on the manual clocks, or a failure.
struct Answer {
  std::optional<TimeDelta> offset;  // none: fail
  TimeDelta round_trip = TimeDelta::zero();
  std::optional<DateTime> absolute;  // answer this instant instead
};

class ScriptedTimeProvider final : public ServerTimeProvider {
 public:
  explicit ScriptedTimeProvider(ManualClock& clock) : clock_(clock) {}
  void push(Answer a) {
    std::lock_guard lock(mutex_);
    answers_.push_back(a);
  }
  // Answers given when the script has run out.
  void set_default(Answer a) {
    std::lock_guard lock(mutex_);
    default_ = a;
  }
  int calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  Awaitable<std::expected<DateTime, ErrorBox>> server_time() override {
    Answer a;
    {
      std::lock_guard lock(mutex_);
      ++calls_;
      if (!answers_.empty()) {
        a = answers_.front();
        answers_.pop_front();
      } else {
        a = default_;
      }
    }
    const DateTime sent = clock_.wall_now();
    clock_.advance(a.round_trip);
    if (a.absolute) co_return *a.absolute;
    if (!a.offset) {
      test_rest::SampleError e = HttpClientError(http_client_error::HttpError{503, "maintenance"});
      co_return std::unexpected(ErrorBox(e));
    }
    co_return sent + *a.offset;
  }

 private:
  ManualClock& clock_;
  mutable std::mutex mutex_;
  std::deque<Answer> answers_;
  Answer default_{TimeDelta::zero()};
  int calls_ = 0;
};

TimeDelta ms(double v) {
  return TimeDelta::nanoseconds(static_cast<std::int64_t>(v * 1e6));
}

class TimeSync : public ::testing::Test {
 protected:
  template <class T>
  T run(Awaitable<T> task) {
    auto r = block_on(rt, std::move(task));
    if (!r) std::abort();
    return std::move(*r);
  }
  std::expected<TimeOffsetSync, TimeSyncError> start(TimeSyncSettings s = {}) {
    return run(sync_time_offset(provider, s));
  }

  ManualClock clock;
  ScopedManualClock scoped{clock};
  Runtime rt{RuntimeOptions{.worker_threads = 2, .blocking_threads = 2}};
  std::shared_ptr<ScriptedTimeProvider> provider = std::make_shared<ScriptedTimeProvider>(clock);
};

TEST_F(TimeSync, SmallestSampleInWholeMillisecondsWinsEarliestFirst) {
  for (double v : {40.0, -12.3, 15.0, -12.7, 300.0}) provider->push({ms(v)});
  auto sync = start({.period = std::nullopt});
  ASSERT_TRUE(sync.has_value());
  EXPECT_EQ(sync->offset(), ms(-12.3));  // full precision kept
  EXPECT_EQ(provider->calls(), 5);
}

TEST_F(TimeSync, HalfTheRoundTripIsAddedToTheServerTime) {
  provider->push({ms(1000), ms(301)});
  auto offset = run(measure_time_offset(*provider, 1));
  ASSERT_TRUE(offset.has_value());
  // S = sent + 1000 ms; local after the answer = sent + 301 ms; sample = S + 150.5 - local.
  EXPECT_EQ(*offset, ms(849.5));
}

TEST_F(TimeSync, FailedAttemptsAreLoggedAndTheRestDecide) {
  LogCapture logs("exchange_core::time_sync=trace", LogCapture::Scope::Process);
  for (int i = 0; i < 4; ++i) provider->push({std::nullopt});
  provider->push({ms(7)});
  auto sync = start({.period = std::nullopt});
  ASSERT_TRUE(sync.has_value());
  EXPECT_EQ(sync->offset(), ms(7));

  auto events = logs.events();
  ASSERT_EQ(events.size(), 4u);
  const std::string http = "HTTP 503 Service Unavailable error. Response: maintenance";
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(events[i].message, "Time measurement failed");
    EXPECT_EQ(events[i].level, LogLevel::Warn);
    EXPECT_EQ(events[i].target, "exchange_core::time_sync");
    EXPECT_EQ(events[i].field_text("attempt"), std::to_string(i + 1));
    EXPECT_EQ(events[i].field_text("error"), "Time provider error: " + http + ": " + http);
  }
}

TEST_F(TimeSync, NoSampleMeansNoSync) {
  provider->set_default({std::nullopt});
  LogCapture logs("exchange_core::time_sync=trace", LogCapture::Scope::Process);
  auto sync = start();
  ASSERT_FALSE(sync.has_value());
  EXPECT_EQ(sync.error().to_string(), "No successful time measurements obtained");
  EXPECT_EQ(logs.events().size(), 5u);
  EXPECT_EQ(provider->calls(), 5);
}

TEST_F(TimeSync, SyncedNowAddsTheOffsetRoundedTowardsThePast) {
  provider->set_default({ms(-1.5)});
  auto sync = start({.period = std::nullopt});
  ASSERT_TRUE(sync.has_value());
  const std::int64_t local = clock.wall_now().timestamp_millis();
  EXPECT_EQ(sync->synced_now(), local - 2);
  clock.advance(ms(0.7));
  EXPECT_EQ(sync->synced_now(), local - 1);  // local + 0.7 - 1.5 = local - 0.8 -> -1
  clock.advance(ms(10'000));
  EXPECT_EQ(sync->synced_now(), local + 9'999);
}

TEST_F(TimeSync, ResyncRunsEveryPeriodAndKeepsTheOffsetOnFailure) {
  LogCapture logs("exchange_core::time_sync=trace", LogCapture::Scope::Process);
  provider->set_default({ms(5)});
  auto sync = start({.attempts = 5, .period = 100ms});
  ASSERT_TRUE(sync.has_value());
  EXPECT_EQ(sync->offset(), ms(5));
  EXPECT_EQ(provider->calls(), 5);  // the first tick measures nothing

  provider->set_default({ms(-1.5)});
  ASSERT_TRUE(
      test::wait_until([&] { return logs.contains(LogLevel::Info, "Time delta synced: -1ms"); }));
  EXPECT_EQ(sync->offset(), ms(-1.5));

  provider->set_default({std::nullopt});
  ASSERT_TRUE(test::wait_until([&] {
    return logs.contains(LogLevel::Warn,
                         "Failed to sync time delta: No successful time measurements obtained");
  }));
  EXPECT_EQ(sync->offset(), ms(-1.5));

  // Dropping the sync stops the task.
  { auto gone = std::move(*sync); }
  std::this_thread::sleep_for(150ms);
  const int calls = provider->calls();
  std::this_thread::sleep_for(250ms);
  EXPECT_EQ(provider->calls(), calls);
}

TEST_F(TimeSync, NoResyncBeforeThePeriod) {
  auto sync = start();  // one hour
  ASSERT_TRUE(sync.has_value());
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(provider->calls(), 5);
}

TEST_F(TimeSync, AbsurdServerTimeIsAConversionFailure) {
  provider->push({std::nullopt, ms(2), DateTime::max()});
  auto offset = run(measure_time_offset(*provider, 1));
  ASSERT_FALSE(offset.has_value());
  EXPECT_EQ(offset.error().to_string(), "No successful time measurements obtained");
}

}  // namespace
}  // namespace vantrell::exchange_core
