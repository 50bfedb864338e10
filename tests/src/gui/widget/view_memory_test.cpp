#include "src/gui/widget/view_memory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace vantrell::gui::widget {
namespace {

using namespace std::chrono_literals;

const MonotonicInstant t0 = MonotonicInstant(std::chrono::seconds(50));

TEST(ViewMemory, DelayedHoverAsksForAFrameWhenDue) {
  ViewMemory m;
  m.begin_frame(t0);
  EXPECT_FALSE(m.hover_elapsed(1, true, 400ms));
  EXPECT_EQ(m.redraw_deadline(), t0 + 400ms);
  m.end_frame();

  m.begin_frame(t0 + 399ms);
  EXPECT_FALSE(m.hover_elapsed(1, true, 400ms));
  m.end_frame();
  m.begin_frame(t0 + 400ms);
  EXPECT_TRUE(m.hover_elapsed(1, true, 400ms));
  EXPECT_FALSE(m.redraw_deadline());
  m.end_frame();

  // Leaving the item restarts the timer.
  m.begin_frame(t0 + 500ms);
  EXPECT_FALSE(m.hover_elapsed(1, false, 400ms));
  EXPECT_FALSE(m.hover_elapsed(1, true, 400ms));
  EXPECT_EQ(m.redraw_deadline(), t0 + 900ms);
}

TEST(ViewMemory, StateRequestsAndForgetting) {
  ViewMemory m;
  m.begin_frame(t0);
  m.state<int>(5) = 42;
  m.state<std::string>(6) = "x";
  m.set_popup_open(7, true);
  m.request_focus(5);
  m.request_scroll(6, 10, 0);
  m.request_scroll(6, 5, -1);
  EXPECT_FALSE(m.take_focus_request(6));
  EXPECT_TRUE(m.take_focus_request(5));
  EXPECT_FALSE(m.take_focus_request(5));
  EXPECT_EQ(m.take_scroll_request(6), (std::pair<float, float>{15, -1}));
  EXPECT_FALSE(m.take_scroll_request(6));
  m.end_frame();
  EXPECT_EQ(m.state<int>(5), 42);

  // Entries no frame touches are dropped after a while; open popups are kept.
  for (std::uint64_t i = 0; i <= ViewMemory::kForgetAfterFrames + 1; ++i) {
    m.begin_frame(t0 + std::chrono::milliseconds(i));
    m.end_frame();
  }
  EXPECT_EQ(m.entry_count(), 1u);
  EXPECT_TRUE(m.popup_open(7));
  EXPECT_EQ(m.state<int>(5), 0);
}

}  // namespace
}  // namespace vantrell::gui::widget
