#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "base/async/async.h"
#include "tests/base/async/test_support.h"

namespace vantrell {
namespace {

using namespace test;

Awaitable<int> answer() {
  co_return 42;
}

Awaitable<void> nothing() {
  co_return;
}

Awaitable<int> throws_runtime_error() {
  co_await sleep(0ms);
  throw std::runtime_error("boom");
}

// What one watched task did.
struct Trace {
  Latch started;
  Latch unwound;
  std::atomic<bool> passed_wait{false};
  std::atomic<bool> failure_path{false};
};

// Waits on a timer inside the documented silent-abort pattern.
Awaitable<void> wait_on_timer(std::shared_ptr<Trace> trace) {
  OnExit exit([trace] { trace->unwound.set(); });
  trace->started.set();
  try {
    co_await sleep(kForever);
    trace->passed_wait = true;
  } catch (const std::exception& e) {
    if (is_aborted(e)) throw;
    trace->failure_path = true;
  }
}

// Waits on a channel; a closed channel is its failure path.
Awaitable<void> wait_on_channel(std::shared_ptr<Trace> trace, Receiver<int> rx) {
  OnExit exit([trace] { trace->unwound.set(); });
  trace->started.set();
  try {
    auto value = co_await rx.recv();
    if (!value) trace->failure_path = true;  // "Connection closed"
    trace->passed_wait = true;
  } catch (const std::exception& e) {
    if (is_aborted(e)) throw;
    trace->failure_path = true;
  }
}

// Runs without waiting until told to, then waits.
Awaitable<void> busy_then_wait(std::shared_ptr<Trace> trace,
                               std::shared_ptr<std::atomic<bool>> go) {
  OnExit exit([trace] { trace->unwound.set(); });
  trace->started.set();
  while (!go->load()) std::this_thread::yield();
  // The abort is delivered once the task yields; a wait that completes at once may still
  // finish, the first one that really waits is aborted.
  co_await sleep(kForever);
  trace->passed_wait = true;
}

Awaitable<void> join_child(std::shared_ptr<Trace> trace, std::shared_ptr<Trace> child_trace) {
  auto child = spawn(wait_on_timer(child_trace));
  OnExit exit([trace] { trace->unwound.set(); });
  trace->started.set();
  auto result = co_await child.join();
  if (!result) trace->failure_path = true;
  trace->passed_wait = true;
}

Awaitable<void> send_later(Sender<int> tx) {
  co_await sleep(2ms);
  (void)tx.send(7);
}

TEST(Task, JoinGivesTheResult) {
  Runtime rt(small_runtime());
  auto result = block_on(rt, answer());
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, 42);
  EXPECT_TRUE(block_on(rt, nothing()).has_value());
}

Awaitable<int> spawn_and_join() {
  auto handle = spawn(answer());
  auto result = co_await handle.join();
  auto again = co_await handle.join();
  co_return (result ? *result : -1) + (again ? 1000 : 0);
}

TEST(Task, JoinFromAnotherTaskTakesTheResultOnce) {
  Runtime rt(small_runtime());
  EXPECT_EQ(block_on(rt, spawn_and_join()).value(), 42);
}

TEST(Task, EscapingExceptionIsAFailureAndIsReported) {
  Runtime rt(small_runtime());
  std::atomic<int> reported{0};
  auto previous = set_task_failure_hook([&](const JoinError& error) {
    EXPECT_EQ(error.to_string(), "task failed: boom");
    reported.fetch_add(1);
  });
  auto result = block_on(rt, throws_runtime_error());
  set_task_failure_hook(previous);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind, JoinError::Kind::Failed);
  EXPECT_EQ(result.error().message, "boom");
  EXPECT_EQ(reported.load(), 1);
}

TEST(Task, CurrentRuntimeInsideATaskIsItsOwn) {
  Runtime rt(small_runtime());
  auto probe = []() -> Awaitable<bool> { co_return Runtime::current() != nullptr; };
  Runtime* seen = nullptr;
  auto where = [](Runtime** out) -> Awaitable<void> {
    *out = Runtime::current();
    co_return;
  };
  ASSERT_TRUE(block_on(rt, where(&seen)).has_value());
  EXPECT_EQ(seen, &rt);
  EXPECT_TRUE(block_on(rt, probe()).value());
}

TEST(TaskAbort, DroppingTheHandleOnAnotherThreadAbortsATimerWait) {
  Runtime rt(small_runtime());
  auto trace = std::make_shared<Trace>();
  auto handle = spawn(rt, wait_on_timer(trace));
  ASSERT_TRUE(trace->started.wait());
  std::thread([h = std::move(handle)]() mutable { h = TaskHandle<void>(); }).join();
  ASSERT_TRUE(trace->unwound.wait());
  EXPECT_FALSE(trace->passed_wait);
  EXPECT_FALSE(trace->failure_path);
}

