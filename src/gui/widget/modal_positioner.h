#pragma once
// Where a dialog sits inside the area given to it: centred, shifted by the caller's offset,
// and never pushed past the area's edges. Light header: no ImGui.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "src/gui/geometry/pane_grid.h"

namespace vantrell::gui::widget {

struct ModalSize {
  float width = 0;
  float height = 0;
  friend bool operator==(const ModalSize&, const ModalSize&) = default;
};

// The dialog's top-left corner inside an area of size `area` for a dialog of size `dialog`:
// per axis, with the slack F = max(area - dialog, 0), min(F, max(0, offset + F / 2)). A dialog
// larger than the area sits at 0 on that axis.
geometry::Point modal_position(ModalSize area, ModalSize dialog, geometry::Point offset);

}  // namespace vantrell::gui::widget

namespace vantrell::gui::widget {

// The movable dialogs, as the drag and resize messages name them.
enum class ModalId : std::uint8_t {
  Notifications,
  FinRes,
  Connections,
  Settings,
  Markets,
  OrderBookSettings,
  WatchlistFilter,
  ScreenerFilter,
};

// A resizable dialog's size from its stored size: per axis the larger of the stored value and
// the minimum (a stored value that is not a number gives the minimum); the default when
// nothing is stored. FinRes and Connections keep their sizes elsewhere: 920 x 560 and 320 x 500
// here.
ModalSize modal_size(ModalId id, const std::optional<std::pair<float, float>>& stored);
ModalSize modal_default_size(ModalId id);
ModalSize modal_minimum_size(ModalId id);

// A stored offset clamped so that the dialog stays at least 10 from the window's edges; a
// window smaller than the dialog pins it to the centre on that axis.
geometry::Point clamp_modal_offset(ModalSize window, ModalSize dialog, geometry::Point stored);

// The edges a resize handle moves: left, right, top, bottom (a corner moves two).
struct ResizeEdges {
  bool left = false;
  bool right = false;
  bool top = false;
  bool bottom = false;
  friend bool operator==(const ResizeEdges&, const ResizeEdges&) = default;
};

enum class ResizeCursor : std::uint8_t { DiagonalNwSe, DiagonalNeSw, Vertical, Horizontal };

struct ResizeHandle {
  geometry::Rect rect;
  ResizeEdges edges;
  ResizeCursor cursor = ResizeCursor::Horizontal;
};

inline constexpr float kResizeHandleThickness = 7.0f;

// The eight handles over the outer `thickness` of a card: the top row (corner, edge, corner),
// the left and right edges, the bottom row.
std::array<ResizeHandle, 8> resize_handles(const geometry::Rect& card,
                                           float thickness = kResizeHandleThickness);

}  // namespace vantrell::gui::widget
