#include "src/gui/panes/chrome.h"

#include <imgui.h>

namespace vantrell::gui::panes {

namespace {

ImU32 col(const storage::theme::Color& c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

void quad(ImDrawList* draw, const geometry::Rect& r, const widget::BoxStyle& style, float scale) {
  if (!style.background && style.border.width <= 0) return;
  const ImVec2 min(r.x, r.y), max(r.x + r.width, r.y + r.height);
  const float radius = style.border.radius * scale;
  if (style.background) draw->AddRectFilled(min, max, col(*style.background), radius);
  if (style.border.width > 0) {
    draw->AddRect(min, max, col(style.border.color), radius, 0, style.border.width * scale);
  }
}

void call(const DrawPart& part, const std::optional<geometry::Rect>& at) {
  if (part && at) part(*at);
}

}  // namespace

void draw_pane_chrome(const PaneChrome& c, std::optional<geometry::Point> cursor, float scale) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  quad(draw, c.pane, c.style, scale);
  if (!c.title_bar) {
    call(c.draw_body, c.pane);
    return;
  }
  call(c.draw_body, c.body);
  const geometry::TitleBarLayout& bar = *c.title_bar;
  const bool pushed_text = c.title_bar_style.text.has_value();
  if (pushed_text) {
    const auto& t = *c.title_bar_style.text;
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(t.r, t.g, t.b, t.a));
  }
  quad(draw, bar.bounds, c.title_bar_style, scale);
  const bool over_pane = cursor && c.pane.contains(*cursor);
  const geometry::TitleBarPlan plan = geometry::title_bar_draw_plan(bar, over_pane);
  if (plan.title) call(c.draw_title, bar.title);
  switch (plan.controls) {
    case geometry::Controls::None:
      break;
    case geometry::Controls::Full:
      call(c.draw_full_controls, bar.full);
      break;
    case geometry::Controls::Compact:
      call(c.draw_compact_controls, bar.compact);
      break;
  }
  if (pushed_text) ImGui::PopStyleColor();
}

}  // namespace vantrell::gui::panes