TEST(TaskAbort, AbortReachesAChannelReceiveSilently) {
  Runtime rt(small_runtime());
  auto trace = std::make_shared<Trace>();
  auto [tx, rx] = channel<int>();
  auto handle = spawn(rt, wait_on_channel(trace, std::move(rx)));
  ASSERT_TRUE(trace->started.wait());
  handle.abort();
  ASSERT_TRUE(trace->unwound.wait());
  EXPECT_FALSE(trace->passed_wait);
  EXPECT_FALSE(trace->failure_path);
  auto result = block_on(rt, handle.join());
  ASSERT_TRUE(result.has_value());
  ASSERT_FALSE(result->has_value());
  EXPECT_TRUE(result->error().is_aborted());
  EXPECT_TRUE(tx.is_closed());  // the receiver went with the task
}

TEST(TaskAbort, AbortWhileRunningStopsAtTheNextWait) {
  Runtime rt(small_runtime());
  auto trace = std::make_shared<Trace>();
  auto go = std::make_shared<std::atomic<bool>>(false);
  auto handle = spawn(rt, busy_then_wait(trace, go));
  ASSERT_TRUE(trace->started.wait());
  handle.abort();
  go->store(true);
  ASSERT_TRUE(trace->unwound.wait());
  EXPECT_FALSE(trace->passed_wait);
}

TEST(TaskAbort, AbortReachesAJoinAndStopsTheChild) {
  Runtime rt(small_runtime());
  auto parent = std::make_shared<Trace>();
  auto child = std::make_shared<Trace>();
  auto handle = spawn(rt, join_child(parent, child));
  ASSERT_TRUE(parent->started.wait());
  ASSERT_TRUE(child->started.wait());
  handle = TaskHandle<void>();
  ASSERT_TRUE(parent->unwound.wait());
  ASSERT_TRUE(child->unwound.wait());
  EXPECT_FALSE(parent->passed_wait);
  EXPECT_FALSE(parent->failure_path);
  EXPECT_FALSE(child->failure_path);
}

TEST(TaskAbort, AbortingAFinishedTaskKeepsItsResult) {
  Runtime rt(small_runtime());
  auto handle = spawn(rt, answer());
  while (!handle.is_finished()) std::this_thread::yield();
  handle.abort();
  auto result = block_on(rt, handle.join());
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->value(), 42);
}

// Many tasks parked on channels, aborted from several threads at once.
TEST(TaskAbort, ConcurrentAbortsFromManyThreads) {
  Runtime rt(small_runtime());
  constexpr int kTasks = 200;
  std::vector<Sender<int>> senders;
  std::vector<std::shared_ptr<Trace>> traces;
  std::vector<TaskHandle<void>> handles;
  for (int i = 0; i < kTasks; ++i) {
    auto [tx, rx] = channel<int>();
    traces.push_back(std::make_shared<Trace>());
    handles.push_back(spawn(rt, wait_on_channel(traces.back(), std::move(rx))));
    senders.push_back(std::move(tx));
  }
  for (auto& trace : traces) ASSERT_TRUE(trace->started.wait());
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = t; i < kTasks; i += 4) handles[i].abort();
      for (int i = 0; i < kTasks; ++i) handles[i].abort();  // repeated aborts are harmless
    });
  }
  for (auto& thread : threads) thread.join();
  for (auto& trace : traces) {
    ASSERT_TRUE(trace->unwound.wait());
    EXPECT_FALSE(trace->failure_path);
  }
  handles.clear();
}

TEST(TaskDetach, DetachedTaskKeepsRunning) {
  Runtime rt(small_runtime());
  auto [tx, rx] = channel<int>();
  spawn(rt, send_later(std::move(tx))).detach();
  auto received = block_on(rt, rx.recv());
  ASSERT_TRUE(received.has_value());
  EXPECT_EQ(*received, std::optional<int>(7));
}

TEST(Runtime, ShutdownAbortsPendingTasks) {
  auto trace = std::make_shared<Trace>();
  {
    Runtime rt(small_runtime());
    EXPECT_EQ(rt.worker_count(), 4u);
    spawn(rt, wait_on_timer(trace)).detach();
    ASSERT_TRUE(trace->started.wait());
    rt.shutdown();
    EXPECT_TRUE(trace->unwound.is_set());
    EXPECT_EQ(rt.live_tasks(), 0u);
    // Spawning after shutdown gives an aborted task.
    auto late = spawn(rt, answer());
    EXPECT_TRUE(late.valid());
  }
  EXPECT_FALSE(trace->failure_path);
  EXPECT_FALSE(trace->passed_wait);
}

}  // namespace
}  // namespace vantrell
