#pragma once
// The pane grid of one tab: a split tree whose leaves are panes, with one record per pane.
// Pane ids and split ids come from one counter that only grows, so an id is never handed out
// twice within a grid and a message for a closed pane finds nothing. The stored form of a
// tab (core/storage/layout/tree) is made from the grid and a grid is built from it.
//
// Invariants (kept by every operation here): every pane id has exactly one leaf and one
// record, split ids are unique, and a grid has at least one pane.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/storage/layout/tree/configuration.h"
#include "src/gui/geometry/pane_grid.h"

namespace vantrell::gui::app {

using PaneId = geometry::PaneId;
using SplitId = geometry::SplitId;
using GridAxis = geometry::Axis;

// What a live pane holds besides its stored record: the stream handles of its order book
// or chart. Dropping the last reference releases them (their tasks are aborted).
struct LiveContent {
  virtual ~LiveContent() = default;
};

// The record of one pane.
struct PaneState {
  // The pane's kind and its stored settings (exchange, instrument, table kind, ...).
  core::storage::layout::tree::PaneContent content;
  std::optional<std::string> link;
  bool link_picker_open = false;
  PaneId id = 0;
  bool focused = false;
  // The live content made from `content` once its exchange is loaded; none while the pane
  // only holds its stored record (or has nothing live to show).
  std::shared_ptr<LiveContent> live;
};

struct PaneGridState {
  std::optional<PaneId> maximized;
  geometry::Node root = geometry::Node::pane(0);
  std::uint64_t last_id = 0;
  std::map<PaneId, PaneState> panes{{0, PaneState{}}};
};

// A record whose content is the type selection (the chooser), no link, id 0.
PaneState new_empty_pane();

// ---- Node operations --------------------------------------------------------------------

geometry::Node* find_node(geometry::Node& node, PaneId pane);
bool contains_pane(const geometry::Node& node, PaneId pane);
// The first pane of a subtree (down through `a`).
PaneId first_pane(const geometry::Node& node);
// Takes the pane's leaf out: its sibling takes the parent's place. The first pane of the
// sibling, or none (a lone leaf, or a pane not in the tree).
std::optional<PaneId> remove_pane_node(geometry::Node& node, PaneId pane);
// Columns: a leaf or a horizontal split is one; a vertical split is the sum of its parts.
std::uint32_t column_count(const geometry::Node& node);
// The fraction of the node's width that the pane's column takes.
std::optional<float> width_share(const geometry::Node& node, PaneId pane);
struct PathStep {
  SplitId split = 0;
  float ratio = 0.5f;
  bool in_first = true;
  friend bool operator==(const PathStep&, const PathStep&) = default;
};
// The vertical splits on the way down to the pane, outermost first.
std::optional<std::vector<PathStep>> path_to_pane(const geometry::Node& node, PaneId pane);
// The panes in drawing order (a before b).
std::vector<PaneId> pane_ids(const geometry::Node& node);

// ---- Grid operations --------------------------------------------------------------------

struct SplitResult {
  PaneId pane = 0;
  SplitId split = 0;
};

// Cuts the pane's node (the root without a pane) in two at ratio 0.5: the old node first and
// the new pane second, or the other way round when `inverse`. The state is stored under the
// new id (its `id` field is left to the caller). None when the pane is not in the tree or the
// ids are exhausted; the state is then dropped.
std::optional<SplitResult> split_node(PaneGridState& grid, GridAxis axis,
                                      std::optional<PaneId> pane, PaneState state, bool inverse);
std::optional<SplitResult> split(PaneGridState& grid, GridAxis axis, PaneId pane, PaneState state);
// The new pane goes next to the whole column that holds the pane.
std::optional<PaneId> split_major(PaneGridState& grid, PaneId pane, GridAxis axis, PaneState state);
// A new empty pane below the pane, which keeps `ratio` of the height; it joins the pane's link.
std::optional<PaneId> split_below_linked(PaneGridState& grid, PaneId pane, float ratio);
// Removes the pane; its record and the first pane of its sibling. None for the last pane.
std::optional<std::pair<PaneState, PaneId>> close(PaneGridState& grid, PaneId pane);
void swap(PaneGridState& grid, PaneId x, PaneId y);
void relabel(PaneGridState& grid, PaneId from, PaneId to);

enum class DropEdge : std::uint8_t { Top, Left, Right, Bottom };
// Where a dragged pane is dropped: a grid edge (no pane), or a pane's centre or edge.
struct GridDropTarget {
  std::optional<PaneId> pane;
  bool center = false;  // with a pane: its centre
  DropEdge edge = DropEdge::Left;
  friend bool operator==(const GridDropTarget&, const GridDropTarget&) = default;
};
// Moves the pane; it keeps its id and record. False (nothing changes) when the move cannot
// complete: a grid of one pane, the pane or the target missing, a drop on itself.
bool drop_pane(PaneGridState& grid, PaneId pane, const GridDropTarget& target);
bool resize(PaneGridState& grid, SplitId split, float ratio);

// The pinned screener with the lowest pane id and its share clamped to 0.05..0.95.
std::optional<std::pair<PaneId, float>> pinned_screener(const PaneGridState& grid);
void record_pinned_width(PaneGridState& grid);
void restore_pinned_width(PaneGridState& grid);
// Equal column widths (a pinned screener keeps its share); clears `layout_customized`.
void equalize_widths(PaneGridState& grid, bool& layout_customized);
// Equal widths among neighbouring order-book columns.
void rebalance_layer(PaneGridState& grid);

// ---- Stored form ------------------------------------------------------------------------

// A grid built from a stored tree: panes numbered 0, 1, ... in leaf order, splits after them
// from the same counter; each record's `id` is its key.
PaneGridState grid_from_stored(const core::storage::layout::tree::Configuration& root);
// The stored tree of a grid.
core::storage::layout::tree::Configuration grid_to_stored(const PaneGridState& grid);

// Checks the invariants; the text of the first broken one, or none (tests and debug checks).
std::optional<std::string> grid_invariant_error(const PaneGridState& grid);

}  // namespace vantrell::gui::app
