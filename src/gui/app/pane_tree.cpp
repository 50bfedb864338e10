#include "src/gui/app/pane_tree.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vantrell::gui::app {

namespace {

namespace tree = core::storage::layout::tree;
using tree::Configuration;
using tree::PaneNode;
using tree::Split;

Configuration* find_split(Configuration& node, std::uint64_t id, std::uint64_t& next) {
  auto* s = std::get_if<Split>(&node);
  if (s == nullptr) return nullptr;
  if (next++ == id) return &node;
  if (Configuration* found = find_split(*s->a, id, next)) return found;
  return find_split(*s->b, id, next);
}

struct LeafAt {
  Configuration* leaf = nullptr;
  Configuration* parent = nullptr;
};

LeafAt find_leaf(Configuration& node, std::uint64_t id, std::uint64_t& next,
                 Configuration* parent) {
  if (auto* s = std::get_if<Split>(&node)) {
    if (LeafAt found = find_leaf(*s->a, id, next, &node); found.leaf) return found;
    return find_leaf(*s->b, id, next, &node);
  }
  if (next++ == id) return LeafAt{&node, parent};
  return {};
}

LeafAt leaf(Configuration& root, std::uint64_t id) {
  std::uint64_t next = 0;
  return find_leaf(root, id, next, nullptr);
}

// Takes the leaf out; its sibling takes the parent's place.
bool remove_leaf(Configuration& root, std::uint64_t id) {
  const LeafAt at = leaf(root, id);
  if (at.leaf == nullptr || at.parent == nullptr) return false;
  auto& split = std::get<Split>(*at.parent);
  Configuration sibling = std::move(split.a.get() == at.leaf ? *split.b : *split.a);
  *at.parent = std::move(sibling);
  return true;
}

std::pair<tree::Axis, bool> side_of(pane_grid::DropRegion region) {
  // The axis of the new split, and whether the moved pane goes first (left or top).
  switch (region) {
    case pane_grid::DropRegion::Left:
      return {tree::Axis::Vertical, true};
    case pane_grid::DropRegion::Right:
      return {tree::Axis::Vertical, false};
    case pane_grid::DropRegion::Top:
      return {tree::Axis::Horizontal, true};
    case pane_grid::DropRegion::Bottom:
    case pane_grid::DropRegion::Center:
      break;
  }
  return {tree::Axis::Horizontal, false};
}

std::pair<tree::Axis, bool> side_of(pane_grid::GridEdge edge) {
  switch (edge) {
    case pane_grid::GridEdge::Left:
      return {tree::Axis::Vertical, true};
    case pane_grid::GridEdge::Right:
      return {tree::Axis::Vertical, false};
    case pane_grid::GridEdge::Top:
      return {tree::Axis::Horizontal, true};
    case pane_grid::GridEdge::Bottom:
      break;
  }
  return {tree::Axis::Horizontal, false};
}

Configuration split_with(Configuration moved, Configuration other, std::pair<tree::Axis, bool> side) {
  return side.second ? Configuration::split(side.first, 0.5f, std::move(moved), std::move(other))
                     : Configuration::split(side.first, 0.5f, std::move(other), std::move(moved));
}

}  // namespace

std::uint64_t pane_count(const Configuration& root) {
  if (const auto* s = std::get_if<Split>(&root)) {
    return (s->a ? pane_count(*s->a) : 1) + (s->b ? pane_count(*s->b) : 1);
  }
  return 1;
}

bool set_split_ratio(Configuration& root, std::uint64_t split, float ratio) {
  std::uint64_t next = 1;
  Configuration* node = find_split(root, split, next);
  if (node == nullptr || std::isnan(ratio)) return false;
  std::get<Split>(*node).ratio = std::clamp(ratio, 0.0f, 1.0f);
  return true;
}

bool drop_pane(Configuration& root, std::uint64_t pane, const pane_grid::DropTarget& target) {
  const std::uint64_t count = pane_count(root);
  if (pane >= count) return false;
  Configuration moved = *leaf(root, pane).leaf;

  if (!target.pane) {
    if (count < 2) return false;
    remove_leaf(root, pane);
    Configuration rest = std::move(root);
    root = split_with(std::move(moved), std::move(rest), side_of(target.edge));
    return true;
  }

  const std::uint64_t other = *target.pane;
  if (other == pane || other >= count) return false;
  Configuration* target_leaf = leaf(root, other).leaf;
  if (target.region == pane_grid::DropRegion::Center) {
    std::swap(std::get<PaneNode>(*leaf(root, pane).leaf), std::get<PaneNode>(*target_leaf));
    return true;
  }
  Configuration kept = std::move(*target_leaf);
  *target_leaf = split_with(std::move(moved), std::move(kept), side_of(target.region));
  // The target's place now holds two leaves: a moved pane that came after it is one further.
  remove_leaf(root, pane > other ? pane + 1 : pane);
  return true;
}

}  // namespace vantrell::gui::app
