#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/async/async.h"
#include "base/async/redraw_signal.h"
#include "base/log/capture.h"
#include "core/stream/connection_errors.h"
#include "core/stream/recent_events.h"
#include "core/stream/start.h"
#include "tests/core/stream/stream_test_support.h"

namespace vantrell::core::stream {
namespace {

using namespace std::chrono_literals;
using log::LogCapture;
using test::SoundLog;
using test::VirtualStreamClock;

// One scripted connection: optionally comes up (Live), lasts a while on the virtual clock,
// then ends with an error or, when `succeed`, cleanly.
struct Attempt {
  bool go_live = false;
  Duration lasts = 0s;
  bool succeed = false;
};

class StreamRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clear_recent_stream_events();
    RedrawSignal::global().take();
  }

  StreamEnv env(VirtualStreamClock::Mode mode, std::uint64_t seed = 7) {
    clock = std::make_shared<VirtualStreamClock>(mode);
    return StreamEnv{clock, std::make_shared<SeededRandom>(seed), sounds.player()};
  }

  // A kind that plays `script` one attempt per connection; past its end it succeeds.
  std::shared_ptr<StreamKind> scripted(std::vector<Attempt> script, bool notifies = false,
                                       std::string name = "Order book") {
    auto shared_script = std::make_shared<std::vector<Attempt>>(std::move(script));
    auto next = std::make_shared<std::size_t>(0);
    auto clock_ref = clock;
    return make_stream_kind(StreamKindFns{
        .stream_type = std::move(name),
        .span_fields =
            [] {
              return SpanFields{{"symbol", "BTCUSDT"}};
            },
        .run_connection = [shared_script, next, clock_ref](
                              const StreamCells& cells,
                              const StreamEnv&) -> Awaitable<ConnectionResult> {
          const std::size_t index = (*next)++;
          if (index >= shared_script->size()) co_return ConnectionResult{};
          const Attempt attempt = (*shared_script)[index];
          if (attempt.go_live) set_stream_status(cells, StreamStatus::Live);
          clock_ref->advance(attempt.lasts);
          co_await vantrell::sleep(0ms);
          if (attempt.succeed) co_return ConnectionResult{};
          co_return std::unexpected(ErrorBox::from_text("boom " + std::to_string(index)));
        },
        .describe = [] { return std::string("Binance Spot, API: abcd...wxyz"); },
        .notifies = notifies,
    });
  }

  // Starts the stream on the test runtime and waits for its task to end.
  template <class T>
  void run_to_end(std::shared_ptr<StreamKind> kind, const StreamControl<T>& control,
                  RetryPolicy policy, StreamEnv e) {
    auto task = start_stream_task(std::move(kind), control.cells(), policy, "Binance Spot",
                                  std::move(e), &rt);
    auto joined = block_on(rt, task.join());
    ASSERT_TRUE(joined.has_value());
    ASSERT_TRUE(joined->has_value());
  }

  std::vector<log::CapturedEvent> events_named(std::string_view message) const {
    std::vector<log::CapturedEvent> out;
    for (auto& e : logs.events()) {
      if (e.message == message) out.push_back(e);
    }
    return out;
  }

  LogCapture logs{"trace", LogCapture::Scope::Process};
  SoundLog sounds;
  std::shared_ptr<VirtualStreamClock> clock;
  Runtime rt{RuntimeOptions{.worker_threads = 2, .blocking_threads = 1}};
};

std::vector<Attempt> quick_failures(std::size_t n) {
  return std::vector<Attempt>(n, Attempt{});
}

