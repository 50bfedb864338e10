// The main window's tab as the view lays it out: the active stored tab (else the first), its
// split tree numbered for the grid geometry, each leaf's pane record.
#include <gtest/gtest.h>

#include "src/gui/view/view.h"

namespace vantrell::gui::view {
namespace {

namespace tree = core::storage::layout::tree;

TEST(TabView, TheActiveTabElseTheFirst) {
  tree::Tabs tabs;
  EXPECT_EQ(active_tab(tabs), nullptr);
  tabs.tabs = {tree::new_tab("A"), tree::new_tab("B")};
  tabs.active = tabs.tabs[1].id;
  EXPECT_EQ(active_tab(tabs)->name, "B");
  tabs.active = tree::new_tab("gone").id;  // names no tab
  EXPECT_EQ(active_tab(tabs)->name, "A");
}

TEST(TabView, LeavesAreNumberedDepthFirstWithTheirRecords) {
  // Vertical(0.3): [Screener, Horizontal(0.6): [Empty linked "2", FinRes]]
  core::storage::layout::screener::ScreenerPane screener;
  screener.mode = core::storage::layout::screener::ScreenerMode::Rude;
  tree::Tab tab = tree::new_tab("T");
  tab.panes.root = tree::Configuration::split(
      tree::Axis::Vertical, 0.3f, tree::Configuration::leaf(tree::ScreenerContent{screener}),
      tree::Configuration::split(tree::Axis::Horizontal, 0.6f,
                                 tree::Configuration::leaf(tree::PaneContent{}, "2"),
                                 tree::Configuration::leaf(tree::FinResContent{})));
  const PreviewTab shown = tab_panes(tab);
  ASSERT_EQ(shown.layout.kind, geometry::Node::Kind::Split);
  EXPECT_EQ(shown.layout.axis, geometry::Axis::Vertical);
  EXPECT_FLOAT_EQ(shown.layout.ratio, 0.3f);
  EXPECT_EQ(shown.layout.a->id, 0u);
  ASSERT_EQ(shown.layout.b->kind, geometry::Node::Kind::Split);
  EXPECT_EQ(shown.layout.b->axis, geometry::Axis::Horizontal);
  EXPECT_EQ(shown.layout.b->a->id, 1u);
  EXPECT_EQ(shown.layout.b->b->id, 2u);
  ASSERT_EQ(shown.panes.size(), 3u);
  EXPECT_EQ(panes::kind_of(shown.panes.at(0).content), panes::PaneKind::Screener);
  EXPECT_EQ(std::get<panes::ScreenerContent>(shown.panes.at(0).content).state, screener);
  EXPECT_EQ(panes::kind_of(shown.panes.at(1).content), panes::PaneKind::Empty);
  EXPECT_EQ(shown.panes.at(1).link, "2");
  EXPECT_EQ(panes::kind_of(shown.panes.at(2).content), panes::PaneKind::FinRes);
  // The split ids are distinct and the counts mirror the tree, so the geometry lays it out.
  EXPECT_NE(shown.layout.id, shown.layout.b->id);
  const auto rects = geometry::visible_pane_rects(geometry::GridLayout{
      .root = &shown.layout, .spacing = 5, .min_size = 50, .width = 1000, .height = 600});
  EXPECT_EQ(rects.size(), 3u);
}

}  // namespace
}  // namespace vantrell::gui::view
