#include "src/gui/app/pane_grid_state.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include <fmt/format.h>

namespace vantrell::gui::app {

namespace {

namespace tree = core::storage::layout::tree;
using geometry::Node;

constexpr float kMinPinnedShare = 0.05f;
constexpr float kMaxPinnedShare = 0.95f;

bool is_leaf(const Node& n) {
  return n.kind == Node::Kind::Pane;
}

float clamp_share(float share) {
  if (std::isnan(share)) return kMinPinnedShare;
  return std::clamp(share, kMinPinnedShare, kMaxPinnedShare);
}

Node* find_split_node(Node& node, SplitId id) {
  if (is_leaf(node)) return nullptr;
  if (node.id == id) return &node;
  if (Node* n = find_split_node(*node.a, id)) return n;
  return find_split_node(*node.b, id);
}

// Reserves a pane id and a split id; none when the counter would overflow.
std::optional<std::pair<PaneId, SplitId>> next_ids(PaneGridState& grid) {
  if (grid.last_id > std::numeric_limits<std::uint64_t>::max() - 2) return std::nullopt;
  const PaneId pane = grid.last_id + 1;
  const SplitId split = grid.last_id + 2;
  grid.last_id += 2;
  return std::pair{pane, split};
}

bool ids_available(const PaneGridState& grid) {
  return grid.last_id <= std::numeric_limits<std::uint64_t>::max() - 2;
}

void node_split(Node& node, SplitId split, GridAxis axis, PaneId new_pane, bool inverse) {
  Node old = std::move(node);
  node = inverse ? Node::split(split, axis, 0.5f, Node::pane(new_pane), std::move(old))
                 : Node::split(split, axis, 0.5f, std::move(old), Node::pane(new_pane));
}

void swap_ids(Node& node, PaneId x, PaneId y) {
  if (is_leaf(node)) {
    if (node.id == x) {
      node.id = y;
    } else if (node.id == y) {
      node.id = x;
    }
    return;
  }
  swap_ids(*node.a, x, y);
  swap_ids(*node.b, x, y);
}

using Ratios = std::vector<std::pair<SplitId, float>>;

void apply_ratios(PaneGridState& grid, const Ratios& ratios) {
  for (const auto& [split, ratio] : ratios) resize(grid, split, ratio);
}

void equal_column_ratios(const Node& node, Ratios& out) {
  if (is_leaf(node)) return;
  equal_column_ratios(*node.a, out);
  equal_column_ratios(*node.b, out);
  if (node.axis == GridAxis::Vertical) {
    const auto ca = column_count(*node.a);
    const auto cb = column_count(*node.b);
    out.emplace_back(node.id, static_cast<float>(ca) / static_cast<float>(ca + cb));
  }
}

float weighted_column_ratios(const Node& node, PaneId pinned, float x, float w, Ratios& out) {
  if (is_leaf(node)) return node.id == pinned ? x : w;
  if (node.axis == GridAxis::Horizontal) {
    (void)weighted_column_ratios(*node.a, pinned, x, w, out);
    (void)weighted_column_ratios(*node.b, pinned, x, w, out);
    return contains_pane(node, pinned) ? x : w;
  }
  const float wa = weighted_column_ratios(*node.a, pinned, x, w, out);
  const float wb = weighted_column_ratios(*node.b, pinned, x, w, out);
  const float sum = wa + wb;
  if (sum > 0) out.emplace_back(node.id, wa / sum);
  return sum;
}

bool is_book_record(const PaneGridState& grid, PaneId pane) {
  auto it = grid.panes.find(pane);
  if (it == grid.panes.end()) return false;
  const auto kind = it->second.content.kind();
  return kind == tree::PaneKind::Empty || kind == tree::PaneKind::OrderBook;
}

// The number of book columns of a book layer, or none when the subtree is not one.
std::optional<std::uint32_t> book_column_ratios(const PaneGridState& grid, const Node& node,
                                                Ratios& out) {
  if (is_leaf(node)) {
    return is_book_record(grid, node.id) ? std::optional<std::uint32_t>(1) : std::nullopt;
  }
  const auto a = book_column_ratios(grid, *node.a, out);
  const auto b = book_column_ratios(grid, *node.b, out);
  if (!a || !b) return std::nullopt;
  if (node.axis == GridAxis::Horizontal) return 1;
  out.emplace_back(node.id, static_cast<float>(*a) / static_cast<float>(*a + *b));
  return *a + *b;
}

void collect(const Node& node, std::vector<PaneId>& panes, std::vector<SplitId>& splits) {
  if (is_leaf(node)) {
    panes.push_back(node.id);
    return;
  }
  splits.push_back(node.id);
  collect(*node.a, panes, splits);
  collect(*node.b, panes, splits);
}

Node from_stored(const tree::Configuration& node, PaneGridState& grid, std::uint64_t& next_pane,
                 std::vector<const tree::Split*>& splits, std::vector<Node*>& split_nodes) {
  if (const tree::Split* s = node.as_split()) {
    const tree::Configuration empty;
    Node a = from_stored(s->a ? *s->a : empty, grid, next_pane, splits, split_nodes);
    Node b = from_stored(s->b ? *s->b : empty, grid, next_pane, splits, split_nodes);
    const GridAxis axis =
        s->axis == tree::Axis::Horizontal ? GridAxis::Horizontal : GridAxis::Vertical;
    return Node::split(0, axis, s->ratio, std::move(a), std::move(b));
  }
  const PaneId id = next_pane++;
  PaneState state;
  if (const tree::Pane* p = node.pane()) {
    state.content = p->content;
    state.link = p->link;
  }
  state.id = id;
  grid.panes.emplace(id, std::move(state));
  return Node::pane(id);
}

// Split ids follow the pane ids, numbered depth first (a node before its parts).
void number_splits(Node& node, std::uint64_t& next) {
  if (is_leaf(node)) return;
  node.id = next++;
  number_splits(*node.a, next);
  number_splits(*node.b, next);
}

tree::Configuration to_stored(const Node& node, const PaneGridState& grid) {
  if (is_leaf(node)) {
    auto it = grid.panes.find(node.id);
    if (it == grid.panes.end()) return tree::Configuration{};
    return tree::Configuration::leaf(it->second.content, it->second.link);
  }
  const tree::Axis axis =
      node.axis == GridAxis::Horizontal ? tree::Axis::Horizontal : tree::Axis::Vertical;
  return tree::Configuration::split(axis, node.ratio, to_stored(*node.a, grid),
                                    to_stored(*node.b, grid));
}

}  // namespace

PaneState new_empty_pane() {
  return PaneState{};
}

geometry::Node* find_node(Node& node, PaneId pane) {
  if (is_leaf(node)) return node.id == pane ? &node : nullptr;
  if (Node* n = find_node(*node.a, pane)) return n;
  return find_node(*node.b, pane);
}

bool contains_pane(const Node& node, PaneId pane) {
  return find_node(const_cast<Node&>(node), pane) != nullptr;
}

PaneId first_pane(const Node& node) {
  const Node* n = &node;
  while (!is_leaf(*n)) n = n->a.get();
  return n->id;
}

std::optional<PaneId> remove_pane_node(Node& node, PaneId pane) {
  if (is_leaf(node)) return std::nullopt;
  const bool in_a = is_leaf(*node.a) && node.a->id == pane;
  const bool in_b = !in_a && is_leaf(*node.b) && node.b->id == pane;
  if (in_a || in_b) {
    Node rest = std::move(in_a ? *node.b : *node.a);
    node = std::move(rest);
    return first_pane(node);
  }
  if (auto r = remove_pane_node(*node.a, pane)) return r;
  return remove_pane_node(*node.b, pane);
}

std::uint32_t column_count(const Node& node) {
  if (is_leaf(node) || node.axis == GridAxis::Horizontal) return 1;
  return column_count(*node.a) + column_count(*node.b);
}

std::optional<float> width_share(const Node& node, PaneId pane) {
  if (is_leaf(node)) return node.id == pane ? std::optional<float>(1.0f) : std::nullopt;
  const auto a = width_share(*node.a, pane);
  if (node.axis == GridAxis::Horizontal) return a ? a : width_share(*node.b, pane);
  if (a) return *a * node.ratio;
  if (const auto b = width_share(*node.b, pane)) return (1.0f - node.ratio) * *b;
  return std::nullopt;
}

std::optional<std::vector<PathStep>> path_to_pane(const Node& node, PaneId pane) {
  if (is_leaf(node)) {
    return node.id == pane ? std::optional<std::vector<PathStep>>(std::vector<PathStep>{})
                           : std::nullopt;
  }
  for (const bool first : {true, false}) {
    auto rest = path_to_pane(first ? *node.a : *node.b, pane);
    if (!rest) continue;
    if (node.axis == GridAxis::Vertical) {
      rest->insert(rest->begin(), PathStep{node.id, node.ratio, first});
    }
    return rest;
  }
  return std::nullopt;
}

std::vector<PaneId> pane_ids(const Node& node) {
  std::vector<PaneId> panes;
  std::vector<SplitId> splits;
  collect(node, panes, splits);
  return panes;
}

std::optional<SplitResult> split_node(PaneGridState& grid, GridAxis axis,
                                      std::optional<PaneId> pane, PaneState state, bool inverse) {
  Node* node = pane ? find_node(grid.root, *pane) : &grid.root;
  if (node == nullptr) return std::nullopt;
  const auto ids = next_ids(grid);
  if (!ids) return std::nullopt;
  node_split(*node, ids->second, axis, ids->first, inverse);
  grid.panes.insert_or_assign(ids->first, std::move(state));
  grid.maximized.reset();
  return SplitResult{ids->first, ids->second};
}

std::optional<SplitResult> split(PaneGridState& grid, GridAxis axis, PaneId pane, PaneState state) {
  return split_node(grid, axis, pane, std::move(state), false);
}

std::optional<PaneId> split_major(PaneGridState& grid, PaneId pane, GridAxis axis, PaneState state) {
  Node* column = &grid.root;
  while (!is_leaf(*column) && column->axis == GridAxis::Vertical) {
    if (contains_pane(*column->a, pane)) {
      column = column->a.get();
    } else if (contains_pane(*column->b, pane)) {
      column = column->b.get();
    } else {
      return std::nullopt;
    }
  }
  if (!contains_pane(*column, pane)) return std::nullopt;
  const auto ids = next_ids(grid);
  if (!ids) return std::nullopt;
  node_split(*column, ids->second, axis, ids->first, false);
  state.id = ids->first;
  grid.panes.insert_or_assign(ids->first, std::move(state));
  grid.maximized.reset();
  return ids->first;
}

std::optional<PaneId> split_below_linked(PaneGridState& grid, PaneId pane, float ratio) {
  std::optional<std::string> link;
  if (auto it = grid.panes.find(pane); it != grid.panes.end()) link = it->second.link;
  const auto made = split_node(grid, GridAxis::Horizontal, pane, new_empty_pane(), false);
  if (!made) return std::nullopt;
  PaneState& state = grid.panes.at(made->pane);
  state.id = made->pane;
  resize(grid, made->split, ratio);
  if (link) state.link = link;
  return made->pane;
}

std::optional<std::pair<PaneState, PaneId>> close(PaneGridState& grid, PaneId pane) {
  if (grid.maximized == pane) grid.maximized.reset();
  const auto sibling = remove_pane_node(grid.root, pane);
  if (!sibling) return std::nullopt;
  auto node = grid.panes.extract(pane);
  PaneState state = node ? std::move(node.mapped()) : PaneState{};
  return std::pair{std::move(state), *sibling};
}

void swap(PaneGridState& grid, PaneId x, PaneId y) {
  swap_ids(grid.root, x, y);
}

void relabel(PaneGridState& grid, PaneId from, PaneId to) {
  swap(grid, from, to);
  auto node = grid.panes.extract(from);
  if (!node) return;
  node.key() = to;
  grid.panes.insert_or_assign(to, std::move(node.mapped()));
}

bool drop_pane(PaneGridState& grid, PaneId pane, const GridDropTarget& target) {
  // Refuse up front whatever cannot complete, so that a pane is never lost.
  if (is_leaf(grid.root) || !contains_pane(grid.root, pane) || !ids_available(grid)) return false;
  if (target.pane) {
    if (*target.pane == pane || !contains_pane(grid.root, *target.pane)) return false;
    if (target.center) {
      swap(grid, pane, *target.pane);
      return true;
    }
  }
  auto taken = close(grid, pane);
  if (!taken) return false;
  const bool horizontal = target.edge == DropEdge::Top || target.edge == DropEdge::Bottom;
  const GridAxis axis = horizontal ? GridAxis::Horizontal : GridAxis::Vertical;
  const bool first = target.edge == DropEdge::Top || target.edge == DropEdge::Left;
  const auto made = target.pane ? split_node(grid, axis, *target.pane, std::move(taken->first), first)
                                : split_node(grid, axis, std::nullopt, std::move(taken->first), first);
  if (!made) return false;  // unreachable: both checked above
  relabel(grid, made->pane, pane);
  return true;
}

bool resize(PaneGridState& grid, SplitId split, float ratio) {
  Node* node = find_split_node(grid.root, split);
  if (node == nullptr) return false;
  node->ratio = ratio;
  return true;
}

std::optional<std::pair<PaneId, float>> pinned_screener(const PaneGridState& grid) {
  for (const auto& [id, state] : grid.panes) {
    const auto* s = std::get_if<tree::ScreenerContent>(&state.content);
    if (s != nullptr && s->pane.pinned) return std::pair{state.id, clamp_share(s->pane.pinned_ratio)};
  }
  return std::nullopt;
}

void record_pinned_width(PaneGridState& grid) {
  const auto pinned = pinned_screener(grid);
  if (!pinned) return;
  const auto share = width_share(grid.root, pinned->first);
  if (!share) return;
  for (auto& [id, state] : grid.panes) {
    if (state.id != pinned->first) continue;
    if (auto* s = std::get_if<tree::ScreenerContent>(&state.content)) {
      s->pane.pinned_ratio = clamp_share(*share);
    }
    return;
  }
}

void restore_pinned_width(PaneGridState& grid) {
  const auto pinned = pinned_screener(grid);
  if (!pinned) return;
  const auto path = path_to_pane(grid.root, pinned->first);
  if (!path || path->empty()) return;
  float e = 1.0f;
  for (std::size_t i = 0; i + 1 < path->size(); ++i) {
    const PathStep& step = (*path)[i];
    e *= step.in_first ? step.ratio : 1.0f - step.ratio;
  }
  if (!(e > 0)) return;
  const float r = clamp_share(pinned->second / e);
  const PathStep& last = path->back();
  resize(grid, last.split, last.in_first ? r : 1.0f - r);
}

void equalize_widths(PaneGridState& grid, bool& layout_customized) {
  layout_customized = false;
  Ratios ratios;
  if (const auto pinned = pinned_screener(grid)) {
    const std::uint32_t c = column_count(grid.root);
    if (c < 2) return;
    const float x = pinned->second;
    const float w = (1.0f - x) / static_cast<float>(c - 1);
    (void)weighted_column_ratios(grid.root, pinned->first, x, w, ratios);
  } else {
    equal_column_ratios(grid.root, ratios);
  }
  apply_ratios(grid, ratios);
}

void rebalance_layer(PaneGridState& grid) {
  Ratios ratios;
  (void)book_column_ratios(grid, grid.root, ratios);
  apply_ratios(grid, ratios);
}

PaneGridState grid_from_stored(const tree::Configuration& root) {
  PaneGridState grid;
  grid.panes.clear();
  std::uint64_t next_pane = 0;
  std::vector<const tree::Split*> splits;
  std::vector<Node*> split_nodes;
  grid.root = from_stored(root, grid, next_pane, splits, split_nodes);
  std::uint64_t next = next_pane;
  number_splits(grid.root, next);
  grid.last_id = next - 1;
  return grid;
}

tree::Configuration grid_to_stored(const PaneGridState& grid) {
  return to_stored(grid.root, grid);
}

std::optional<std::string> grid_invariant_error(const PaneGridState& grid) {
  std::vector<PaneId> panes;
  std::vector<SplitId> splits;
  collect(grid.root, panes, splits);
  std::set<std::uint64_t> seen;
  for (PaneId p : panes) {
    if (!seen.insert(p).second) return fmt::format("id {} used twice", p);
    if (p > grid.last_id) return fmt::format("pane {} above last id {}", p, grid.last_id);
    auto it = grid.panes.find(p);
    if (it == grid.panes.end()) return fmt::format("pane {} has no record", p);
  }
  for (SplitId s : splits) {
    if (!seen.insert(s).second) return fmt::format("id {} used twice", s);
    if (s > grid.last_id) return fmt::format("split {} above last id {}", s, grid.last_id);
  }
  if (grid.panes.size() != panes.size()) {
    return fmt::format("{} records for {} leaves", grid.panes.size(), panes.size());
  }
  if (grid.maximized && !grid.panes.contains(*grid.maximized)) {
    return fmt::format("maximized pane {} is not in the grid", *grid.maximized);
  }
  return std::nullopt;
}

}  // namespace vantrell::gui::app
