// The pane grid of a tab: its operations checked against the grid's invariants (one leaf and
// one record per pane, ids never handed out twice, a drop never loses a pane), and the width
// algorithms' cases.
#include "src/gui/app/pane_grid_state.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

namespace vantrell::gui::app {
namespace {

namespace tree = core::storage::layout::tree;
using geometry::Node;

constexpr GridAxis H = GridAxis::Horizontal;
constexpr GridAxis V = GridAxis::Vertical;

// The tree as text: panes by id, splits as (axis a b).
std::string shape(const Node& n) {
  if (n.kind == Node::Kind::Pane) return std::to_string(n.id);
  return std::string("(") + (n.axis == H ? "H " : "V ") + shape(*n.a) + " " + shape(*n.b) + ")";
}

// A grid from a shape of stored leaves; leaves are numbered 0, 1, ... in order.
tree::Configuration leaf(tree::PaneContent content = {}) {
  return tree::Configuration::leaf(std::move(content));
}
tree::Configuration vsplit(tree::Configuration a, tree::Configuration b, float ratio = 0.5f) {
  return tree::Configuration::split(tree::Axis::Vertical, ratio, std::move(a), std::move(b));
}
tree::Configuration hsplit(tree::Configuration a, tree::Configuration b, float ratio = 0.5f) {
  return tree::Configuration::split(tree::Axis::Horizontal, ratio, std::move(a), std::move(b));
}
tree::PaneContent screener(bool pinned, float share) {
  tree::ScreenerContent s;
  s.pane.pinned = pinned;
  s.pane.pinned_ratio = share;
  return s;
}
tree::PaneContent book() {
  return tree::OrderBookContent{};
}
tree::PaneContent chart() {
  return tree::ChartContent{};
}

const Node& node_at(const Node& n, std::string_view path) {
  const Node* at = &n;
  for (char c : path) at = c == 'a' ? at->a.get() : at->b.get();
  return *at;
}

void expect_sound(const PaneGridState& grid) {
  const auto error = grid_invariant_error(grid);
  EXPECT_FALSE(error) << *error;
}

TEST(PaneGridState, StoredTreeRoundTripsAndSplitsNumberAfterPanes) {
  const tree::Configuration stored = vsplit(leaf(), hsplit(leaf(book()), leaf(), 0.3f), 0.6f);
  const PaneGridState grid = grid_from_stored(stored);
  EXPECT_EQ(shape(grid.root), "(V 0 (H 1 2))");
  EXPECT_EQ(grid.root.id, 3u);
  EXPECT_EQ(grid.root.b->id, 4u);
  EXPECT_EQ(grid.last_id, 4u);
  EXPECT_EQ(grid.panes.at(1).id, 1u);
  expect_sound(grid);
  EXPECT_EQ(grid_to_stored(grid), stored);
}

TEST(PaneGridState, SplitsHandOutIdsFromOneCounter) {
  PaneGridState grid;
  ASSERT_EQ(grid.last_id, 0u);
  const auto first = split(grid, V, 0, new_empty_pane());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->pane, 1u);
  EXPECT_EQ(first->split, 2u);
  const auto second = split(grid, H, 1, new_empty_pane());
  ASSERT_TRUE(second);
  EXPECT_EQ(second->pane, 3u);
  EXPECT_EQ(second->split, 4u);
  EXPECT_EQ(shape(grid.root), "(V 0 (H 1 3))");
  // A pane not in the tree, or a counter at its end, refuses the split.
  EXPECT_FALSE(split(grid, V, 42, new_empty_pane()));
  grid.last_id = std::numeric_limits<std::uint64_t>::max() - 1;
  EXPECT_FALSE(split(grid, V, 0, new_empty_pane()));
  EXPECT_EQ(shape(grid.root), "(V 0 (H 1 3))");
  expect_sound(grid);
}

TEST(PaneGridState, TreeOperationsTable) {
  struct Case {
    const char* name;
    tree::Configuration start;
    std::function<void(PaneGridState&)> op;
    const char* after;
  };
  const std::vector<Case> cases = [] {
    std::vector<Case> c;
    c.push_back({"remove P1 of (V P0 (H P1 P2))", vsplit(leaf(), hsplit(leaf(), leaf())),
                 [](PaneGridState& g) {
                   EXPECT_EQ(remove_pane_node(g.root, 1), 2u);
                   g.panes.erase(1);
                 },
                 "(V 0 2)"});
    c.push_back({"a lone pane is not removed", leaf(),
                 [](PaneGridState& g) { EXPECT_FALSE(remove_pane_node(g.root, 0)); }, "0"});
    c.push_back({"split_major below the whole right column", vsplit(leaf(), hsplit(leaf(), leaf())),
                 [](PaneGridState& g) { EXPECT_TRUE(split_major(g, 1, H, new_empty_pane())); },
                 "(V 0 (H (H 1 2) 5))"});
    c.push_back({"drop onto the left edge of its neighbour keeps the order", vsplit(leaf(), leaf()),
                 [](PaneGridState& g) { EXPECT_TRUE(drop_pane(g, 0, {1, false, DropEdge::Left})); },
                 "(V 0 1)"});
    c.push_back({"drop onto the grid's top edge", vsplit(leaf(), leaf()),
                 [](PaneGridState& g) {
                   EXPECT_TRUE(drop_pane(g, 0, {std::nullopt, false, DropEdge::Top}));
                 },
                 "(H 0 1)"});
    c.push_back({"drop onto a centre swaps", vsplit(leaf(), hsplit(leaf(), leaf())),
                 [](PaneGridState& g) { EXPECT_TRUE(drop_pane(g, 0, {2, true, {}})); },
                 "(V 2 (H 1 0))"});
    c.push_back({"drop onto the bottom of another pane", vsplit(leaf(), hsplit(leaf(), leaf())),
                 [](PaneGridState& g) { EXPECT_TRUE(drop_pane(g, 2, {0, false, DropEdge::Bottom})); },
                 "(V (H 0 2) 1)"});
    c.push_back({"drop onto itself is refused", vsplit(leaf(), leaf()),
                 [](PaneGridState& g) { EXPECT_FALSE(drop_pane(g, 0, {0, false, DropEdge::Left})); },
                 "(V 0 1)"});
    c.push_back({"drop in a grid of one pane is refused", leaf(),
                 [](PaneGridState& g) {
                   EXPECT_FALSE(drop_pane(g, 0, {std::nullopt, false, DropEdge::Left}));
                 },
                 "0"});
    c.push_back({"close gives the first pane of the sibling", vsplit(leaf(), hsplit(leaf(), leaf())),
                 [](PaneGridState& g) {
                   auto closed = close(g, 0);
                   ASSERT_TRUE(closed);
                   EXPECT_EQ(closed->second, 1u);
                 },
                 "(H 1 2)"});
    c.push_back({"the last pane is not closed", leaf(),
                 [](PaneGridState& g) { EXPECT_FALSE(close(g, 0)); }, "0"});
    return c;
  }();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaneGridState grid = grid_from_stored(c.start);
    c.op(grid);
    EXPECT_EQ(shape(grid.root), c.after);
    expect_sound(grid);
  }
}

