#include "src/gui/geometry/pane_grid.h"

#include <gtest/gtest.h>

namespace vantrell::gui::geometry {
namespace {

constexpr float kSpacing = 5.0f;
constexpr float kMin = 50.0f;

std::map<PaneId, Rect> panes_of(const Node& root, float w, float h) {
  return compute_pane_rects(root, count_splits(root), kSpacing, kMin, Rect{0, 0, w, h});
}

TEST(PaneGridGeometry, SinglePaneFillsTheGrid) {
  const Node root = Node::pane(7);
  EXPECT_EQ(panes_of(root, 800, 600), (std::map<PaneId, Rect>{{7, Rect{0, 0, 800, 600}}}));
  EXPECT_TRUE(
      compute_split_rects(root, count_splits(root), kSpacing, kMin, {0, 0, 800, 600}).empty());
  GridLayout grid{.root = &root, .width = 800, .height = 600};
  EXPECT_EQ(grid_cursor_shape(grid, {}, 5.0f, Point{400, 300}), std::nullopt);
}

TEST(PaneGridGeometry, SplitsByRatioWithClamping) {
  struct Case {
    const char* name;
    Node root;
    float width, height;
    std::map<PaneId, Rect> want;
    float ratio;  // effective ratio of split 1
  };
  std::vector<Case> cases;
  cases.push_back({"two side by side",
                   Node::split(1, Axis::Vertical, 0.5f, Node::pane(1), Node::pane(2)),
                   1005,
                   400,
                   {{1, {0, 0, 500, 400}}, {2, {505, 0, 500, 400}}},
                   0.5f});
  cases.push_back({"two stacked",
                   Node::split(1, Axis::Horizontal, 0.25f, Node::pane(1), Node::pane(2)),
                   300,
                   405,
                   {{1, {0, 0, 300, 99}}, {2, {0, 104, 300, 301}}},
                   101.5f / 405});
  // Three panes on the right: min_b = 2 * 5 + 3 * 50 = 160; size_a = min(max(178, 50), 35).
  {
    Node root = Node::split(
        1, Axis::Vertical, 0.9f, Node::pane(1),
        Node::split(2, Axis::Vertical, 0.5f, Node::pane(2),
                    Node::split(3, Axis::Vertical, 0.5f, Node::pane(3), Node::pane(4))));
    cases.push_back({"right side keeps its minimum", std::move(root), 200, 100, {}, 37.5f / 200});
  }
  // A horizontal split inside `b` does not raise the vertical split's minimum.
  cases.push_back(
      {"cross-axis split does not count",
       Node::split(1, Axis::Vertical, 0.9f, Node::pane(1),
                   Node::split(2, Axis::Horizontal, 0.5f, Node::pane(2), Node::pane(3))),
       200,
       205,
       {{1, {0, 0, 145, 205}}, {2, {150, 0, 50, 100}}, {3, {150, 105, 50, 100}}},
       147.5f / 200});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rects = panes_of(c.root, c.width, c.height);
    if (!c.want.empty()) {
      EXPECT_EQ(rects, c.want);
    }
    const auto splits = compute_split_rects(c.root, count_splits(c.root), kSpacing, kMin,
                                            {0, 0, c.width, c.height});
    ASSERT_TRUE(splits.contains(1));
    EXPECT_FLOAT_EQ(splits.at(1).ratio, c.ratio);
    EXPECT_EQ(splits.at(1).region, (Rect{0, 0, c.width, c.height}));
  }
  // The three-across case in detail: left side squeezed below its own minimum.
  const auto rects = panes_of(cases[2].root, 200, 100);
  EXPECT_EQ(rects.at(1), (Rect{0, 0, 35, 100}));
  EXPECT_EQ(rects.at(2).x, 40);
  EXPECT_EQ(rects.at(2).width, 50);
  EXPECT_EQ(rects.at(4).x + rects.at(4).width, 200);
}

TEST(PaneGridGeometry, CountsFollowTheAxis) {
  const Node root = Node::split(
      1, Axis::Vertical, 0.5f, Node::split(2, Axis::Horizontal, 0.5f, Node::pane(1), Node::pane(2)),
      Node::split(3, Axis::Vertical, 0.5f, Node::pane(3), Node::pane(4)));
  const SplitCounts c = count_splits(root);
  EXPECT_EQ(c.vertical, 2u);
  EXPECT_EQ(c.horizontal, 1u);
  EXPECT_EQ(c.a->horizontal, 1u);
  EXPECT_EQ(c.a->vertical, 0u);
}

TEST(PaneGridGeometryDeathTest, MismatchedCountsStop) {
  const Node root = Node::split(1, Axis::Vertical, 0.5f, Node::pane(1), Node::pane(2));
  const SplitCounts leaf;
  EXPECT_DEATH(compute_pane_rects(root, leaf, kSpacing, kMin, {0, 0, 100, 100}),
               "Node configuration and count do not match");
  EXPECT_DEATH(compute_split_rects(root, leaf, kSpacing, kMin, {0, 0, 100, 100}),
               "Node configuration and split count do not match");
}

TEST(PaneGridGeometry, CursorShapeOverStripsAndActions) {
  const Node root =
      Node::split(1, Axis::Vertical, 0.5f, Node::pane(1),
                  Node::split(2, Axis::Horizontal, 0.5f, Node::pane(2), Node::pane(3)));
  GridLayout grid{.root = &root, .width = 1005, .height = 605};
  // Strip of split 1: x = round(502.5 - 5) = 498 (inclusive) .. 508 (exclusive).
  EXPECT_EQ(grid_cursor_shape(grid, {}, 5.0f, Point{498, 100}), CursorShape::ResizingHorizontally);
  EXPECT_EQ(grid_cursor_shape(grid, {}, 5.0f, Point{507.9f, 100}),
            CursorShape::ResizingHorizontally);
  EXPECT_EQ(grid_cursor_shape(grid, {}, 5.0f, Point{508, 100}), std::nullopt);
  EXPECT_EQ(grid_cursor_shape(grid, {}, 5.0f, Point{497.9f, 100}), std::nullopt);
  // Split 2 divides the right side (x 505, width 500) by height 605: line at y 302.5.
  EXPECT_EQ(grid_cursor_shape(grid, {}, 5.0f, Point{700, 300}), CursorShape::ResizingVertically);
  // No resize handler, no cursor: nothing; an action decides before anything else.
  EXPECT_EQ(grid_cursor_shape(grid, {}, std::nullopt, Point{500, 100}), std::nullopt);
  EXPECT_EQ(grid_cursor_shape(grid, {}, 5.0f, std::nullopt), std::nullopt);
  EXPECT_EQ(
      grid_cursor_shape(grid, GridAction{.kind = GridAction::Kind::Dragging}, 5.0f, Point{0, 0}),
      CursorShape::Grabbing);
  EXPECT_EQ(grid_cursor_shape(
                grid, GridAction{.kind = GridAction::Kind::Resizing, .axis = Axis::Horizontal},
                5.0f, Point{0, 0}),
            CursorShape::ResizingVertically);
  // A maximized pane has no strips.
  grid.maximized = 3;
  EXPECT_EQ(grid_cursor_shape(grid, {}, 5.0f, Point{500, 100}), std::nullopt);
  EXPECT_EQ(visible_pane_rects(grid), (std::map<PaneId, Rect>{{3, Rect{0, 0, 1005, 605}}}));
}

TitleBarLayout bar(float padded_width, bool controls, bool compact) {
  TitleBarLayout b;
  b.bounds = Rect{0, 0, padded_width + 10, 30};
  b.padded = Rect{5, 5, padded_width, 20};
  b.title = Rect{5, 5, 100, 20};
  if (controls) b.full = Rect{padded_width + 5 - 80, 5, 80, 20};
  if (compact) b.compact = Rect{padded_width + 5 - 20, 5, 20, 20};
  return b;
}

TEST(PaneChrome, PickAreaAndCompactControls) {
  // Wide bar: title 5..105, full controls 225..305.
  const TitleBarLayout wide = bar(300, true, true);
  EXPECT_FALSE(is_compact(wide));
  EXPECT_FALSE(pick_area_hit(wide, {50, 10}));   // title
  EXPECT_FALSE(pick_area_hit(wide, {250, 10}));  // full controls
  EXPECT_TRUE(pick_area_hit(wide, {150, 10}));
  EXPECT_FALSE(pick_area_hit(wide, {150, 40}));  // outside the bar
  // Narrow bar (title 100 + controls 80 > 150): compact controls at 135..155.
  const TitleBarLayout narrow = bar(150, true, true);
  EXPECT_TRUE(is_compact(narrow));
  EXPECT_FALSE(pick_area_hit(narrow, {140, 10}));
  EXPECT_FALSE(pick_area_hit(narrow, {50, 10}));
  EXPECT_TRUE(pick_area_hit(narrow, {110, 10}));
  // Narrow without compact controls: only the full controls block the pick area.
  const TitleBarLayout narrow_full = bar(150, true, false);
  EXPECT_TRUE(pick_area_hit(narrow_full, {50, 10}));
  EXPECT_FALSE(pick_area_hit(narrow_full, {100, 10}));
  // No controls: all but the title.
  const TitleBarLayout plain = bar(150, false, false);
  EXPECT_FALSE(pick_area_hit(plain, {50, 10}));
  EXPECT_TRUE(pick_area_hit(plain, {140, 10}));

  // Drawing: controls only while over the pane; compact without compact controls hides the
  // title.
  EXPECT_EQ(title_bar_draw_plan(wide, false).controls, Controls::None);
  EXPECT_EQ(title_bar_draw_plan(wide, true).controls, Controls::Full);
  EXPECT_EQ(title_bar_draw_plan(narrow, true).controls, Controls::Compact);
  EXPECT_TRUE(title_bar_draw_plan(narrow, true).title);
  EXPECT_FALSE(title_bar_draw_plan(narrow_full, true).title);
  EXPECT_TRUE(title_bar_draw_plan(narrow_full, false).title);

  // Cursor: the grab cursor on the pick area while dragging is possible, else the largest
  // shape of the parts that count.
  const PartCursors parts{.body = CursorShape::Pointer,
                          .title = CursorShape::Text,
                          .full = CursorShape::Grabbing,
                          .compact = CursorShape::Idle};
  EXPECT_EQ(content_cursor_shape(wide, parts, Point{150, 10}, true), CursorShape::Grab);
  EXPECT_EQ(content_cursor_shape(wide, parts, Point{150, 10}, false), CursorShape::Grabbing);
  EXPECT_EQ(content_cursor_shape(narrow, parts, std::nullopt, true), CursorShape::Text);
  EXPECT_EQ(content_cursor_shape(narrow_full, parts, std::nullopt, true), CursorShape::Grabbing);
  EXPECT_EQ(content_cursor_shape(std::nullopt, parts, Point{150, 10}, true), CursorShape::Pointer);

  using P = ChromePart;
  EXPECT_EQ(operation_order(std::nullopt), (std::vector<P>{P::Body}));
  EXPECT_EQ(operation_order(wide), (std::vector<P>{P::FullControls, P::Title, P::Body}));
  EXPECT_EQ(operation_order(narrow), (std::vector<P>{P::CompactControls, P::Title, P::Body}));
  EXPECT_EQ(operation_order(narrow_full), (std::vector<P>{P::FullControls, P::Body}));
  EXPECT_EQ(operation_order(plain), (std::vector<P>{P::Title, P::Body}));
}

TEST(PaneGridGeometry, ClickAndDropRegions) {
  std::vector<VisiblePane> panes{{1, Rect{0, 0, 300, 300}, bar(290, false, false)},
                                 {2, Rect{305, 0, 300, 300}, std::nullopt}};
  GridAction action;
  // A press on the title bar's free area starts a drag.
  ClickOutcome out = pane_at_click(panes, Point{200, 10}, true, action);
  EXPECT_EQ(out.clicked, PaneId{1});
  EXPECT_TRUE(out.drag_started);
  EXPECT_EQ(action.kind, GridAction::Kind::Dragging);
  EXPECT_EQ(action.origin, (Point{200, 10}));
  // Drag disabled (no handler or a maximized pane): a click only.
  action = {};
  out = pane_at_click(panes, Point{200, 10}, false, action);
  EXPECT_FALSE(out.drag_started);
  EXPECT_EQ(action.kind, GridAction::Kind::Idle);
  // On the title, in the body, in the gap.
  EXPECT_FALSE(pane_at_click(panes, Point{50, 10}, true, action).drag_started);
  EXPECT_FALSE(pane_at_click(panes, Point{310, 10}, true, action).drag_started);
  EXPECT_EQ(pane_at_click(panes, Point{302, 10}, true, action).clicked, std::nullopt);

  struct Drop {
    Point at;
    std::optional<std::pair<PaneId, Region>> want;
  };
  const std::vector<Drop> drops{
      {{150, 150}, std::pair{PaneId{1}, Region::Center}},
      {{10, 10}, std::pair{PaneId{1}, Region::Left}},  // left third wins at the corner
      {{150, 10}, std::pair{PaneId{1}, Region::Top}},
      {{150, 290}, std::pair{PaneId{1}, Region::Bottom}},
      {{290, 150}, std::pair{PaneId{1}, Region::Right}},
      {{600, 150}, std::pair{PaneId{2}, Region::Right}},
      {{300, 150}, std::nullopt},  // right edge of pane 1 is outside it
      {{450, 300}, std::nullopt},  // bottom edge
  };
  for (const Drop& d : drops) {
    EXPECT_EQ(drop_region_at(panes, d.at), d.want) << d.at.x << "," << d.at.y;
  }
}

}  // namespace
}  // namespace vantrell::gui::geometry
