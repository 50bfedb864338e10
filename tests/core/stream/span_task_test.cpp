#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/async/async.h"
#include "base/async/select.h"
#include "base/log/capture.h"
#include "base/log/log.h"
#include "core/stream/span_task.h"

namespace vantrell::core::stream {
namespace {

using namespace std::chrono_literals;
using log::LogCapture;

constexpr const char* kTarget = "vantrell_core::stream_test";

bool in_span_named(const log::CapturedEvent& event, std::string_view name) {
  for (const auto& span : event.spans) {
    if (span.name == name) return true;
  }
  return false;
}

// Waits until it resumes on a worker other than the one it started on (a blocking-pool hop
// makes the next resumption land on whichever worker is free), then logs.
Awaitable<bool> hop_and_log() {
  const auto first = std::this_thread::get_id();
  VLOG_INFO(kTarget, "before the hop");
  bool hopped = false;
  for (int i = 0; i < 2000 && !hopped; ++i) {
    co_await spawn_blocking([] { std::this_thread::sleep_for(50us); });
    hopped = std::this_thread::get_id() != first;
  }
  VLOG_INFO(kTarget, "after the hop");
  // Branches of select run on the body's executor, so they are inside the span too.
  co_await select(sleep(1ms), sleep(1h));
  VLOG_INFO(kTarget, "after select");
  co_return hopped;
}

// A task without the span, logging meanwhile on the same runtime.
Awaitable<void> neighbour(std::shared_ptr<std::atomic<bool>> stop) {
  while (!stop->load()) {
    VLOG_INFO(kTarget, "neighbour");
    co_await sleep(100us);
  }
}

TEST(StreamSpanCarrier, SpanFollowsTheTaskAcrossWorkers) {
  LogCapture logs("trace", LogCapture::Scope::Process);
  bool hopped = false;
  {
    Runtime rt(RuntimeOptions{.worker_threads = 4, .blocking_threads = 2});
    auto stop = std::make_shared<std::atomic<bool>>(false);
    auto other = spawn(rt, neighbour(stop));
    Span span = VSPAN_INFO(kTarget, "carried", kv("symbol", "BTCUSDT"));
    auto result = block_on(rt, in_span(span, hop_and_log()));
    stop->store(true);
    ASSERT_TRUE(result.has_value());
    hopped = *result;
    (void)block_on(rt, other.join());
  }
  ASSERT_TRUE(hopped) << "the task never resumed on another worker";
  std::size_t neighbours = 0;
  for (const auto& event : logs.events()) {
    if (event.message == "neighbour") {
      ++neighbours;
      EXPECT_FALSE(in_span_named(event, "carried")) << "span leaked into another task";
      continue;
    }
    EXPECT_TRUE(in_span_named(event, "carried")) << event.message;
  }
  EXPECT_GT(neighbours, 0u);
  auto after = logs.find("after the hop");
  ASSERT_TRUE(after.has_value());
  ASSERT_FALSE(after->spans.empty());
  EXPECT_EQ(after->spans.back().name, "carried");
  EXPECT_TRUE(logs.find("after select").has_value());
}

TEST(StreamSpanCarrier, ValuesExceptionsAndAbortsPassThrough) {
  Runtime rt(RuntimeOptions{.worker_threads = 2, .blocking_threads = 1});
  Span span = VSPAN_INFO(kTarget, "carried");
  auto value = block_on(rt, in_span(span, []() -> Awaitable<int> {
                          co_await sleep(1ms);
                          co_return 7;
                        }()));
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(*value, 7);

  auto hook = set_task_failure_hook([](const JoinError&) {});
  auto thrown = block_on(rt, in_span(span, []() -> Awaitable<int> {
                           co_await sleep(1ms);
                           throw std::runtime_error("boom");
                         }()));
  ASSERT_FALSE(thrown.has_value());
  EXPECT_FALSE(thrown.error().is_aborted());
  set_task_failure_hook(hook);

  auto unwound = std::make_shared<std::atomic<bool>>(false);
  auto passed = std::make_shared<std::atomic<bool>>(false);
  auto task = spawn_in_span(rt, span, [](auto unwound, auto passed) -> Awaitable<void> {
    struct Mark {
      std::shared_ptr<std::atomic<bool>> flag;
      ~Mark() { flag->store(true); }
    } mark{unwound};
    co_await sleep(1h);
    passed->store(true);
  }(unwound, passed));
  std::this_thread::sleep_for(5ms);
  task.abort();
  auto joined = block_on(rt, task.join());
  ASSERT_TRUE(joined.has_value());
  ASSERT_FALSE(joined->has_value());
  EXPECT_TRUE(joined->error().is_aborted());
  EXPECT_TRUE(unwound->load());
  EXPECT_FALSE(passed->load());
}

}  // namespace
}  // namespace vantrell::core::stream
