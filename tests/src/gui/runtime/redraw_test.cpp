#include "src/gui/runtime/redraw_planner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "base/async/redraw_signal.h"
#include "src/gui/app/tick.h"

namespace vantrell::gui::runtime {
namespace {

using namespace std::chrono_literals;

const MonotonicInstant t0 = MonotonicInstant(std::chrono::seconds(100));

// Drains the planner the way the loop does and counts the frames of each window.
int frames_until_idle(RedrawPlanner& p, WindowId id, MonotonicInstant now) {
  int frames = 0;
  while (p.has_immediate()) {
    for (WindowId w : p.take_due(now)) frames += w == id ? 1 : 0;
  }
  return frames;
}

TEST(RedrawPlanner, IdleWindowsDrawNothing) {
  RedrawPlanner p;
  p.add_window(1);
  EXPECT_EQ(frames_until_idle(p, 1, t0), RedrawPlanner::kFramesAfterInput);
  EXPECT_FALSE(p.has_immediate());
  EXPECT_TRUE(p.take_due(t0 + std::chrono::hours(1)).empty());
  EXPECT_FALSE(p.next_deadline());
}

TEST(RedrawPlanner, InputDrawsItsWindowABatchDrawsEveryWindow) {
  RedrawPlanner p;
  p.add_window(1);
  p.add_window(2);
  frames_until_idle(p, 1, t0);
  p.on_input(2);
  auto due = p.take_due(t0);
  EXPECT_EQ(due, (std::vector<WindowId>{2}));
  frames_until_idle(p, 2, t0);
  p.on_batch_applied();
  EXPECT_EQ(p.take_due(t0), (std::vector<WindowId>{1, 2}));
  EXPECT_FALSE(p.has_immediate());
}

TEST(RedrawPlanner, WidgetDeadlinesDrawOnceWhenDue) {
  RedrawPlanner p;
  p.add_window(1);
  frames_until_idle(p, 1, t0);
  p.request_at(1, t0 + 400ms);
  p.request_at(1, t0 + 500ms);  // the earlier one stands
  EXPECT_EQ(p.next_deadline(), t0 + 400ms);
  EXPECT_TRUE(p.take_due(t0 + 399ms).empty());
  EXPECT_EQ(p.take_due(t0 + 400ms), (std::vector<WindowId>{1}));
  EXPECT_FALSE(p.next_deadline());
  p.remove_window(1);
  p.request_at(1, t0);
  EXPECT_FALSE(p.next_deadline());
}

// Many raises of the redraw signal between two frames wake the loop once and give one tick
// and one frame; raises while the loop waits out the frame interval add nothing.
TEST(RedrawCoalescing, ManyRaisesGiveOneTickAndOneFrame) {
  RedrawSignal signal;
  std::atomic<int> wakes{0};
  signal.set_waker([&] { wakes.fetch_add(1); });
  app::TickScheduler tick(app::tick_timing(app::TickRate::Hz60, false, 0), t0);
  RedrawPlanner planner;
  planner.add_window(1);
  frames_until_idle(planner, 1, t0);
  tick.mark_ticked(t0);

  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i) signal.raise();
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(wakes.load(), 1);

  int ticks = 0;
  int frames = 0;
  // The loop wakes 5 ms after the last tick: too early, it waits until one frame has passed.
  MonotonicInstant now = t0 + 5ms;
  EXPECT_FALSE(tick.due(now, signal.is_raised()));
  now = tick.next_deadline(signal.is_raised());
  EXPECT_EQ(now, t0 + std::chrono::nanoseconds(16'666'666));
  signal.raise();  // more raises during the wait
  for (int iteration = 0; iteration < 3; ++iteration) {
    if (tick.due(now, signal.is_raised())) {
      (void)signal.take();
      tick.mark_ticked(now);
      ++ticks;
      planner.on_batch_applied();  // the Tick message was applied
    }
    frames += frames_until_idle(planner, 1, now);
  }
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(wakes.load(), 1);
  // Idle again: the next wake is the quiet tick period.
  EXPECT_EQ(tick.next_deadline(signal.is_raised()), now + 250ms);
}

}  // namespace
}  // namespace vantrell::gui::runtime
