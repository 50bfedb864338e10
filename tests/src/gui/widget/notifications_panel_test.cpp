#include "src/gui/widget/notifications_panel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "src/storage/theme/builtin.h"

namespace vantrell::gui::widget {
namespace {

using labels::PanelOffset;
using labels::PanelSize;
using notifications_panel::Grip;
using storage::theme::StyleKey;

storage::theme::ThemeStyles dark() {
  return storage::theme::resolve_theme(*storage::theme::builtin_theme("Dark"));
}

TEST(NotificationsPanelLayout, HangsFromTheTopRightCorner) {
  const geometry::Rect window{0, 0, 1280, 800};
  struct Case {
    PanelOffset offset;
    std::optional<PanelSize> stored;
    geometry::Rect panel;
  };
  const Case cases[] = {
      // No stored size: 360 x 600, 40 from the top, 75 from the right.
      {{}, std::nullopt, {1280 - 75 - 360, 40, 360, 600}},
      // A stored size below the minimum is raised to 280 x 240.
      {{}, PanelSize{100, 100}, {1280 - 75 - 280, 40, 280, 240}},
      {{}, PanelSize{500, 300}, {1280 - 75 - 500, 40, 500, 300}},
      // Moved right and down.
      {{30, 20}, std::nullopt, {1280 - 45 - 360, 60, 360, 600}},
      // Moved past the corner: the margins stop at 0.
      {{100, -50}, std::nullopt, {1280 - 0 - 360, 0, 360, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset.dx << "," << c.offset.dy);
    EXPECT_EQ(notifications_panel_layout(window, c.offset, c.stored).panel, c.panel);
  }
  // The window's own origin is kept.
  const auto shifted = notifications_panel_layout(geometry::Rect{100, 50, 1280, 800}, {}, {});
  EXPECT_EQ(shifted.panel, (geometry::Rect{100 + 1280 - 75 - 360, 90, 360, 600}));
}

TEST(NotificationsPanelLayout, GripsLineTheLeftAndBottomEdges) {
  const auto l =
      notifications_panel_layout(geometry::Rect{0, 0, 1000, 800}, {}, PanelSize{300, 250});
  const geometry::Rect& p = l.panel;
  ASSERT_EQ(p, (geometry::Rect{625, 40, 300, 250}));
  EXPECT_EQ(l.grips[0].grip, Grip::Left);
  EXPECT_EQ(l.grips[0].rect, (geometry::Rect{625, 40, 7, 243}));
  EXPECT_EQ(l.grips[1].grip, Grip::Bottom);
  EXPECT_EQ(l.grips[1].rect, (geometry::Rect{632, 283, 293, 7}));
  EXPECT_EQ(l.grips[2].grip, Grip::BottomLeft);
  EXPECT_EQ(l.grips[2].rect, (geometry::Rect{625, 283, 7, 7}));
  // The three grips do not overlap and each point of the corner belongs to one grip only.
  const geometry::Point corner{628, 286};
  int owners = 0;
  for (const GripRect& g : l.grips) owners += g.rect.contains(corner) ? 1 : 0;
  EXPECT_EQ(owners, 1);
  EXPECT_TRUE(l.grips[2].rect.contains(corner));
}

TEST(NotificationsPanelResize, EachGripMovesItsOwnEdges) {
  const PanelSize start{400, 500};
  struct Case {
    Grip grip;
    float dx, dy;
    PanelSize want;
  };
  const Case cases[] = {
      {Grip::Left, -20, 13, {420, 500}},  // leftwards grows; vertical ignored
      {Grip::Left, 30, 0, {370, 500}},
      {Grip::Bottom, 50, 25, {400, 525}},  // horizontal ignored
      {Grip::BottomLeft, -10, -40, {410, 460}},
      {Grip::Left, 500, 0, {280, 500}},  // never below the minimum
      {Grip::BottomLeft, 300, -400, {280, 240}},
  };
  for (const Case& c : cases) {
    const PanelSize got = resized_panel_size(c.grip, start, c.dx, c.dy);
    EXPECT_FLOAT_EQ(got.width, c.want.width);
    EXPECT_FLOAT_EQ(got.height, c.want.height);
  }
}

TEST(NotificationsCloseCross, TwoDiagonalStrokesOnTheGrid) {
  const CloseCross c = close_cross(geometry::Rect{100, 200, 24, 24});
  EXPECT_FLOAT_EQ(c.thickness, 2.0f);
  EXPECT_FLOAT_EQ(c.strokes[0].from.x, 105.7f);
  EXPECT_FLOAT_EQ(c.strokes[0].from.y, 205.7f);
  EXPECT_FLOAT_EQ(c.strokes[0].to.x, 118.3f);
  EXPECT_FLOAT_EQ(c.strokes[0].to.y, 218.3f);
  EXPECT_FLOAT_EQ(c.strokes[1].from.x, 118.3f);
  EXPECT_FLOAT_EQ(c.strokes[1].from.y, 205.7f);
  EXPECT_FLOAT_EQ(c.strokes[1].to.x, 105.7f);
  EXPECT_FLOAT_EQ(c.strokes[1].to.y, 218.3f);

  // Scaled to a 16 box the cross keeps its proportions and stays centred; a box that is not
  // square holds the cross in its middle square.
  for (const geometry::Rect box : {geometry::Rect{0, 0, 16, 16}, geometry::Rect{10, 0, 36, 16}}) {
    const CloseCross s = close_cross(box);
    EXPECT_FLOAT_EQ(s.thickness, 2.0f * 16 / 24);
    const float cx = box.x + box.width / 2;
    const float cy = box.y + box.height / 2;
    for (const CrossStroke& k : s.strokes) {
      EXPECT_NEAR((k.from.x + k.to.x) / 2, cx, 1e-4);
      EXPECT_NEAR((k.from.y + k.to.y) / 2, cy, 1e-4);
      EXPECT_NEAR(std::fabs(k.to.x - k.from.x), 12.6f * 16 / 24, 1e-4);
      EXPECT_NEAR(std::fabs(k.to.y - k.from.y), 12.6f * 16 / 24, 1e-4);
      // Inside the box with room for the stroke's thickness.
      for (const geometry::Point p : {k.from, k.to}) {
        EXPECT_GE(p.x - s.thickness / 2, box.x);
        EXPECT_LE(p.x + s.thickness / 2, box.x + box.width);
        EXPECT_GE(p.y - s.thickness / 2, box.y);
        EXPECT_LE(p.y + s.thickness / 2, box.y + box.height);
      }
    }
  }
}

TEST(NotificationsPanelColors, LevelsAndTabsFromTheTheme) {
  const auto theme = dark();
  EXPECT_EQ(notification_level_color(theme, 0), theme[StyleKey::ToastInfo]);
  EXPECT_EQ(notification_level_color(theme, 1), theme[StyleKey::ToastWarning]);
  EXPECT_EQ(notification_level_color(theme, 2), theme[StyleKey::ToastError]);
  EXPECT_EQ(notification_level_color(theme, 9), theme[StyleKey::ToastError]);

  const ButtonStyle selected = notification_category_tab_style(theme, true, ButtonStatus::Active);
  EXPECT_EQ(selected.background, theme[StyleKey::TabsActiveBackground]);
  EXPECT_EQ(selected.text, theme[StyleKey::TabsActiveText]);
  EXPECT_EQ(selected.border.radius, 4.0f);
  EXPECT_EQ(notification_category_tab_style(theme, true, ButtonStatus::Hovered).background,
            theme[StyleKey::TabsActiveHoverBackground]);
  const ButtonStyle idle = notification_category_tab_style(theme, false, ButtonStatus::Active);
  EXPECT_EQ(idle.background, theme[StyleKey::TabsInactiveBackground]);
  EXPECT_EQ(idle.text, theme[StyleKey::TabsInactiveText]);
  const ButtonStyle hover = notification_category_tab_style(theme, false, ButtonStatus::Hovered);
  EXPECT_EQ(hover.background, theme[StyleKey::TabsHoverBackground]);
  EXPECT_EQ(hover.text, theme[StyleKey::TabsHoverText]);
}

}  // namespace
}  // namespace vantrell::gui::widget
