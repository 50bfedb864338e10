#include "src/gui/widget/overlay.h"

#include <gtest/gtest.h>

#include "src/gui/widget/context_menu.h"

namespace vantrell::gui::widget {
namespace {

struct Recorder : Operation {
  std::vector<std::string> seen;
  std::vector<Rect> at;
  int containers = 0;
  void container(std::optional<std::string>, Rect) override { ++containers; }
  void leaf(const StateTree& state, const LayoutNode& layout) override {
    seen.push_back(state.tag);
    at.push_back(layout.bounds);
  }
};

// A column of leaves: visits each child leaf with its state and layout.
struct Column : Operable {
  void operate(const StateTree& state, const LayoutNode& layout, Operation& op) const override {
    op.container(std::nullopt, layout.bounds);
    const LeafWidget leaf;
    for (std::size_t i = 0; i < state.children.size() && i < layout.children.size(); ++i) {
      leaf.operate(state.children[i], layout.children[i], op);
    }
  }
};

TEST(OverlayTraversal, ManagerVisitsOnlyItsContent) {
  const Column content;
  const StateTree state{"manager",
                        {StateTree{"content", {StateTree{"input"}, StateTree{"button"}}},
                         StateTree{"toast-1"}, StateTree{"toast-2"}}};
  const LayoutNode layout{Rect{0, 0, 800, 600},
                          {LayoutNode{Rect{0, 0, 10, 10}}, LayoutNode{Rect{0, 20, 10, 10}}}};
  Recorder op;
  operate_toast_manager(content, state, layout, op);
  EXPECT_EQ(op.seen, (std::vector<std::string>{"input", "button"}));
}

TEST(OverlayTraversal, StackStopsAtTheShortestListAndMovesLayouts) {
  const LeafWidget a, b;
  const std::vector<const Operable*> toasts{&a, &b};
  const std::vector<StateTree> states{{"t1"}, {"t2"}, {"stale"}};
  const std::vector<LayoutNode> layouts{
      {Rect{0, 0, 100, 40}}, {Rect{0, 50, 100, 40}}, {Rect{0, 100, 100, 40}}};
  Recorder op;
  operate_toast_stack(toasts, states, layouts, Point{500, 35}, Rect{0, 0, 800, 600}, op);
  EXPECT_EQ(op.seen, (std::vector<std::string>{"t1", "t2"}));
  EXPECT_EQ(op.at[1], (Rect{500, 85, 100, 40}));
}

TEST(OverlayTraversal, ModalPositionerReachesTheDialogAtItsPosition) {
  const Column dialog;
  const StateTree state{"positioner", {StateTree{"dialog", {StateTree{"text-input"}}}}};
  LayoutNode layout{Rect{200, 100, 400, 300},
                    {LayoutNode{Rect{0, 0, 400, 300}, {LayoutNode{Rect{10, 10, 100, 20}}}}}};
  Recorder op;
  operate_modal_positioner(dialog, state, layout, op);
  EXPECT_EQ(op.seen, (std::vector<std::string>{"text-input"}));
  EXPECT_EQ(op.at[0], (Rect{210, 110, 100, 20}));
  layout.children.clear();
  Recorder none;
  operate_modal_positioner(dialog, state, layout, none);
  EXPECT_TRUE(none.seen.empty());
}

TEST(ContextMenuContent, BuiltOnceWithCheckCells) {
  int calls = 0;
  auto action = [&calls](int v) {
    return std::make_shared<std::function<int()>>([&calls, v] {
      ++calls;
      return v;
    });
  };
  Menu<int> menu;
  menu.items = {{"Copy", action(1), false}, {"Pinned", action(2), true}};
  menu.show_checks = true;
  ensure_menu_content(menu);
  ensure_menu_content(menu);
  EXPECT_EQ(calls, 2);
  ASSERT_EQ(menu.content->rows.size(), 2u);
  EXPECT_EQ(menu.content->rows[0].check, MenuCheck::EmptyCell);
  EXPECT_EQ(menu.content->rows[1].check, MenuCheck::Checked);
  EXPECT_EQ(menu.content->rows[1].message, 2);
  // Without check marks a checked item shows none.
  Menu<int> plain_menu;
  plain_menu.items = {{"Pinned", action(3), true}};
  ensure_menu_content(plain_menu);
  EXPECT_EQ(plain_menu.content->rows[0].check, MenuCheck::None);

  // Geometry: an empty menu is its padding; a long label widens every row; labels line up.
  const MenuGeometry empty = layout_menu({}, false);
  EXPECT_EQ(empty.width, 10);
  EXPECT_EQ(empty.height, 10);
  const MenuGeometry g = layout_menu({{40, 16}, {120, 16}}, true);
  EXPECT_EQ(g.row_width, 5 + 14 + 2 + 120 + 5);
  EXPECT_EQ(g.label_x, 21);
  EXPECT_EQ(g.width, g.row_width + 10);
  EXPECT_EQ(g.height, 2 * 26 + 10);
}

}  // namespace
}  // namespace vantrell::gui::widget
