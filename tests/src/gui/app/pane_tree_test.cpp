// The pane grid's changes of a tab's split tree: ratios, drops onto panes and grid edges.
#include "src/gui/app/pane_tree.h"

#include <gtest/gtest.h>

#include <string>

#include "src/gui/app/update.h"

namespace vantrell::gui::app {
namespace {

namespace tree = core::storage::layout::tree;
using pane_grid::DropRegion;
using pane_grid::DropTarget;
using pane_grid::GridEdge;
using tree::Axis;
using tree::Configuration;

// A leaf told apart by its link group.
Configuration leaf(const char* name) {
  return Configuration::leaf(tree::PaneContent{}, std::string(name));
}

// The tree as text: leaves by name, splits as (axis a b), "H" or "V".
std::string shape(const Configuration& c) {
  if (const tree::Split* s = c.as_split()) {
    return std::string("(") + (s->axis == Axis::Horizontal ? "H " : "V ") + shape(*s->a) + " " +
           shape(*s->b) + ")";
  }
  return c.pane()->link.value_or("?");
}

// A | (B over C): panes A=0, B=1, C=2; splits 1 (the vertical one), 2.
Configuration three() {
  return Configuration::split(Axis::Vertical, 0.5f, leaf("A"),
                              Configuration::split(Axis::Horizontal, 0.5f, leaf("B"), leaf("C")));
}

TEST(PaneTree, RatiosAreSetByDepthFirstSplitNumberAndClamped) {
  Configuration c = three();
  EXPECT_TRUE(set_split_ratio(c, 2, 0.25f));
  EXPECT_FLOAT_EQ(c.as_split()->b->as_split()->ratio, 0.25f);
  EXPECT_TRUE(set_split_ratio(c, 1, 1.7f));
  EXPECT_FLOAT_EQ(c.as_split()->ratio, 1.0f);
  EXPECT_FALSE(set_split_ratio(c, 3, 0.5f));
  EXPECT_EQ(pane_count(c), 3u);
}

TEST(PaneTree, DropsTable) {
  struct Case {
    std::uint64_t pane;
    DropTarget target;
    const char* after;  // nullptr: refused, the tree unchanged
  };
  const Case cases[] = {
      // Onto another pane's side: that pane is halved, the moved one on that side; the moved
      // pane's old place goes to its neighbour.
      {0, {2, DropRegion::Left, {}}, "(H B (V A C))"},
      {0, {1, DropRegion::Bottom, {}}, "(H (H B A) C)"},
      {2, {0, DropRegion::Top, {}}, "(V (H C A) B)"},
      {1, {0, DropRegion::Right, {}}, "(V (V A B) C)"},
      // Onto a centre: the two panes change places.
      {0, {2, DropRegion::Center, {}}, "(V C (H B A))"},
      // Onto an edge of the grid: the rest keeps one half.
      {2, {std::nullopt, DropRegion::Center, GridEdge::Left}, "(V C (V A B))"},
      {0, {std::nullopt, DropRegion::Center, GridEdge::Bottom}, "(H (H B C) A)"},
      // Onto itself, an unknown pane, or from an unknown pane: nothing.
      {1, {1, DropRegion::Left, {}}, nullptr},
      {1, {7, DropRegion::Left, {}}, nullptr},
      {9, {0, DropRegion::Left, {}}, nullptr},
  };
  for (const Case& c : cases) {
    Configuration tree = three();
    const std::string before = shape(tree);
    const bool changed = drop_pane(tree, c.pane, c.target);
    SCOPED_TRACE(std::to_string(c.pane) + " -> " + (c.after ? c.after : "refused"));
    EXPECT_EQ(changed, c.after != nullptr);
    EXPECT_EQ(shape(tree), c.after ? c.after : before);
  }
  // A grid of one pane has no edge to move it to.
  Configuration single = leaf("A");
  EXPECT_FALSE(drop_pane(single, 0, {std::nullopt, DropRegion::Center, GridEdge::Top}));
}

TEST(PaneTree, GridMessagesChangeTheActiveTabAndAskForASave) {
  BootState boot;
  boot.persist = std::make_shared<core::storage::PersistQueue>(
      std::make_shared<core::storage::InlineExecutor>());
  App app = app_new(std::move(boot));
  (void)update(app, MainWindowOpened{7, Size{1600, 900}});
  main_tabs(app).tabs[0].panes.root = three();
  (void)update(app, Panes{7, pane_grid::Resized{2, 0.3f}});
  (void)update(app, Panes{7, pane_grid::Dropped{0, {2, DropRegion::Right, {}}}});
  EXPECT_EQ(shape(main_tabs(app).tabs[0].panes.root), "(H B (V C A))");
  EXPECT_TRUE(main_tabs(app).tabs[0].layout_customized);
  EXPECT_TRUE(app.persist->is_pending(
      core::storage::PersistTarget::state(core::storage::StateStore::Layout)));
  (void)update(app, Panes{7, pane_grid::Maximize{1}});
  EXPECT_EQ(app.windows.at(7).maximized_pane,
            (std::pair{main_tabs(app).tabs[0].id, std::uint64_t{1}}));
  (void)update(app, Panes{7, pane_grid::Restore{}});
  EXPECT_FALSE(app.windows.at(7).maximized_pane);
}

}  // namespace
}  // namespace vantrell::gui::app