TEST(PaneGridState, WidthAlgorithmsTable) {
  struct Case {
    const char* name;
    tree::Configuration start;
    std::function<void(PaneGridState&)> op;
    std::vector<std::pair<std::string, float>> ratios;  // path from the root -> ratio
  };
  auto equalize = [](PaneGridState& g) {
    bool customized = true;
    equalize_widths(g, customized);
    EXPECT_FALSE(customized);
  };
  const std::vector<Case> cases = [&] {
    std::vector<Case> c;
    c.push_back({"equal columns of V(P, V(P, P))", vsplit(leaf(), vsplit(leaf(), leaf())), equalize,
                 {{"", 1.0f / 3}, {"b", 0.5f}}});
    c.push_back({"a horizontal split keeps its ratio", vsplit(hsplit(leaf(), leaf(), 0.2f), leaf(), 0.9f),
                 equalize, {{"", 0.5f}, {"a", 0.2f}}});
    c.push_back({"a pinned screener keeps its share",
                 vsplit(leaf(), vsplit(leaf(), leaf(screener(true, 0.3f)))), equalize,
                 {{"", 0.35f}, {"b", 0.35f / 0.65f}}});
    c.push_back({"a share of 0.01 acts as 0.05",
                 vsplit(leaf(), leaf(screener(true, 0.01f))), equalize, {{"", 0.95f}}});
    c.push_back({"restore the pinned share after another divider moved",
                 vsplit(vsplit(leaf(), leaf(screener(true, 0.3f)), 0.1f), leaf(), 0.5f),
                 [](PaneGridState& g) { restore_pinned_width(g); }, {{"", 0.5f}, {"a", 0.4f}}});
    c.push_back({"rebalance the book layer only",
                 vsplit(vsplit(leaf(book()), leaf(book()), 0.2f), leaf(chart()), 0.7f),
                 [](PaneGridState& g) { rebalance_layer(g); }, {{"", 0.7f}, {"a", 0.5f}}});
    c.push_back({"no book layer across a chart",
                 vsplit(leaf(book()), vsplit(leaf(book()), leaf(chart()), 0.2f), 0.7f),
                 [](PaneGridState& g) { rebalance_layer(g); }, {{"", 0.7f}, {"b", 0.2f}}});
    return c;
  }();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaneGridState grid = grid_from_stored(c.start);
    c.op(grid);
    for (const auto& [path, ratio] : c.ratios) {
      EXPECT_NEAR(node_at(grid.root, path).ratio, ratio, 1e-6) << "at '" << path << "'";
    }
    expect_sound(grid);
  }
}

