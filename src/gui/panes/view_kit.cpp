#include "src/gui/panes/view_kit.h"

#include <imgui_internal.h>

#include <utility>
#include <vector>

#include <algorithm>
#include <cmath>

#include "src/gui/panes/content.h"

namespace vantrell::gui::panes {

ImU32 col(const Color& c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

ImVec4 v4(const Color& c) {
  return ImVec4(c.r, c.g, c.b, c.a);
}

Box to_box(geometry::Rect r) {
  return Box{ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height)};
}

void centered_text(ImDrawList* draw, DrawContext& ctx, const Box& box, std::string_view text,
                   const Color& color, float size) {
  widget::ScopedFont font(ctx.fonts, widget::FontKey{.size = size});
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  const ImVec2 ts = ImGui::CalcTextSize(begin, end);
  const ImVec2 c = box.center();
  const float room = std::max(1.0f, box.width() - 20 * ctx.scale);
  if (ts.x <= room) {
    draw->AddText(ImVec2(std::floor(c.x - ts.x * 0.5f), std::floor(c.y - ts.y * 0.5f)),
                  col(color), begin, end);
    return;
  }
  // Too wide for the pane: broken at blanks into lines, each centred.
  ImFont* font_face = ImGui::GetFont();
  const float scale = ImGui::GetFontSize() / std::max(font_face->FontSize, 1.0f);
  std::vector<std::pair<const char*, const char*>> lines;
  for (const char* p = begin; p < end;) {
    const char* eol = font_face->CalcWordWrapPositionA(scale, p, end, room);
    if (eol <= p) {
      unsigned int ch = 0;
      eol = p + std::max(1, ImTextCharFromUtf8(&ch, p, end));
    }
    const char* line_end = eol;
    while (line_end > p && (line_end[-1] == ' ' || line_end[-1] == '\n')) --line_end;
    lines.emplace_back(p, line_end);
    p = eol;
    while (p < end && (*p == ' ' || *p == '\n')) ++p;
  }
  const float line_h = ImGui::GetTextLineHeight();
  float y = std::floor(c.y - line_h * static_cast<float>(lines.size()) * 0.5f);
  for (const auto& [a, b] : lines) {
    const float w = ImGui::CalcTextSize(a, b).x;
    draw->AddText(ImVec2(std::floor(c.x - w * 0.5f), y), col(color), a, b);
    y += line_h;
  }
}

void notice(ImDrawList* draw, DrawContext& ctx, const Box& box, std::string_view text) {
  centered_text(draw, ctx, box, text, ctx.theme.palette.text_muted, 12.0f);
}

void horizontal_rule(ImDrawList* draw, const Box& box, const Color& color, float scale) {
  draw->AddRectFilled(box.min, ImVec2(box.max.x, box.min.y + std::max(1.0f, scale)), col(color));
}

void draw_pending_body(const BodyView& view, bool rule) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const auto& t = view.ctx.theme;
  const Box area = to_box(view.area);
  if (rule) horizontal_rule(draw, area, t.palette.border, view.ctx.scale);
  centered_text(draw, view.ctx, area, kLoadingText, t.palette.text_muted);
}

std::optional<float> resize_handle(const char* id, ImVec2 at, float height, float width,
                                   DrawContext& ctx, bool interactive) {
  const float s = ctx.scale;
  ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + 5 * s, at.y + height),
                                            col(ctx.theme.palette.border));
  if (!interactive) return std::nullopt;
  ImGui::SetCursorScreenPos(at);
  const ImGuiID handle = ImGui::GetID(id);
  ImGui::InvisibleButton(id, ImVec2(5 * s, std::max(height, 1.0f)));
  if (ImGui::IsItemHovered() || ImGui::IsItemActive()) {
    ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);
  }
  float& start = ctx.memory.state<float>(handle);
  if (ImGui::IsItemActivated()) start = width;
  if (!ImGui::IsItemActive()) return std::nullopt;
  const float travel = ImGui::GetMouseDragDelta(ImGuiMouseButton_Left, 0.0f).x / s;
  const float next = std::clamp(start + travel, kMinColumnWidth, kMaxColumnWidth);
  if (next == width) return std::nullopt;
  return next;
}

namespace {
// Right-aligned numbers keep off the next column and its resize handle.
float right_cell_inset() {
  return std::round(ImGui::GetFontSize() * 0.45f);
}
}  // namespace

bool header_cell(ImDrawList* draw, const std::string& title, ImVec2 min, ImVec2 size, bool right,
                 bool sortable, DrawContext& ctx, bool interactive) {
  bool clicked = false, hovered = false;
  if (sortable && interactive) {
    ImGui::SetCursorScreenPos(min);
    clicked = ImGui::InvisibleButton("title", ImVec2(std::max(size.x, 1.0f), size.y));
    hovered = ImGui::IsItemHovered();
  }
  const ImVec2 max(min.x + size.x, min.y + size.y);
  if (hovered) draw->AddRectFilled(min, max, col(ctx.theme.palette.surface_hover));
  const ImVec2 ts = ImGui::CalcTextSize(title.c_str());
  const float x = right ? max.x - right_cell_inset() - ts.x : min.x;
  draw->PushClipRect(min, max, true);
  draw->AddText(ImVec2(x, min.y + (size.y - ts.y) * 0.5f), col(ctx.theme.palette.text_muted),
                title.c_str());
  draw->PopClipRect();
  return clicked;
}

void cell_text(ImDrawList* draw, std::string_view text, float x, float width, float row_y,
               float row_h, bool right, const Color& color) {
  if (text.empty()) return;
  const char* b = text.data();
  const char* e = b + text.size();
  const ImVec2 ts = ImGui::CalcTextSize(b, e);
  const float tx = right ? x + width - right_cell_inset() - ts.x : x;
  draw->PushClipRect(ImVec2(x, row_y), ImVec2(x + width, row_y + row_h), true);
  draw->AddText(ImVec2(tx, row_y + (row_h - ts.y) * 0.5f), col(color), b, e);
  draw->PopClipRect();
}

bool styled_button(const char* label, bool primary, bool enabled, DrawContext& ctx) {
  const auto& t = ctx.theme;
  const StyleKey bg =
      primary ? StyleKey::ButtonsPrimaryBackground : StyleKey::ButtonsDangerBackground;
  const StyleKey hover = primary ? StyleKey::ButtonsPrimaryHoveredBackground
                                 : StyleKey::ButtonsDangerHoveredBackground;
  const StyleKey pressed = primary ? StyleKey::ButtonsPrimaryPressedBackground
                                   : StyleKey::ButtonsDangerPressedBackground;
  const StyleKey text =
      enabled
          ? (primary ? StyleKey::ButtonsPrimaryText : StyleKey::ButtonsDangerText)
          : (primary ? StyleKey::ButtonsPrimaryDisabledText : StyleKey::ButtonsDangerDisabledText);
  const StyleKey disabled_bg = primary ? StyleKey::ButtonsPrimaryDisabledBackground
                                       : StyleKey::ButtonsDangerDisabledBackground;
  ImGui::PushStyleColor(ImGuiCol_Button, v4(t[enabled ? bg : disabled_bg]));
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, v4(t[enabled ? hover : disabled_bg]));
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, v4(t[enabled ? pressed : disabled_bg]));
  ImGui::PushStyleColor(ImGuiCol_Text, v4(t[text]));
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10 * ctx.scale, 5 * ctx.scale));
  const bool clicked = ImGui::Button(label) && enabled;
  ImGui::PopStyleVar();
  ImGui::PopStyleColor(4);
  return clicked;
}

}  // namespace vantrell::gui::panes
