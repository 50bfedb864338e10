#pragma once
// Drawing one pane of the pane grid: its background quad, the body, and the title bar with
// its title and (while the cursor is over the pane) its full or compact controls, following
// the title bar's plan. The parts draw themselves through callbacks. Light header: no ImGui.
#include <functional>
#include <optional>

#include "src/gui/geometry/pane_grid.h"
#include "src/gui/widget/callbacks.h"

namespace vantrell::gui::panes {

using DrawPart = std::function<void(geometry::Rect)>;

struct PaneChrome {
  geometry::Rect pane;  // screen coordinates
  geometry::Rect body;
  widget::BoxStyle style;
  std::optional<geometry::TitleBarLayout> title_bar;  // screen coordinates
  widget::BoxStyle title_bar_style;
  DrawPart draw_body;
  DrawPart draw_title;
  DrawPart draw_full_controls;
  DrawPart draw_compact_controls;
};

// `cursor` is none while the cursor is outside the window.
void draw_pane_chrome(const PaneChrome& chrome, std::optional<geometry::Point> cursor, float scale);

}  // namespace vantrell::gui::panes