TEST_F(StreamRunnerTest, DelaySequenceGrowsToTheCapWithJitterBounds) {
  constexpr std::uint64_t kSeed = 12345;
  auto e = env(VirtualStreamClock::Mode::AutoAdvance, kSeed);
  auto control = new_stream_control<std::monostate>();
  run_to_end(scripted(quick_failures(14)), control, RetryPolicy::standard(), e);

  const std::vector<double> raw = {
      0.75,         1.125,         1.6875,         2.53125, 3.796875, 5.6953125, 8.54296875,
      12.814453125, 19.2216796875, 28.83251953125, 30,      30,       30,        30};
  SeededRandom reference(kSeed);
  const auto sleeps = clock->requested();
  ASSERT_EQ(sleeps.size(), 1 + raw.size());
  // The start spread: one draw below 1.5 s, only before the first connection.
  EXPECT_NEAR(duration_secs(sleeps[0]), 1.5 * reference.uniform01(), 1e-9);
  EXPECT_LT(sleeps[0], 1500ms);
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const double wait = duration_secs(sleeps[i + 1]);
    const double u = -0.3 + 0.6 * reference.uniform01();
    EXPECT_NEAR(wait, std::max((1 + u) * raw[i], 1.0), 1e-6) << "failure " << i + 1;
    EXPECT_GE(wait, std::max(0.7 * raw[i], 1.0) - 1e-9);
    EXPECT_LE(wait, std::max(1.3 * raw[i], 1.0) + 1e-9);
  }
  // From the eleventh failure on the wait lies in [21, 39] s.
  for (std::size_t i = 10; i < raw.size(); ++i) {
    EXPECT_GE(sleeps[i + 1], 21s);
    EXPECT_LE(sleeps[i + 1], 39s);
  }

  const auto failed = events_named("Connection failed");
  const auto waits = events_named("Reconnecting after delay");
  ASSERT_EQ(failed.size(), raw.size());
  ASSERT_EQ(waits.size(), raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    EXPECT_EQ(failed[i].level, LogLevel::Error);
    EXPECT_EQ(failed[i].field_text("error"), "boom " + std::to_string(i));
    EXPECT_EQ(failed[i].field_text("consecutive_failures"), std::to_string(i + 1));
    EXPECT_EQ(failed[i].field_text("connection_duration_secs"), "0");
    EXPECT_EQ(waits[i].field_text("delay_secs"),
              std::to_string(static_cast<std::uint64_t>(duration_secs(sleeps[i + 1]))));
  }
  EXPECT_EQ(events_named("Stream completed successfully").size(), 1u);
  EXPECT_EQ(control.attempts->load(), 15u);
  EXPECT_TRUE(events_named("Connection was stable, resetting retry delay").empty());
}

TEST_F(StreamRunnerTest, WithoutJitterTheWaitsAreTheRawDelays) {
  auto e = env(VirtualStreamClock::Mode::AutoAdvance);
  RetryPolicy policy = RetryPolicy::standard();
  policy.jitter_enabled = false;
  policy.start_spread = 0s;
  auto control = new_stream_control<std::monostate>();
  run_to_end(scripted(quick_failures(3)), control, policy, e);
  const auto sleeps = clock->requested();
  ASSERT_EQ(sleeps.size(), 3u);  // no start spread
  EXPECT_EQ(sleeps[0], 750ms);
  EXPECT_EQ(sleeps[1], 1125ms);
  EXPECT_EQ(sleeps[2], 1687500us);
}

TEST_F(StreamRunnerTest, StableConnectionResetsTheDelay) {
  auto e = env(VirtualStreamClock::Mode::AutoAdvance);
  RetryPolicy policy = RetryPolicy::standard();
  policy.start_spread = 0s;
  policy.jitter_enabled = false;
  auto control = new_stream_control<std::monostate>();
  // Three quick failures, one after exactly 60 s (stable), one quick, one after 59 s.
  run_to_end(scripted({{}, {}, {}, {true, 60s}, {}, {true, 59s}}), control, policy, e);
  const auto sleeps = clock->requested();
  ASSERT_EQ(sleeps.size(), 6u);
  EXPECT_EQ(sleeps[2], 1687500us);
  EXPECT_EQ(sleeps[3], 500ms);  // reset to the initial delay
  EXPECT_EQ(sleeps[4], 750ms);
  EXPECT_EQ(sleeps[5], 1125ms);  // 59 s is not stable

  const auto stable = events_named("Connection was stable, resetting retry delay");
  ASSERT_EQ(stable.size(), 1u);
  EXPECT_EQ(stable[0].field_text("connection_duration_secs"), "60");
  const auto failed = events_named("Connection failed");
  ASSERT_EQ(failed.size(), 6u);
  EXPECT_EQ(failed[3].field_text("consecutive_failures"), "1");
  EXPECT_EQ(failed[3].field_text("connection_duration_secs"), "60");
  EXPECT_EQ(failed[4].field_text("consecutive_failures"), "2");
  EXPECT_EQ(failed[5].field_text("connection_duration_secs"), "59");
}

TEST_F(StreamRunnerTest, QuickFirstFailureWaitsExactlyOneSecond) {
  auto e = env(VirtualStreamClock::Mode::AutoAdvance);
  RetryPolicy policy = RetryPolicy::standard();
  policy.start_spread = 0s;
  auto control = new_stream_control<std::monostate>();
  run_to_end(scripted({{false, 2s}}), control, policy, e);
  const auto sleeps = clock->requested();
  ASSERT_EQ(sleeps.size(), 1u);
  EXPECT_EQ(sleeps[0], 1s);  // 0.75 * 1.3 < 1
  const auto waits = events_named("Reconnecting after delay");
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(waits[0].field_text("delay_secs"), "1");
  EXPECT_EQ(waits[0].field_text("consecutive_failures"), "1");
  EXPECT_EQ(events_named("Connection failed")[0].field_text("connection_duration_secs"), "2");
}

