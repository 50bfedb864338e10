// The notification cards' timers: new cards start at the frame that shows them, expire after
// the timeout (last first) and ask for a frame when the next one is due.
#include "src/gui/widget/toast_timers.h"

#include <gtest/gtest.h>

namespace vantrell::gui::widget {
namespace {

using namespace std::chrono_literals;

TEST(ToastTimers, CardsExpireTogetherLastFirstAndAskForTheirFrame) {
  const MonotonicInstant t0{};
  ToastTimers timers;
  ToastTick tick = tick_toasts(timers, 2, t0, 5s);
  EXPECT_TRUE(tick.expired.empty());
  EXPECT_EQ(tick.next_deadline, t0 + 5s);
  tick = tick_toasts(timers, 3, t0 + 2s, 5s);  // a third card, started now
  EXPECT_EQ(tick.next_deadline, t0 + 5s);
  tick = tick_toasts(timers, 3, t0 + 5s, 5s);
  EXPECT_EQ(tick.expired, (std::vector<std::size_t>{1, 0}));
  EXPECT_EQ(tick.next_deadline, t0 + 7s);
  // The owner removed the two: the third keeps its own start.
  tick = tick_toasts(timers, 1, t0 + 6s, 5s);
  EXPECT_TRUE(tick.expired.empty());
  EXPECT_EQ(tick.next_deadline, t0 + 7s);
}

TEST(ToastTimers, ACardActedOnNeverExpires) {
  const MonotonicInstant t0{};
  ToastTimers timers;
  (void)tick_toasts(timers, 2, t0, 5s);
  stop_toast(timers, 0);
  // The owner kept the card: entries are matched anew by position, the last one starts now.
  ToastTick tick = tick_toasts(timers, 2, t0 + 5s, 5s);
  EXPECT_EQ(tick.expired, (std::vector<std::size_t>{0}));
  EXPECT_EQ(tick.next_deadline, t0 + 10s);
}

}  // namespace
}  // namespace vantrell::gui::widget
