#pragma once
// Changes of a tab's stored split tree that the pane grid asks for: a split's ratio, a pane
// dropped onto another pane or onto an edge of the grid. Panes and splits are named by their
// place in the tree: leaves 0, 1, ... and splits 1, 2, ... depth first, first part before
// second (the view's numbering).
#include <cstdint>

#include "core/storage/layout/tree/configuration.h"
#include "src/gui/app/message.h"

namespace vantrell::gui::app {

// Sets the ratio (clamped to 0..1) of split `split`; false when the tree has no such split.
bool set_split_ratio(core::storage::layout::tree::Configuration& root, std::uint64_t split, float ratio);

// Moves pane `pane` to `target`: onto another pane's centre it swaps the two panes; onto one
// of its sides it splits that pane in halves with the moved pane on that side; onto an edge
// of the grid it splits the whole grid in halves with the moved pane on that edge. The place
// the pane left is taken by its neighbour. False (nothing changes) for an unknown pane, a
// drop onto itself, or a grid of one pane dropped on its edge.
bool drop_pane(core::storage::layout::tree::Configuration& root, std::uint64_t pane,
               const pane_grid::DropTarget& target);

// The number of panes of a tree.
std::uint64_t pane_count(const core::storage::layout::tree::Configuration& root);

}  // namespace vantrell::gui::app
