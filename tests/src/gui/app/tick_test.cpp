#include "src/gui/app/tick.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vantrell::gui::app {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

struct TimingCase {
  TickRate rate;
  bool show_time;
  std::uint8_t digits;
  long long min_gap_ns;
  long long period_ns;
};

TEST(TickTiming, PeriodRulesTable) {
  const TimingCase cases[] = {
      // Clock hidden or no fraction digits: the default period.
      {TickRate::Hz30, false, 3, 33'333'333, 250'000'000},
      {TickRate::Hz60, true, 0, 16'666'666, 250'000'000},
      {TickRate::Hz120, false, 0, 8'333'333, 250'000'000},
      // One digit: a tenth of a second at every rate.
      {TickRate::Hz30, true, 1, 33'333'333, 100'000'000},
      {TickRate::Hz60, true, 1, 16'666'666, 100'000'000},
      {TickRate::Hz120, true, 1, 8'333'333, 100'000'000},
      // Two digits: 10 ms, but never below one frame.
      {TickRate::Hz30, true, 2, 33'333'333, 33'333'333},
      {TickRate::Hz60, true, 2, 16'666'666, 16'666'666},
      {TickRate::Hz120, true, 2, 8'333'333, 10'000'000},
      // Three digits and more: one frame.
      {TickRate::Hz30, true, 3, 33'333'333, 33'333'333},
      {TickRate::Hz60, true, 3, 16'666'666, 16'666'666},
      {TickRate::Hz120, true, 3, 8'333'333, 8'333'333},
      {TickRate::Hz120, true, 4, 8'333'333, 8'333'333},
      {TickRate::Hz60, true, 255, 16'666'666, 16'666'666},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "rate " << static_cast<int>(c.rate) << " show "
                                    << c.show_time << " digits " << int(c.digits));
    const TickTiming t = tick_timing(c.rate, c.show_time, c.digits);
    EXPECT_EQ(t.min_gap.count(), c.min_gap_ns);
    EXPECT_EQ(t.period.count(), c.period_ns);
  }
}

class TickSchedule : public testing::Test {
 protected:
  MonotonicInstant t0 = MonotonicInstant(std::chrono::seconds(1000));
  TickTiming hz60 = tick_timing(TickRate::Hz60, false, 0);
};

TEST_F(TickSchedule, QuietTicksComeOncePerPeriod) {
  TickScheduler s(hz60, t0);
  EXPECT_FALSE(s.due(t0 + milliseconds(249), false));
  EXPECT_EQ(s.next_deadline(false), t0 + milliseconds(250));
  EXPECT_TRUE(s.due(t0 + milliseconds(250), false));
  s.mark_ticked(t0 + milliseconds(250));
  EXPECT_EQ(s.next_deadline(false), t0 + milliseconds(500));
}

TEST_F(TickSchedule, FirstRaiseTicksAtOnceWithoutGapWait) {
  TickScheduler s(hz60, t0);
  EXPECT_TRUE(s.due(t0 + milliseconds(1), true));
  EXPECT_LE(s.next_deadline(true), t0);
}

TEST_F(TickSchedule, RaiseSoonAfterTickWaitsOneFrame) {
  TickScheduler s(hz60, t0);
  s.mark_ticked(t0);
  // A raise 5 ms after the tick: the next tick comes one frame after the previous one.
  EXPECT_FALSE(s.due(t0 + milliseconds(5), true));
  EXPECT_EQ(s.next_deadline(true), t0 + nanoseconds(16'666'666));
  EXPECT_TRUE(s.due(t0 + nanoseconds(16'666'666), true));
}

TEST_F(TickSchedule, TimingChangeRestartsTheStream) {
  TickScheduler s(hz60, t0);
  s.mark_ticked(t0);
  const TickTiming fast = tick_timing(TickRate::Hz60, true, 1);
  s.set_timing(fast, t0 + milliseconds(3));
  EXPECT_FALSE(s.last_tick().has_value());
  // Fresh stream: a raise ticks at once, without the frame wait.
  EXPECT_TRUE(s.due(t0 + milliseconds(4), true));
  EXPECT_EQ(s.next_deadline(false), t0 + milliseconds(103));
  // The same timing again changes nothing.
  s.mark_ticked(t0 + milliseconds(4));
  s.set_timing(fast, t0 + milliseconds(5));
  EXPECT_TRUE(s.last_tick().has_value());
}

}  // namespace
}  // namespace vantrell::gui::app
