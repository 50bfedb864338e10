#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "base/async/async.h"
#include "base/async/select.h"
#include "tests/base/async/test_support.h"

namespace vantrell {
namespace {

using namespace test;
using Clock = std::chrono::steady_clock;

struct Contention {
  AsyncMutex mutex;
  std::atomic<int> inside{0};
  std::atomic<int> max_inside{0};
  int counter = 0;  // guarded by `mutex` only
};

Awaitable<void> bump(std::shared_ptr<Contention> c, int rounds) {
  for (int i = 0; i < rounds; ++i) {
    auto guard = co_await c->mutex.lock();
    const int now = c->inside.fetch_add(1) + 1;
    int seen = c->max_inside.load();
    while (now > seen && !c->max_inside.compare_exchange_weak(seen, now)) {
    }
    const int before = c->counter;
    co_await sleep(0ms);  // held across a wait: others queue up
    c->counter = before + 1;
    c->inside.fetch_sub(1);
  }
}

TEST(AsyncMutex, ExcludesUnderContention) {
  Runtime rt(small_runtime());
  auto c = std::make_shared<Contention>();
  constexpr int kTasks = 8;
  constexpr int kRounds = 50;
  std::vector<TaskHandle<void>> tasks;
  for (int t = 0; t < kTasks; ++t) tasks.push_back(spawn(rt, bump(c, kRounds)));
  for (auto& task : tasks) ASSERT_TRUE(block_on(rt, task.join()).value().has_value());
  EXPECT_EQ(c->counter, kTasks * kRounds);
  EXPECT_EQ(c->max_inside.load(), 1);
}

Awaitable<void> lock_and_mark(std::shared_ptr<Contention> c, std::shared_ptr<Latch> parked,
                              std::shared_ptr<std::atomic<bool>> got) {
  parked->set();
  auto guard = co_await c->mutex.lock();
  got->store(true);
}

Awaitable<bool> lock_once(std::shared_ptr<Contention> c) {
  auto guard = co_await c->mutex.lock();
  co_return guard.owns_lock();
}

// A waiter aborted while queued neither takes the lock nor blocks later waiters.
TEST(AsyncMutex, AbortedWaiterLeavesTheQueue) {
  Runtime rt(small_runtime());
  auto c = std::make_shared<Contention>();
  auto held = c->mutex.try_lock();
  ASSERT_TRUE(held.has_value());
  EXPECT_FALSE(c->mutex.try_lock().has_value());
  auto parked = std::make_shared<Latch>();
  auto got = std::make_shared<std::atomic<bool>>(false);
  auto waiter = spawn(rt, lock_and_mark(c, parked, got));
  ASSERT_TRUE(parked->wait());
  waiter.abort();
  auto joined = block_on(rt, waiter.join());
  ASSERT_TRUE(joined.has_value());
  EXPECT_TRUE(joined->error().is_aborted());
  EXPECT_FALSE(got->load());
  held->unlock();
  EXPECT_TRUE(block_on(rt, lock_once(c)).value());
}

Awaitable<std::vector<Clock::time_point>> three_ticks(Clock::duration period,
                                                      Clock::duration stall) {
  Interval interval(period);
  std::vector<Clock::time_point> ticks;
  ticks.push_back(co_await interval.tick());
  ticks.push_back(co_await interval.tick());
  std::this_thread::sleep_for(stall);  // the task falls behind by several periods
  ticks.push_back(co_await interval.tick());
  ticks.push_back(co_await interval.tick());
  co_return ticks;
}

TEST(Interval, FirstTickIsImmediate) {
  Runtime rt(small_runtime());
  auto first_tick = []() -> Awaitable<bool> {
    Interval interval(kForever);
    co_await interval.tick();  // would hang the test if it waited a period
    co_return true;
  };
  EXPECT_TRUE(block_on(rt, first_tick()).value());
}

// Missed ticks are skipped, not burst: after a stall the late tick fires once and the next
// one is the first grid point after the stall.
TEST(Interval, SkipsMissedTicksOnItsGrid) {
  Runtime rt(small_runtime());
  const auto period = 3ms;
  auto ticks = block_on(rt, three_ticks(period, 10 * period)).value();
  ASSERT_EQ(ticks.size(), 4u);
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    EXPECT_GE(ticks[i] - ticks[i - 1], period) << i;
    EXPECT_EQ((ticks[i] - ticks[0]) % period, Clock::duration::zero()) << i;  // on the grid
  }
  // The tick due during the stall fires late, once; the next is due after the stall, so
  // the ten periods it spanned produce no burst of ticks.
  EXPECT_GE(ticks[3] - ticks[2], 5 * period);
}

Awaitable<int> value_after(Clock::duration delay, int value) {
  co_await sleep(delay);
  co_return value;
}

Awaitable<void> watched_sleep(std::shared_ptr<Latch> unwound) {
  OnExit exit([unwound] { unwound->set(); });
  co_await sleep(kForever);
}

TEST(Select, FirstToFinishWinsAndTheLoserHasUnwound) {
  Runtime rt(small_runtime());
  auto unwound = std::make_shared<Latch>();
  auto race = [](std::shared_ptr<Latch> unwound) -> Awaitable<std::pair<std::size_t, bool>> {
    auto result = co_await select(watched_sleep(unwound), value_after(1ms, 7));
    co_return std::make_pair(result.index(), unwound->is_set() && std::get<1>(result) == 7);
  };
  auto [index, loser_unwound] = block_on(rt, race(unwound)).value();
  EXPECT_EQ(index, 1u);
  EXPECT_TRUE(loser_unwound);
}

Awaitable<int> fails_soon() {
  co_await sleep(1ms);
  throw std::runtime_error("branch failed");
}

TEST(Select, WinnersExceptionIsRethrown) {
  Runtime rt(small_runtime());
  auto race = []() -> Awaitable<std::string> {
    try {
      co_await select(fails_soon(), value_after(kForever, 1));
    } catch (const std::runtime_error& e) {
      co_return e.what();
    }
    co_return "no exception";
  };
  EXPECT_EQ(block_on(rt, race()).value(), "branch failed");
}

Awaitable<void> select_forever(std::shared_ptr<Latch> started, std::shared_ptr<Latch> a,
                               std::shared_ptr<Latch> b) {
  started->set();
  co_await select(watched_sleep(a), watched_sleep(b));
}

TEST(Select, AbortReachesBothBranches) {
  Runtime rt(small_runtime());
  auto started = std::make_shared<Latch>();
  auto a = std::make_shared<Latch>();
  auto b = std::make_shared<Latch>();
  auto task = spawn(rt, select_forever(started, a, b));
  ASSERT_TRUE(started->wait());
  task.abort();
  EXPECT_TRUE(a->wait());
  EXPECT_TRUE(b->wait());
  EXPECT_TRUE(block_on(rt, task.join()).value().error().is_aborted());
}

TEST(Timeout, GivesTheValueOrTimedOut) {
  Runtime rt(small_runtime());
  auto both = []() -> Awaitable<std::pair<int, bool>> {
    auto fast = co_await timeout(value_after(0ms, 3), kForever);
    auto slow = co_await timeout(value_after(kForever, 4), 2ms);
    co_return std::make_pair(fast.value_or(-1), !slow.has_value());
  };
  auto [fast, slow_timed_out] = block_on(rt, both()).value();
  EXPECT_EQ(fast, 3);
  EXPECT_TRUE(slow_timed_out);
}

// A value with a destructor and a heap payload; `live` goes negative on a double destroy.
struct Tracked {
  static inline std::atomic<int> live{0};
  std::string text;
  explicit Tracked(std::string t) : text(std::move(t)) { ++live; }
  Tracked(const Tracked& o) : text(o.text) { ++live; }
  Tracked(Tracked&& o) noexcept : text(std::move(o.text)) { ++live; }
  ~Tracked() { --live; }
};

Awaitable<Tracked> tracked_after(Clock::duration delay, std::string text) {
  Tracked held(std::move(text));  // alive across the wait, unwound on cancel
  co_await sleep(delay);
  co_return held;
}

TEST(Timeout, ValuesWithADestructorPassThroughOnce) {
  Runtime rt(small_runtime());
  const std::string payload(64, 'v');  // beyond the small-string buffer
  struct Seen {
    std::string fast;
    bool ok = false;
    int live_after = -1;  // counted inside the task: its own frame is freed after it returns
  };
  auto both = [](std::string payload) -> Awaitable<Seen> {
    Seen seen;
    {
      auto fast = co_await timeout(tracked_after(0ms, payload), kForever);
      auto slow = co_await timeout(tracked_after(kForever, payload), 2ms);
      auto raced = co_await select(tracked_after(kForever, payload), tracked_after(1ms, payload));
      seen.fast = fast ? fast->text : std::string();
      seen.ok = !slow.has_value() && raced.index() == 1 && std::get<1>(raced).text == payload;
    }
    // The finished branches' frames are released once this task next suspends (it is resumed
    // from inside their completion), so count after one more wait.
    co_await sleep(0ms);
    seen.live_after = Tracked::live.load();  // the losers have unwound, nothing freed twice
    co_return seen;
  };
  Seen seen = block_on(rt, both(payload)).value();
  EXPECT_EQ(seen.fast, payload);
  EXPECT_TRUE(seen.ok);
  EXPECT_EQ(seen.live_after, 0);
}

TEST(JoinAll, GivesEveryValueInOrder) {
  Runtime rt(small_runtime());
  auto all = []() -> Awaitable<std::tuple<int, std::monostate, int>> {
    co_return co_await join_all(value_after(2ms, 1), sleep(1ms), value_after(0ms, 3));
  };
  auto [a, b, c] = block_on(rt, all()).value();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(c, 3);
  (void)b;

  auto list = []() -> Awaitable<std::vector<int>> {
    std::vector<Awaitable<int>> items;
    for (int i = 0; i < 5; ++i) items.push_back(value_after(std::chrono::milliseconds(5 - i), i));
    co_return co_await join_all(std::move(items));
  };
  EXPECT_EQ(block_on(rt, list()).value(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(JoinAll, FirstFailureCancelsTheRest) {
  Runtime rt(small_runtime());
  auto unwound = std::make_shared<Latch>();
  auto all = [](std::shared_ptr<Latch> unwound) -> Awaitable<bool> {
    try {
      co_await join_all(fails_soon(), watched_sleep(unwound));
    } catch (const std::runtime_error&) {
      co_return unwound->is_set();
    }
    co_return false;
  };
  EXPECT_TRUE(block_on(rt, all(unwound)).value());
}

TEST(BlockingPool, ResultComesBackFromAPoolThread) {
  Runtime rt(small_runtime());
  auto work = []() -> Awaitable<std::pair<int, bool>> {
    const auto worker = std::this_thread::get_id();
    auto [value, thread] =
        co_await spawn_blocking([] { return std::make_pair(6 * 7, std::this_thread::get_id()); });
    co_return std::make_pair(value, thread != worker);
  };
  auto [value, other_thread] = block_on(rt, work()).value();
  EXPECT_EQ(value, 42);
  EXPECT_TRUE(other_thread);
}

TEST(BlockingPool, ExceptionIsRethrownInTheAwaitingTask) {
  Runtime rt(small_runtime());
  auto work = []() -> Awaitable<std::string> {
    try {
      co_await spawn_blocking([] { throw std::runtime_error("disk full"); });
    } catch (const std::runtime_error& e) {
      co_return e.what();
    }
    co_return "";
  };
  EXPECT_EQ(block_on(rt, work()).value(), "disk full");
}

TEST(BlockingPool, DetachedJobRunsWithTheRuntimeCurrent) {
  Runtime rt(small_runtime());
  Latch done;
  std::atomic<Runtime*> seen{nullptr};
  spawn_blocking_detached(rt, [&] {
    seen = Runtime::current();
    done.set();
  });
  ASSERT_TRUE(done.wait());
  EXPECT_EQ(seen.load(), &rt);
}

}  // namespace
}  // namespace vantrell
