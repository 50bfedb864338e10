#include "src/gui/widget/hover_highlight.h"

#include <imgui.h>

#include <cmath>

namespace vantrell::gui::widget {

bool hover_highlight_shown(const geometry::Rect& bounds, std::optional<geometry::Point> pointer) {
  return pointer && bounds.contains(*pointer);
}

void draw_hover_highlight(const geometry::Rect& bounds, const storage::theme::Color& colour,
                          float scale, bool pointer_available) {
  std::optional<geometry::Point> pointer;
  if (pointer_available && ImGui::IsMousePosValid()) {
    const ImVec2 m = ImGui::GetIO().MousePos;
    pointer = geometry::Point{m.x, m.y};
  }
  if (!hover_highlight_shown(bounds, pointer)) return;
  // Edges snapped to pixels.
  const ImVec2 min(std::round(bounds.x), std::round(bounds.y));
  const ImVec2 max(std::round(bounds.x + bounds.width), std::round(bounds.y + bounds.height));
  ImGui::GetWindowDrawList()->AddRectFilled(
      min, max, ImGui::ColorConvertFloat4ToU32(ImVec4(colour.r, colour.g, colour.b, colour.a)),
      kHoverHighlightRadius * scale);
}

}  // namespace vantrell::gui::widget
