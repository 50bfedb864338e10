#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/async/async.h"
#include "base/log/capture.h"
#include "core/stream/idle.h"
#include "core/stream/recent_events.h"
#include "core/stream/start.h"
#include "tests/core/stream/stream_test_support.h"

namespace vantrell::core::stream {
namespace {

using namespace std::chrono_literals;
using log::LogCapture;
using test::SoundLog;
using test::VirtualStreamClock;
using vantrell::test::wait_until;

// Where the stream is when its handle is dropped.
enum class WaitPoint { StartSpread, ConnectionRead, RestCall, IdleGuardedRead, Backoff };

std::string point_name(WaitPoint p) {
  switch (p) {
    case WaitPoint::StartSpread:
      return "StartSpread";
    case WaitPoint::ConnectionRead:
      return "ConnectionRead";
    case WaitPoint::RestCall:
      return "RestCall";
    case WaitPoint::IdleGuardedRead:
      return "IdleGuardedRead";
    case WaitPoint::Backoff:
      return "Backoff";
  }
  return "?";
}

// What the fake connection saw.
struct Probe {
  std::atomic<bool> reached{false};
  std::atomic<bool> passed_wait{false};
  std::atomic<bool> failure_path{false};
  std::atomic<bool> unwound{false};
  std::mutex mutex;
  std::vector<Sender<int>> frames;          // kept so that reads never see a closed channel
  std::vector<OneshotSender<int>> replies;  // kept so that a REST reply never arrives
};

Awaitable<ConnectionResult> read_frames(Receiver<int>& rx, const IdleWatch& watch) {
  for (;;) {
    auto frame = co_await rx.recv();
    if (!frame) co_return std::unexpected(ErrorBox(ConnectionClosed{}));
    const_cast<IdleWatch&>(watch).touch();
  }
}

Awaitable<ConnectionResult> fake_connection(std::shared_ptr<Probe> probe, WaitPoint point,
                                            StreamCells cells, StreamEnv env) {
  struct Unwound {
    std::shared_ptr<Probe> probe;
    ~Unwound() { probe->unwound = true; }
  } unwound{probe};
  co_await vantrell::sleep(0ms);
  if (point == WaitPoint::Backoff) co_return std::unexpected(ErrorBox::from_text("refused"));
  set_stream_status(cells, StreamStatus::Live);
  cells.updated->store(false);
  cells.status_changed->store(false);
  try {
    if (point == WaitPoint::ConnectionRead) {
      auto pair = channel<int>();
      {
        std::lock_guard lock(probe->mutex);
        probe->frames.push_back(pair.first);
      }
      probe->reached = true;
      auto frame = co_await pair.second.recv();
      if (!frame) co_return std::unexpected(ErrorBox(ConnectionClosed{}));
    } else if (point == WaitPoint::RestCall) {
      auto pair = oneshot<int>();
      {
        std::lock_guard lock(probe->mutex);
        probe->replies.push_back(std::move(pair.first));
      }
      probe->reached = true;
      auto reply = co_await pair.second.recv();
      (void)reply;
    } else if (point == WaitPoint::IdleGuardedRead) {
      auto pair = channel<int>();
      {
        std::lock_guard lock(probe->mutex);
        probe->frames.push_back(pair.first);
      }
      IdleWatch watch(env, 30s);
      probe->reached = true;
      auto result = co_await run_with_idle_deadline(watch, read_frames(pair.second, watch));
      (void)result;
    }
    probe->passed_wait = true;
  } catch (const std::exception& e) {
    if (is_aborted(e)) throw;
    probe->failure_path = true;
  }
  co_return std::unexpected(ErrorBox::from_text("ended"));
}

class StreamAbort : public ::testing::TestWithParam<std::tuple<WaitPoint, bool>> {};

TEST_P(StreamAbort, DroppingTheHandleStopsTheStreamSilently) {
  const auto [point, foreign_thread] = GetParam();
  clear_recent_stream_events();
  LogCapture logs("trace", LogCapture::Scope::Process);
  SoundLog sounds;
  auto clock = std::make_shared<VirtualStreamClock>(VirtualStreamClock::Mode::Manual);
  StreamEnv env{clock, std::make_shared<SeededRandom>(3), sounds.player()};
  Runtime rt(RuntimeOptions{.worker_threads = 2, .blocking_threads = 1});
  auto probe = std::make_shared<Probe>();

  RetryPolicy policy = RetryPolicy::standard();
  if (point != WaitPoint::StartSpread) policy.start_spread = 0s;
  auto kind = make_stream_kind(StreamKindFns{
      .stream_type = "User data",
      .run_connection = [probe, point = point](
                            const StreamCells& cells,
                            const StreamEnv& e) { return fake_connection(probe, point, cells, e); },
      .describe = [] { return std::string("Binance Spot, API: key"); },
      .notifies = true,
  });
  auto control = new_stream_control<std::monostate>();
  auto reader = control;  // a holder of the cells that outlives the handle
  auto handle = start_stream(kind, control, policy, "Binance Spot", env, &rt);

  switch (point) {
    case WaitPoint::StartSpread:
      ASSERT_TRUE(wait_until([&] { return clock->parked() == 1; }));
      break;
    case WaitPoint::Backoff:
      ASSERT_TRUE(wait_until([&] { return logs.find("Reconnecting after delay").has_value(); }));
      ASSERT_TRUE(wait_until([&] { return clock->parked() == 1; }));
      break;
    default:
      ASSERT_TRUE(wait_until([&] { return probe->reached.load(); }));
      std::this_thread::sleep_for(2ms);  // let the read park
      break;
  }
  const auto attempts = reader.attempts->load();
  const auto failures = logs.events().size();
  const auto status = reader.status();
  const bool updated = reader.updated->load();
  const auto events = recent_stream_events().size();
  const auto played = sounds.taken().size();

  if (foreign_thread) {
    std::thread([h = std::move(handle)]() mutable { h = {}; }).join();
  } else {
    handle = {};
  }
  ASSERT_TRUE(wait_until([&] { return rt.live_tasks() == 0; }));

  // Nothing ran after the abort: no failure path, no status change, no notice, no log.
  EXPECT_FALSE(probe->passed_wait.load());
  EXPECT_FALSE(probe->failure_path.load());
  EXPECT_EQ(reader.attempts->load(), attempts);
  EXPECT_EQ(reader.status(), status);
  EXPECT_EQ(reader.updated->load(), updated);
  EXPECT_EQ(logs.events().size(), failures);
  EXPECT_EQ(recent_stream_events().size(), events);
  EXPECT_EQ(sounds.taken().size(), played);
  if (point == WaitPoint::StartSpread) {
    EXPECT_EQ(attempts, 0u);
    EXPECT_EQ(status, StreamStatus::Empty);
  } else if (point == WaitPoint::Backoff) {
    EXPECT_EQ(attempts, 1u);
    EXPECT_EQ(events, 1u);  // the one loss announced before the wait
  } else {
    EXPECT_TRUE(probe->unwound.load());
    EXPECT_EQ(status, StreamStatus::Live);
    EXPECT_EQ(events, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryWait, StreamAbort,
    ::testing::Combine(::testing::Values(WaitPoint::StartSpread, WaitPoint::ConnectionRead,
                                         WaitPoint::RestCall, WaitPoint::IdleGuardedRead,
                                         WaitPoint::Backoff),
                       ::testing::Bool()),
    [](const auto& info) {
      return point_name(std::get<0>(info.param)) +
             (std::get<1>(info.param) ? "_ForeignThread" : "_OwnerThread");
    });

TEST(StreamHandle, DroppingAFinishedStreamOnlyReleasesTheCells) {
  Runtime rt(RuntimeOptions{.worker_threads = 1, .blocking_threads = 1});
  auto clock = std::make_shared<VirtualStreamClock>(VirtualStreamClock::Mode::AutoAdvance);
  StreamEnv env{clock, std::make_shared<SeededRandom>(1), [](StreamSound) {}};
  auto control = new_stream_control<int>(5);
  auto kind = make_stream_kind(StreamKindFns{
      .stream_type = "Chart",
      .run_connection = [](const StreamCells& cells,
                           const StreamEnv&) -> Awaitable<ConnectionResult> {
        set_stream_status(cells, StreamStatus::Live);
        co_return ConnectionResult{};
      },
  });
  auto handle = start_stream(kind, control, RetryPolicy::standard(), "Binance Spot", env, &rt);
  ASSERT_TRUE(wait_until([&] { return handle.is_finished(); }));
  std::weak_ptr<StreamSlot<int>> weak = control.slot;
  control = {};
  handle = {};
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(StreamHandle<int>::without_task(new_stream_control<int>()).is_finished());
}

}  // namespace
}  // namespace vantrell::core::stream
