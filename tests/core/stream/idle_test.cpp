#include <gtest/gtest.h>

#include <atomic>

#include "base/async/async.h"
#include "base/log/capture.h"
#include "base/log/log.h"
#include "core/stream/idle.h"
#include "core/stream/start.h"
#include "tests/core/stream/stream_test_support.h"

namespace vantrell::core::stream {
namespace {

using namespace std::chrono_literals;
using log::LogCapture;
using test::VirtualStreamClock;
using vantrell::test::wait_until;

// A connection that comes up, then reads frames from the test under a 15 s idle deadline.
struct FeedableConnection {
  std::mutex mutex;
  std::optional<Sender<int>> feed;
  std::atomic<int> frames_seen{0};
  std::atomic<int> connections{0};

  bool send(int frame) {
    std::lock_guard lock(mutex);
    return feed && feed->send(frame).has_value();
  }
};

Awaitable<ConnectionResult> read_loop(Receiver<int>& rx, IdleWatch& watch,
                                      std::shared_ptr<FeedableConnection> conn) {
  for (;;) {
    auto frame = co_await rx.recv();
    if (!frame) co_return std::unexpected(ErrorBox(ConnectionClosed{}));
    watch.touch();
    ++conn->frames_seen;
  }
}

Awaitable<ConnectionResult> idle_connection(std::shared_ptr<FeedableConnection> conn,
                                            StreamCells cells, StreamEnv env) {
  auto pair = channel<int>();
  {
    std::lock_guard lock(conn->mutex);
    conn->feed = pair.first;
  }
  IdleWatch watch(env, 15s);
  set_stream_status(cells, StreamStatus::Live);
  ++conn->connections;
  auto result = co_await run_with_idle_deadline(watch, read_loop(pair.second, watch, conn));
  if (!result && result.error().is<IdleTimeout>()) {
    VLOG_WARN(kStreamLogTarget, "WS idle — no frames, reconnecting",
              kv("idle_secs", whole_secs(result.error().get_if<IdleTimeout>()->idle)));
  }
  co_return result;
}

TEST(StreamIdleDeadline, SilentConnectionTurnsStaleAndReconnects) {
  LogCapture logs("trace", LogCapture::Scope::Process);
  auto clock = std::make_shared<VirtualStreamClock>(VirtualStreamClock::Mode::Manual);
  StreamEnv env{clock, std::make_shared<SeededRandom>(9), [](StreamSound) {}};
  Runtime rt(RuntimeOptions{.worker_threads = 2, .blocking_threads = 1});
  auto conn = std::make_shared<FeedableConnection>();
  auto kind = make_stream_kind(StreamKindFns{
      .stream_type = "Trades",
      .run_connection = [conn](const StreamCells& cells,
                               const StreamEnv& e) { return idle_connection(conn, cells, e); },
  });
  RetryPolicy policy = RetryPolicy::standard();
  policy.start_spread = 0s;
  policy.jitter_enabled = false;
  auto control = new_stream_control<std::monostate>();
  auto handle = start_stream(kind, control, policy, "Binance Futures", env, &rt);

  ASSERT_TRUE(
      wait_until([&] { return control.status() == StreamStatus::Live && clock->parked() == 1; }));
  clock->advance(10s);
  ASSERT_TRUE(conn->send(1));
  ASSERT_TRUE(wait_until([&] { return conn->frames_seen == 1; }));
  clock->advance(6s);  // 16 s since the start, 6 s since the frame: still live
  ASSERT_TRUE(wait_until([&] { return clock->parked() == 1; }));
  std::this_thread::sleep_for(2ms);
  EXPECT_EQ(control.status(), StreamStatus::Live);
  EXPECT_FALSE(logs.find("Connection failed").has_value());

  control.updated->store(false);
  clock->advance(9s);  // 15 s without a frame
  ASSERT_TRUE(wait_until([&] { return logs.find("Connection failed").has_value(); }));
  EXPECT_EQ(control.status(), StreamStatus::Stale);
  EXPECT_TRUE(control.updated->load());
  EXPECT_EQ(logs.find("Connection failed")->field_text("error"), "WS idle timeout");
  EXPECT_EQ(logs.find("WS idle — no frames, reconnecting")->field_text("idle_secs"), "15");

  // Stale until the next connection is up again.
  ASSERT_TRUE(wait_until([&] { return clock->parked() == 1; }));  // the back-off
  EXPECT_EQ(control.status(), StreamStatus::Stale);
  clock->advance(750ms);
  ASSERT_TRUE(wait_until([&] { return conn->connections == 2; }));
  EXPECT_EQ(control.status(), StreamStatus::Live);
}

TEST(StreamIdleDeadline, LimitFromPingInterval) {
  EXPECT_EQ(idle_limit_from_ping(20s), 60s);
  EXPECT_EQ(idle_limit_from_ping(10s, 4), 40s);
}

}  // namespace
}  // namespace vantrell::core::stream