TEST(PaneGridState, PinnedWidthOfALoneScreenerIsStoredClamped) {
  PaneGridState grid = grid_from_stored(leaf(screener(true, 0.3f)));
  record_pinned_width(grid);
  EXPECT_FLOAT_EQ(std::get<tree::ScreenerContent>(grid.panes.at(0).content).pane.pinned_ratio, 0.95f);
}

TEST(PaneGridState, PathToPaneListsTheVerticalSplitsOnly) {
  const PaneGridState grid = grid_from_stored(vsplit(hsplit(leaf(), leaf()), vsplit(leaf(), leaf(), 0.25f), 0.6f));
  const auto path = path_to_pane(grid.root, 3);
  ASSERT_TRUE(path);
  ASSERT_EQ(path->size(), 2u);
  EXPECT_FALSE((*path)[0].in_first);
  EXPECT_FLOAT_EQ((*path)[0].ratio, 0.6f);
  EXPECT_FALSE((*path)[1].in_first);
  EXPECT_EQ(path_to_pane(grid.root, 0)->size(), 1u);
  EXPECT_TRUE(path_to_pane(grid.root, 0)->front().in_first);
  EXPECT_TRUE(path_to_pane(grid_from_stored(hsplit(leaf(), leaf())).root, 1)->empty());
  EXPECT_FALSE(path_to_pane(grid.root, 99));
  EXPECT_NEAR(*width_share(grid.root, 3), 0.4f * 0.75f, 1e-6);
  EXPECT_NEAR(*width_share(grid.root, 1), 0.6f, 1e-6);
}

// Random sequences of every operation: after each step the invariants hold, a new pane's id
// was never seen before, and a drop keeps the set of panes.
TEST(PaneGridState, RandomSequencesKeepTheInvariants) {
  std::mt19937 rng(20261218);
  for (int run = 0; run < 200; ++run) {
    PaneGridState grid;
    std::set<std::uint64_t> issued{0};
    for (int step = 0; step < 40; ++step) {
      const std::vector<PaneId> panes = pane_ids(grid.root);
      std::uniform_int_distribution<std::size_t> pick(0, panes.size() - 1);
      const PaneId p = panes[pick(rng)];
      const PaneId q = panes[pick(rng)];
      const auto before = std::set<PaneId>(panes.begin(), panes.end());
      switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
        case 0:
        case 1: {
          const auto made = split(grid, rng() % 2 ? H : V, p, new_empty_pane());
          ASSERT_TRUE(made);
          EXPECT_TRUE(issued.insert(made->pane).second) << "pane id reused";
          EXPECT_TRUE(issued.insert(made->split).second) << "split id reused";
          grid.panes.at(made->pane).id = made->pane;
          break;
        }
        case 2:
          if (auto made = split_major(grid, p, rng() % 2 ? H : V, new_empty_pane())) {
            EXPECT_TRUE(issued.insert(*made).second) << "pane id reused";
            issued.insert(*made + 1);
          }
          break;
        case 3:
          (void)close(grid, p);
          break;
        case 4: {
          const bool center = rng() % 3 == 0;
          const auto edge = static_cast<DropEdge>(rng() % 4);
          const GridDropTarget target =
              rng() % 4 == 0 ? GridDropTarget{std::nullopt, false, edge} : GridDropTarget{q, center, edge};
          const std::uint64_t last = grid.last_id;
          if (drop_pane(grid, p, target)) {
            const auto now = pane_ids(grid.root);
            EXPECT_EQ(std::set<PaneId>(now.begin(), now.end()), before) << "a drop lost a pane";
            for (std::uint64_t id = last + 1; id <= grid.last_id; ++id) issued.insert(id);
          }
          break;
        }
        default:
          (void)resize(grid, grid.root.id, 0.3f);
          break;
      }
      const auto error = grid_invariant_error(grid);
      ASSERT_FALSE(error) << "run " << run << " step " << step << ": " << *error;
      ASSERT_GE(grid.panes.size(), 1u);
    }
  }
}

}  // namespace
}  // namespace vantrell::gui::app
