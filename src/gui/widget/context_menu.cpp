#include "src/gui/widget/context_menu.h"

#include <algorithm>

namespace vantrell::gui::widget {

MenuGeometry layout_menu(const std::vector<std::pair<float, float>>& label_sizes,
                         bool show_checks) {
  MenuGeometry g;
  const float check = show_checks ? kMenuCheckCell + kMenuCheckSpacing : 0.0f;
  g.label_x = kMenuItemPadding + check;
  float content_height = 0;
  for (const auto& [w, h] : label_sizes) {
    g.row_width = std::max(g.row_width, kMenuItemPadding * 2 + check + w);
    const float row_h = kMenuItemPadding * 2 + std::max(h, show_checks ? kMenuCheckMark : 0.0f);
    g.row_heights.push_back(row_h);
    content_height += row_h;
  }
  g.width = g.row_width + kMenuPadding * 2;
  g.height = content_height + kMenuPadding * 2;
  return g;
}

MenuEventOutcome context_menu_overlay_event(ContextMenuState& state, MenuEvent event,
                                            std::optional<geometry::Point> cursor,
                                            const geometry::Rect& menu) {
  if (!state.open) return {};
  switch (event) {
    case MenuEvent::EscapePressed:
    case MenuEvent::WindowResized:
      state.open = false;
      return {.to_menu = false, .captured = true};
    case MenuEvent::LeftPress:
    case MenuEvent::RightPress:
    case MenuEvent::TouchPress:
      if (!cursor || !menu.contains(*cursor)) {
        state.open = false;
        return {.to_menu = false, .captured = false};
      }
      return {.to_menu = true, .captured = true};
    case MenuEvent::LeftRelease:
      state.open = false;
      return {.to_menu = true, .captured = true};
    case MenuEvent::Other:
      break;
  }
  return {.to_menu = true, .captured = false};
}

bool context_menu_widget_event(ContextMenuState& state, MenuEvent event,
                               std::optional<geometry::Point> cursor,
                               const geometry::Rect& bounds) {
  if (event != MenuEvent::RightPress || !cursor || !bounds.contains(*cursor)) return false;
  state.position = *cursor;
  state.open = !state.open;
  return true;
}

geometry::Point context_menu_position(geometry::Point anchor, geometry::Point size,
                                      geometry::Point window) {
  auto axis = [](float a, float s, float b) { return a + s > b ? std::max(a - s, 0.0f) : a; };
  return {axis(anchor.x, size.x, window.x), axis(anchor.y, size.y, window.y)};
}

}  // namespace vantrell::gui::widget

// Drawing with ImGui.
#include <imgui.h>

#include "src/gui/widget/fonts.h"

namespace vantrell::gui::widget {

namespace {

ImU32 menu_col(const storage::theme::Color& c, float alpha = 1.0f) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alpha));
}

// A check mark filling a 12 by 12 box.
void check_mark(ImDrawList* draw, ImVec2 min, float size, ImU32 color) {
  const ImVec2 points[] = {ImVec2(min.x + size * 0.12f, min.y + size * 0.55f),
                           ImVec2(min.x + size * 0.40f, min.y + size * 0.82f),
                           ImVec2(min.x + size * 0.90f, min.y + size * 0.18f)};
  draw->AddPolyline(points, 3, color, ImDrawFlags_None, std::max(1.5f, size * 0.16f));
}

}  // namespace

std::optional<std::size_t> draw_menu(const std::vector<MenuRowView>& rows,
                                     const storage::theme::Color& background,
                                     const storage::theme::Color& hover,
                                     const storage::theme::Color& text, FontProvider& fonts,
                                     float scale) {
  ScopedFont font(fonts, FontKey{});
  const bool checks = std::any_of(rows.begin(), rows.end(),
                                  [](const MenuRowView& r) { return r.check != MenuCheck::None; });
  std::vector<std::pair<float, float>> sizes;
  sizes.reserve(rows.size());
  for (const MenuRowView& r : rows) {
    const ImVec2 ts = ImGui::CalcTextSize(r.label.data(), r.label.data() + r.label.size());
    sizes.emplace_back(ts.x / scale, ImGui::GetFontSize() * kMenuLineHeight / scale);
  }
  const MenuGeometry g = layout_menu(sizes, checks);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  draw->AddRectFilled(origin, ImVec2(origin.x + g.width * scale, origin.y + g.height * scale),
                      menu_col(background), kMenuRadius * scale);
  std::optional<std::size_t> pressed;
  float y = origin.y + kMenuPadding * scale;
  const float x = origin.x + kMenuPadding * scale;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const float h = g.row_heights[i] * scale;
    const ImVec2 min(x, y), max(x + g.row_width * scale, y + h);
    ImGui::SetCursorScreenPos(min);
    ImGui::PushID(static_cast<int>(i));
    if (ImGui::InvisibleButton("item", ImVec2(max.x - min.x, h))) pressed = i;
    const bool hovered = ImGui::IsItemHovered();
    ImGui::PopID();
    const MenuRowView& r = rows[i];
    const float text_h = ImGui::GetFontSize();
    draw->AddText(ImVec2(x + g.label_x * scale, y + (h - text_h) * 0.5f), menu_col(text),
                  r.label.data(), r.label.data() + r.label.size());
    if (r.check == MenuCheck::Checked) {
      const float mark = kMenuCheckMark * scale;
      check_mark(draw,
                 ImVec2(x + (kMenuItemPadding + (kMenuCheckCell - kMenuCheckMark) / 2) * scale,
                        y + (h - mark) * 0.5f),
                 mark, menu_col(text));
    }
    // The hover highlight is drawn over the item.
    if (hovered) draw->AddRectFilled(min, max, menu_col(hover), kMenuHoverRadius * scale);
    y += h;
  }
  ImGui::SetCursorScreenPos(origin);
  ImGui::Dummy(ImVec2(g.width * scale, g.height * scale));
  return pressed;
}

}  // namespace vantrell::gui::widget
