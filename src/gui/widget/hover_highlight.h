#pragma once
// The hover highlight: a rounded rectangle in a given colour (with its opacity) painted over
// an element while the pointer is over it. It changes nothing but the drawing. Light header:
// no ImGui.
#include <optional>

#include "src/gui/geometry/pane_grid.h"
#include "src/storage/theme/color.h"

namespace vantrell::gui::widget {

inline constexpr float kHoverHighlightRadius = 3.0f;

// Whether the highlight shows: the pointer is known and inside the bounds (left and top
// edges inside, right and bottom edges outside).
bool hover_highlight_shown(const geometry::Rect& bounds, std::optional<geometry::Point> pointer);

// Paints the highlight over what the current window has drawn in `bounds` (screen
// coordinates) when the mouse is over it; `pointer_available` is false while the pointer is
// outside the window or levitating during a drag.
void draw_hover_highlight(const geometry::Rect& bounds, const storage::theme::Color& colour,
                          float scale, bool pointer_available = true);

}  // namespace vantrell::gui::widget