TEST_F(StreamRunnerTest, FailureMarksLiveStaleAndRaisesTheFlags) {
  auto e = env(VirtualStreamClock::Mode::AutoAdvance);
  RetryPolicy policy = RetryPolicy::standard();
  policy.start_spread = 0s;

  // A connection that came up: Live becomes Stale, the value stays.
  auto live = new_stream_control<int>(41);
  auto kind = make_stream_kind(StreamKindFns{
      .stream_type = "Trades",
      .run_connection = [](const StreamCells& cells,
                           const StreamEnv&) -> Awaitable<ConnectionResult> {
        if (cells.attempts->load() == 1) {
          set_stream_status(cells, StreamStatus::Live);
          cells.updated->store(false);
          cells.status_changed->store(false);
          RedrawSignal::global().take();
          co_return std::unexpected(ErrorBox(ConnectionClosed{}));
        }
        co_return ConnectionResult{};
      },
  });
  run_to_end(kind, live, policy, e);
  EXPECT_EQ(live.status(), StreamStatus::Stale);
  EXPECT_EQ(*live.slot->lock(), 41);
  EXPECT_TRUE(live.updated->load());
  EXPECT_TRUE(live.status_changed->load());
  EXPECT_TRUE(RedrawSignal::global().is_raised());
  EXPECT_EQ(events_named("Connection failed")[0].field_text("error"), "Connection closed");

  // A connection that never came up: Empty stays Empty, the flags are raised all the same.
  auto empty = new_stream_control<std::monostate>();
  empty.status_changed->store(false);
  run_to_end(scripted({{}}), empty, policy, e);
  EXPECT_EQ(empty.status(), StreamStatus::Empty);
  EXPECT_TRUE(empty.updated->load());
  EXPECT_TRUE(empty.status_changed->load());
}

TEST_F(StreamRunnerTest, CleanEndEndsTheStreamWithoutSideEffects) {
  auto e = env(VirtualStreamClock::Mode::AutoAdvance);
  auto control = new_stream_control<std::monostate>();
  control.status_changed->store(false);
  run_to_end(scripted({{true, 5s, true}}, /*notifies=*/true, "User data"), control,
             RetryPolicy::standard(), e);
  EXPECT_EQ(events_named("Stream completed successfully").size(), 1u);
  EXPECT_TRUE(events_named("Connection failed").empty());
  EXPECT_EQ(control.attempts->load(), 1u);
  EXPECT_EQ(control.status(), StreamStatus::Live);  // as the connection left it
  EXPECT_TRUE(recent_stream_events().empty());
  EXPECT_TRUE(sounds.taken().empty());
  EXPECT_EQ(clock->requested().size(), 1u);  // the start spread only
}

