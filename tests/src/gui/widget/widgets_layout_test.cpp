// Layout and open/close rules of our own widgets: the modal positioner, the auto-width
// column, the context menu and the hover highlight.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "src/gui/widget/auto_width_column.h"
#include "src/gui/widget/context_menu.h"
#include "src/gui/widget/hover_highlight.h"
#include "src/gui/widget/modal_positioner.h"

namespace vantrell::gui::widget {
namespace {

using geometry::Point;
using geometry::Rect;

TEST(ModalPositioner, CentresShiftsAndKeepsInside) {
  struct Case {
    const char* name;
    ModalSize area, dialog;
    Point offset, expected;
  };
  const Case cases[] = {
      {"centred", {1000, 800}, {400, 200}, {0, 0}, {300, 300}},
      {"shifted", {1000, 800}, {400, 200}, {-100, 50}, {200, 350}},
      {"flush far edge", {1000, 800}, {400, 200}, {1000, 400}, {600, 600}},
      {"flush near edge", {1000, 800}, {400, 200}, {-301, -1000}, {0, 0}},
      {"larger than the area", {300, 800}, {400, 900}, {50, -50}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(modal_position(c.area, c.dialog, c.offset), c.expected);
  }
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(std::isnan(modal_position({nan, 100}, {10, 10}, {0, 0}).x));
}

TEST(AutoWidthColumn, WidensEveryItemToTheWidest) {
  const AutoWidthColumnLayout l = layout_auto_width_column({{80, 20}, {120, 30}, {100, 25}}, 4);
  ASSERT_EQ(l.items.size(), 3u);
  EXPECT_EQ(l.items[0], (Rect{0, 0, 120, 20}));
  EXPECT_EQ(l.items[1], (Rect{0, 24, 120, 30}));
  EXPECT_EQ(l.items[2], (Rect{0, 58, 120, 25}));
  EXPECT_EQ(l.width, 120);
  EXPECT_EQ(l.height, 83);

  const AutoWidthColumnLayout one = layout_auto_width_column({{50, 10}}, 4);
  EXPECT_EQ(one.width, 50);
  EXPECT_EQ(one.height, 10);
  const AutoWidthColumnLayout none = layout_auto_width_column({}, 4);
  EXPECT_EQ(none.width, 0);
  EXPECT_EQ(none.height, 0);
  EXPECT_TRUE(none.items.empty());
}

TEST(ContextMenu, OpensTowardTheOtherSideAtAnEdge) {
  EXPECT_EQ(context_menu_position({100, 100}, {150, 120}, {1000, 800}), (Point{100, 100}));
  EXPECT_EQ(context_menu_position({900, 750}, {150, 120}, {1000, 800}), (Point{750, 630}));
  EXPECT_EQ(context_menu_position({100, 100}, {1200, 900}, {1000, 800}), (Point{0, 0}));
}

TEST(ContextMenu, OpenAndCloseRules) {
  const Rect tab{10, 0, 100, 30};
  const Rect menu{50, 20, 120, 100};
  ContextMenuState s;

  // A right press on the element opens the menu there; the element captures it.
  EXPECT_FALSE(context_menu_overlay_event(s, MenuEvent::RightPress, Point{50, 20}, menu).captured);
  EXPECT_TRUE(context_menu_widget_event(s, MenuEvent::RightPress, Point{50, 20}, tab));
  EXPECT_EQ(s, (ContextMenuState{{50, 20}, true}));

  // A press inside the menu goes to it; the release goes to it too, then closes the menu.
  auto out = context_menu_overlay_event(s, MenuEvent::LeftPress, Point{60, 40}, menu);
  EXPECT_TRUE(out.to_menu && out.captured && s.open);
  out = context_menu_overlay_event(s, MenuEvent::LeftRelease, Point{60, 40}, menu);
  EXPECT_TRUE(out.to_menu && out.captured);
  EXPECT_FALSE(s.open);

  // Escape and a window resize close it and stop there.
  for (MenuEvent e : {MenuEvent::EscapePressed, MenuEvent::WindowResized}) {
    s.open = true;
    out = context_menu_overlay_event(s, e, Point{60, 40}, menu);
    EXPECT_TRUE(out.captured && !out.to_menu);
    EXPECT_FALSE(s.open);
  }

  // A left press outside closes it and goes on to what lies below; so does an unknown cursor.
  s.open = true;
  out = context_menu_overlay_event(s, MenuEvent::LeftPress, Point{500, 500}, menu);
  EXPECT_FALSE(out.captured || out.to_menu || s.open);
  s.open = true;
  out = context_menu_overlay_event(s, MenuEvent::TouchPress, std::nullopt, menu);
  EXPECT_FALSE(out.captured || s.open);

  // A right press elsewhere on the element moves the menu: closed by the overlay, reopened
  // by the element at the new point.
  s = {{50, 20}, true};
  out = context_menu_overlay_event(s, MenuEvent::RightPress, Point{20, 10}, menu);
  EXPECT_FALSE(out.captured);
  EXPECT_TRUE(context_menu_widget_event(s, MenuEvent::RightPress, Point{20, 10}, tab));
  EXPECT_EQ(s, (ContextMenuState{{20, 10}, true}));

  // Other events pass through an open menu; a closed menu lets everything through.
  out = context_menu_overlay_event(s, MenuEvent::Other, Point{20, 10}, menu);
  EXPECT_TRUE(out.to_menu && !out.captured && s.open);
  s.open = false;
  out = context_menu_overlay_event(s, MenuEvent::EscapePressed, Point{20, 10}, menu);
  EXPECT_FALSE(out.captured || out.to_menu);
  // A right press outside the element does not open it.
  EXPECT_FALSE(context_menu_widget_event(s, MenuEvent::RightPress, Point{500, 10}, tab));
  EXPECT_FALSE(s.open);
}

TEST(HoverHighlight, LeftAndTopEdgesHighlightRightAndBottomDoNot) {
  const Rect r{10, 20, 30, 40};
  EXPECT_TRUE(hover_highlight_shown(r, Point{10, 20}));
  EXPECT_TRUE(hover_highlight_shown(r, Point{39.9f, 59.9f}));
  EXPECT_FALSE(hover_highlight_shown(r, Point{40, 30}));
  EXPECT_FALSE(hover_highlight_shown(r, Point{20, 60}));
  EXPECT_FALSE(hover_highlight_shown(r, std::nullopt));
}

TEST(MovableDialogs, SizesOffsetsAndHandles) {
  EXPECT_EQ(modal_size(ModalId::Settings, std::nullopt), (ModalSize{900, 900}));
  EXPECT_EQ(modal_size(ModalId::Markets, std::nullopt), (ModalSize{422, 728}));
  EXPECT_EQ(modal_size(ModalId::OrderBookSettings, std::nullopt), (ModalSize{480, 600}));
  EXPECT_EQ(modal_size(ModalId::WatchlistFilter, std::nullopt), (ModalSize{360, 420}));
  EXPECT_EQ(modal_size(ModalId::ScreenerFilter, std::nullopt), (ModalSize{560, 480}));
  EXPECT_EQ(modal_size(ModalId::Settings, std::pair{500.0f, 300.0f}), (ModalSize{820, 480}));
  EXPECT_EQ(modal_size(ModalId::Settings, std::pair{1000.0f, 950.0f}), (ModalSize{1000, 950}));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(modal_size(ModalId::Notifications, std::pair{nan, 300.0f}), (ModalSize{280, 300}));
  EXPECT_EQ(modal_size(ModalId::Connections, std::pair{10.0f, 10.0f}), (ModalSize{320, 500}));

  EXPECT_EQ(clamp_modal_offset({1000, 800}, {480, 600}, {400, -30}), (Point{250, -30}));
  EXPECT_EQ(clamp_modal_offset({1000, 800}, {480, 600}, {-400, 500}), (Point{-250, 90}));
  EXPECT_EQ(clamp_modal_offset({400, 800}, {480, 600}, {100, 0}), (Point{0, 0}));

  const auto h = resize_handles({100, 50, 300, 200});
  EXPECT_EQ(h[7].rect, (Rect{393, 243, 7, 7}));
  EXPECT_EQ(h[7].edges, (ResizeEdges{false, true, false, true}));
  EXPECT_EQ(h[1].rect, (Rect{107, 50, 286, 7}));
  EXPECT_EQ(h[3].edges, (ResizeEdges{true, false, false, false}));
  EXPECT_EQ(h[0].cursor, ResizeCursor::DiagonalNwSe);
  EXPECT_EQ(h[5].cursor, ResizeCursor::DiagonalNeSw);
}

}  // namespace
}  // namespace vantrell::gui::widget