TEST_F(StreamRunnerTest, AccountStreamsAnnounceLossAndRestorationWhenLiveAgain) {
  auto e = env(VirtualStreamClock::Mode::AutoAdvance);
  auto control = new_stream_control<std::monostate>();
  // Up then lost; a connection that never comes up; up again after 2 minutes, then lost; up.
  run_to_end(scripted({{true, 10s}, {false, 1s}, {true, 120s}, {true, 1s, true}},
                      /*notifies=*/true, "User data"),
             control, RetryPolicy::standard(), e);

  const auto events = recent_stream_events();  // newest first
  std::vector<std::pair<std::uint8_t, std::string>> seen;
  for (auto it = events.rbegin(); it != events.rend(); ++it) seen.emplace_back(it->kind, it->title);
  const std::string lost = "Binance Spot, API: abcd...wxyz — disconnected";
  const std::string back = "Binance Spot, API: abcd...wxyz — reconnected";
  const std::vector<std::pair<std::uint8_t, std::string>> expected = {
      {1, lost}, {1, lost}, {0, back}, {1, lost}, {0, back}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(events.back().body, "User data stream lost");
  EXPECT_EQ(events.front().body, "User data stream restored");
  EXPECT_EQ(events.front().sequence, events.back().sequence + 4);
  EXPECT_EQ(unread_stream_events(), 5u);
  using S = StreamSound;
  EXPECT_EQ(sounds.taken(), (std::vector<S>{S::WsDisconnected, S::WsDisconnected, S::WsReconnected,
                                            S::WsDisconnected, S::WsReconnected}));
  // The stable failure still resets the delay and says so.
  EXPECT_EQ(events_named("Connection was stable, resetting retry delay").size(), 1u);
}

TEST_F(StreamRunnerTest, MarketStreamsNeverNotify) {
  auto e = env(VirtualStreamClock::Mode::AutoAdvance);
  auto control = new_stream_control<std::monostate>();
  run_to_end(scripted({{true, 10s}, {true, 120s}}, /*notifies=*/false), control,
             RetryPolicy::standard(), e);
  EXPECT_EQ(events_named("Connection failed").size(), 2u);
  EXPECT_TRUE(recent_stream_events().empty());
  EXPECT_TRUE(sounds.taken().empty());
}

TEST_F(StreamRunnerTest, ThrownErrorsAreFailuresAndRefusalsAreErrors) {
  auto e = env(VirtualStreamClock::Mode::AutoAdvance);
  RetryPolicy policy = RetryPolicy::standard();
  policy.start_spread = 0s;
  auto control = new_stream_control<std::monostate>();
  auto kind = make_stream_kind(StreamKindFns{
      .stream_type = "Tickers",
      .run_connection = [](const StreamCells& cells,
                           const StreamEnv&) -> Awaitable<ConnectionResult> {
        const auto attempt = cells.attempts->load();
        co_await vantrell::sleep(0ms);
        if (attempt == 1) throw std::runtime_error("decoder bug");
        if (attempt == 2)
          co_return std::unexpected(ErrorBox(SubscriptionRefused{"Invalid symbol"}));
        if (attempt == 3) co_return std::unexpected(ErrorBox(LoginRefused{"bad signature"}));
        co_return ConnectionResult{};
      },
  });
  run_to_end(kind, control, policy, e);
  const auto failed = events_named("Connection failed");
  ASSERT_EQ(failed.size(), 3u);
  EXPECT_EQ(failed[0].field_text("error"), "decoder bug");
  EXPECT_EQ(failed[1].field_text("error"), "Subscription refused: Invalid symbol");
  EXPECT_EQ(failed[2].field_text("error"), "Login refused: bad signature");
}

TEST_F(StreamRunnerTest, EventsLieInTheStreamSpanWithTheLatestFields) {
  auto e = env(VirtualStreamClock::Mode::AutoAdvance);
  auto proxy = std::make_shared<std::optional<ProxyEndpoint>>(
      ProxyEndpoint{ProxyKind::Socks5, "10.0.0.1:1080"});
  auto control = new_stream_control<std::monostate>();
  auto kind = make_stream_kind(StreamKindFns{
      .stream_type = "Order book",
      .span_fields =
          [proxy] {
            auto fields = stream_context_symbol_proxy("BTCUSDT", [proxy] { return *proxy; });
            fields.emplace("undeclared", "x");
            return fields;
          },
      .run_connection = [proxy](const StreamCells& cells,
                                const StreamEnv&) -> Awaitable<ConnectionResult> {
        co_await vantrell::sleep(0ms);
        if (cells.attempts->load() == 1) {
          *proxy = ProxyEndpoint{ProxyKind::Http, "10.0.0.2:8080"};
          co_return std::unexpected(ErrorBox::from_text("first"));
        }
        co_return std::unexpected(ErrorBox::from_text("second"));
      },
  });
  RetryPolicy policy = RetryPolicy::standard();
  policy.start_spread = 0s;
  auto handle = start_stream(kind, control, policy, "Binance Spot", e, &rt);
  ASSERT_TRUE(
      vantrell::test::wait_until([&] { return events_named("Connection failed").size() >= 2; }));
  handle = {};
  const auto failed = events_named("Connection failed");
  auto span_of = [](const log::CapturedEvent& event) {
    for (const auto& span : event.spans) {
      if (span.name == "WebSocket stream") return std::optional<log::CapturedSpan>(span);
    }
    return std::optional<log::CapturedSpan>();
  };
  auto field = [](const log::CapturedSpan& span, std::string_view name) {
    for (const auto& f : span.fields) {
      if (f.name == name) return std::optional<std::string>(field_plain_text(f.value));
    }
    return std::optional<std::string>();
  };
  const auto first = span_of(failed[0]);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->target, kStreamLogTarget);
  EXPECT_EQ(field(*first, "stream_type"), "Order book");
  EXPECT_EQ(field(*first, "exchange"), "Binance Spot");
  EXPECT_EQ(field(*first, "symbol"), "BTCUSDT");
  EXPECT_EQ(field(*first, "proxy"), "SOCKS5 10.0.0.1:1080");
  EXPECT_EQ(field(*first, "undeclared"), std::nullopt);
  // Fields are shared by the span: the event after the second connection's start shows the
  // proxy recorded then.
  const auto second = span_of(failed[1]);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(field(*second, "proxy"), "HTTP 10.0.0.2:8080");
}

}  // namespace
}  // namespace vantrell::core::stream
