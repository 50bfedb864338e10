// Drawing of the pane bodies with ImGui: the frame, the shared states, the dispatch to the
// kinds' views through the pane-kind table, the link-group picker, the market badge and the
// input row of the trading panes.
#include "src/gui/panes/draw.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <string>

#include "src/gui/panes/content.h"
#include "src/gui/panes/kind_table.h"
#include "src/gui/panes/view_kit.h"
#include "src/gui/widget/text_width.h"
#include "src/gui/widget/tooltip.h"

namespace vantrell::gui::panes {

namespace {

// The magnifier of the not-found state (50 by 51).
void draw_magnifier(ImDrawList* draw, ImVec2 center, float scale, ImU32 color) {
  const float w = 50 * scale, h = 51 * scale;
  const ImVec2 o(center.x - w * 0.5f, center.y - h * 0.5f);
  const float r = 17 * scale;
  const ImVec2 c(o.x + 20 * scale, o.y + 20 * scale);
  draw->AddCircle(c, r, color, 48, 4 * scale);
  draw->AddLine(ImVec2(c.x + r * 0.72f, c.y + r * 0.72f),
                ImVec2(o.x + w - 2 * scale, o.y + h - 2 * scale), color, 6 * scale);
}

void draw_content(const BodyView& view) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  DrawContext& ctx = view.ctx;
  const auto& t = ctx.theme;
  const Box area = to_box(view.area);
  const PaneKind kind = kind_of(view.pane.content);
  switch (content_state(view.pane.content)) {
    case ContentState::Chooser:
    case ContentState::Body:
      pane_kind_row(kind).draw_body(view);
      return;
    case ContentState::Loading:
      centered_text(draw, ctx, area, kLoadingText, t.palette.text_muted);
      return;
    case ContentState::NotFound:
      draw_magnifier(draw, area.center(), ctx.scale, col(t[StyleKey::PaneNotFoundState]));
      return;
    case ContentState::NotOnSpot:
      centered_text(draw, ctx, area, not_on_spot_text(kind, ctx.language), t.palette.text_muted);
      return;
    case ContentState::SpreadLoading:
      centered_text(draw, ctx, area, kSpreadLoadingText, t.palette.text_muted);
      return;
  }
}

void draw_link_picker(const PaneRecord& pane, const PaneList& all_panes, const LinksSettings& links,
                      const Box& body, DrawContext& ctx, std::vector<PaneMessage>& out) {
  const float s = ctx.scale;
  const auto& t = ctx.theme;
  const LinkPicker picker = link_picker(pane, all_panes, links);
  widget::ScopedFont base_font(ctx.fonts, widget::FontKey{});
  const float row_h = std::ceil(ImGui::GetTextLineHeight() * 1.3f);
  float instrument_w = 0;
  {
    widget::ScopedFont small(ctx.fonts, widget::FontKey{.size = kLinkInstrumentSize});
    for (const LinkEntry& e : picker.entries) {
      if (e.instrument_text && !e.instrument_text->empty()) {
        instrument_w = std::max(instrument_w, ImGui::CalcTextSize(e.instrument_text->c_str()).x);
      }
    }
  }
  const float pad = kLinkPickerPadding * s;
  const float label_w = picker.label_width * s;
  const float inner_w = label_w + (instrument_w > 0 ? instrument_w + 5 * s : 0);
  const float box_w = std::min(inner_w + pad * 2 + 3 * s, body.width());
  const float box_h = std::min(kLinkPickerHeight * s, body.height());
  const Box box{body.min, ImVec2(body.min.x + box_w, body.min.y + box_h)};

  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddRectFilled(box.min, box.max, col(t[StyleKey::PaneBackground]), 5 * s);
  draw->AddRect(box.min, box.max, col(t.palette.border), 5 * s, 0, std::max(1.0f, s));

  ImGui::SetCursorScreenPos(box.min);
  ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, 3 * s);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(pad, pad));
  ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
  ImGui::BeginChild("link-picker", ImVec2(box_w, box_h), false,
                    ImGuiWindowFlags_AlwaysUseWindowPadding);
  ImDrawList* list = ImGui::GetWindowDrawList();
  for (std::size_t i = 0; i < picker.entries.size(); ++i) {
    const LinkEntry& e = picker.entries[i];
    const ImVec2 min = ImGui::GetCursorScreenPos();
    ImGui::PushID(static_cast<int>(i));
    if (ImGui::InvisibleButton("entry", ImVec2(inner_w, row_h))) {
      out.push_back(pane_message::SetLink{e.link});
    }
    const bool hovered = ImGui::IsItemHovered();
    ImGui::PopID();
    const ImVec2 max(min.x + inner_w, min.y + row_h);
    if (hovered) list->AddRectFilled(min, max, col(t.palette.surface_hover), 3 * s);
    const ImVec2 ls = ImGui::CalcTextSize(e.label.c_str());
    list->AddText(ImVec2(min.x, min.y + (row_h - ls.y) * 0.5f), col(t.palette.text_secondary),
                  e.label.c_str());
    if (e.instrument_text && !e.instrument_text->empty()) {
      widget::ScopedFont small(ctx.fonts, widget::FontKey{.size = kLinkInstrumentSize});
      const ImVec2 is = ImGui::CalcTextSize(e.instrument_text->c_str());
      list->AddText(ImVec2(min.x + label_w, min.y + (row_h - is.y) * 0.5f),
                    col(t.palette.text_muted), e.instrument_text->c_str());
    }
    if (i + 1 < picker.entries.size())
      ImGui::Dummy(ImVec2(0, kLinkPickerSpacing * s - ImGui::GetStyle().ItemSpacing.y));
  }
  ImGui::EndChild();
  ImGui::PopStyleColor();
  ImGui::PopStyleVar(2);

  // A press in the body outside the box closes the picker.
  const ImVec2 mouse = ImGui::GetIO().MousePos;
  if (ImGui::IsMouseClicked(ImGuiMouseButton_Left) && body.contains(mouse) &&
      !box.contains(mouse)) {
    out.push_back(pane_message::LinkSelection{false});
  }
}

}  // namespace

void draw_pane_body(std::uint64_t pane_id, const PaneRecord& pane, const PaneList& all_panes,
                    const LinksSettings& links, geometry::Rect area, DrawContext& ctx,
                    std::vector<PaneMessage>& out) {
  if (area.width <= 0 || area.height <= 0) return;
  const Box body = to_box(area);
  ImGui::PushID(static_cast<int>(pane_id & 0x7FFFFFFF));
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const widget::BoxStyle frame = pane_frame_style(pane, ctx.theme);
  const float radius = frame.border.radius * ctx.scale;
  if (frame.background) draw->AddRectFilled(body.min, body.max, col(*frame.background), radius);

  draw->PushClipRect(body.min, body.max, true);
  draw_content(BodyView{.pane = pane,
                        .all_panes = all_panes,
                        .area = area,
                        .ctx = ctx,
                        .interactive = !pane.link_picker_open,
                        .out = out});
  if (pane.link_picker_open) draw_link_picker(pane, all_panes, links, body, ctx, out);
  draw->PopClipRect();

  if (frame.border.width > 0) {
    draw->AddRect(body.min, body.max, col(frame.border.color), radius, 0,
                  frame.border.width * ctx.scale);
  }

  // Pointer entry and exit.
  const bool hovered = ImGui::IsMouseHoveringRect(body.min, body.max, false) &&
                       ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows);
  bool& was = ctx.memory.state<bool>(ImGui::GetID("pane-hover"));
  if (hovered != was) {
    was = hovered;
    out.push_back(pane_message::Focus{hovered});
  }
  ImGui::PopID();
}

bool draw_market_badge(std::string_view label, DrawContext& ctx) {
  const MarketBadge badge = market_badge(label, ctx.theme);
  const float s = ctx.scale;
  const ImVec2 min = ImGui::GetCursorScreenPos();
  const ImVec2 size(16 * s, 16 * s);
  ImGui::PushID(label.data(), label.data() + label.size());
  const bool pressed = ImGui::InvisibleButton("badge", size);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 max(min.x + size.x, min.y + size.y);
  draw->AddRectFilled(min, max, col(ctx.theme.palette.border), 4 * s);
  {
    widget::ScopedFont font(ctx.fonts, widget::FontKey{.size = 11});
    const ImVec2 ts = ImGui::CalcTextSize(badge.letter.c_str());
    draw->AddText(ImVec2(std::floor(min.x + (size.x - ts.x) * 0.5f),
                         std::floor(min.y + (size.y - ts.y) * 0.5f)),
                  col(badge.color), badge.letter.c_str());
  }
  if (badge.tooltip) widget::delayed_tooltip(ctx.memory, *badge.tooltip);
  ImGui::PopID();
  return pressed;
}

void install_toolkit_text_layout(widget::FontProvider& fonts) {
  widget::set_text_layout([&fonts](std::string_view text, const widget::TextFont& font, float size,
                                   float line_height) {
    widget::FontKey key{.weight = font.weight, .size = size};
    if (const auto* family = std::get_if<std::string>(&font.family)) key.family = *family;
    const widget::FontHandle handle = fonts.font(key);
    const float scale = std::max(fonts.ui_scale(), 0.01f);
    float width = 0;
    if (handle) {
      auto* f = static_cast<ImFont*>(handle.font);
      width =
          f->CalcTextSizeA(f->FontSize, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x /
          scale;
    } else {
      width = 0.6f * size * static_cast<float>(text.size());
    }
    return widget::TextSize{width, size * line_height};
  });
}

}  // namespace vantrell::gui::panes

namespace vantrell::gui::panes {

namespace {

constexpr std::size_t kInputCapacity = 128;

struct InputBuffer {
  std::array<char, kInputCapacity> text{};
  std::string shown;  // the value the buffer was filled from
};

// One text input; returns its new text after an edit.
std::optional<std::string> input(const char* id, const std::string& value, float width,
                                 bool editable, bool invalid, DrawContext& ctx,
                                 bool& middle_pressed) {
  const auto& t = ctx.theme;
  InputBuffer& buffer = ctx.memory.state<InputBuffer>(ImGui::GetID(id));
  if (buffer.shown != value) {
    buffer.shown = value;
    const std::size_t n = std::min(value.size(), kInputCapacity - 1);
    std::copy_n(value.data(), n, buffer.text.data());
    buffer.text[n] = '\0';
  }
  const float s = ctx.scale;
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(5 * s, 5 * s));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, std::max(1.0f, s));
  ImGui::PushStyleColor(
      ImGuiCol_FrameBg,
      ImVec4(t[StyleKey::TextInputBackground].r, t[StyleKey::TextInputBackground].g,
             t[StyleKey::TextInputBackground].b, t[StyleKey::TextInputBackground].a));
  const Color& border = invalid ? t[StyleKey::TextInputError] : t[StyleKey::TextInputBorder];
  ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(border.r, border.g, border.b, border.a));
  const Color& text = t[StyleKey::TextInputText];
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(text.r, text.g, text.b, text.a));
  ImGui::SetNextItemWidth(std::max(width, 1.0f));
  const ImGuiInputTextFlags flags =
      editable ? ImGuiInputTextFlags_None : ImGuiInputTextFlags_ReadOnly;
  const bool changed = ImGui::InputText(id, buffer.text.data(), buffer.text.size(), flags);
  if (editable && ImGui::IsItemHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Middle)) {
    middle_pressed = true;
  }
  ImGui::PopStyleColor(3);
  ImGui::PopStyleVar(2);
  if (!editable || !changed) return std::nullopt;
  buffer.shown = buffer.text.data();
  return buffer.shown;
}

void muted_text(const std::string& text, float width, DrawContext& ctx) {
  const Color& c = ctx.theme.palette.text_muted;
  const ImVec2 at = ImGui::GetCursorScreenPos();
  // As tall as the inputs beside it (their frame padding is 5), so the text sits on their
  // middle.
  const float h = ImGui::GetFontSize() + 2 * 5 * ctx.scale;
  ImGui::Dummy(ImVec2(width, h));
  const ImVec2 ts = ImGui::CalcTextSize(text.c_str());
  ImGui::GetWindowDrawList()->AddText(ImVec2(at.x, at.y + (h - ts.y) * 0.5f), col(c), text.c_str());
}

}  // namespace

InputRowResult draw_input_row(const InputRowView& row, float width, DrawContext& ctx) {
  InputRowResult result;
  const float s = ctx.scale;
  const float spacing = 5 * s;
  ImGui::PushID(row.id.c_str());
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(spacing, spacing));
  float room = width;
  if (row.label) room -= row.label_width * s + spacing;
  if (row.suffix) room -= row.suffix_width * s + spacing;
  if (row.label) {
    muted_text(*row.label, row.label_width * s, ctx);
    ImGui::SameLine();
  }
  if (const auto* one = std::get_if<std::string>(&row.value)) {
    if (auto edited =
            input("##value", *one, room, row.editable, row.invalid, ctx, result.middle_pressed)) {
      result.edited = ValueText{*edited};
    }
  } else {
    const auto& pair = std::get<std::pair<std::string, std::string>>(row.value);
    const float half = (room - spacing) * 0.5f;
    if (auto edited = input("##from", pair.first, half, row.editable, row.invalid, ctx,
                            result.middle_pressed)) {
      result.edited = ValueText{std::pair{*edited, pair.second}};
    }
    ImGui::SameLine();
    if (auto edited = input("##to", pair.second, half, row.editable, row.invalid, ctx,
                            result.middle_pressed)) {
      result.edited = ValueText{std::pair{pair.first, *edited}};
    }
  }
  if (row.suffix) {
    ImGui::SameLine();
    muted_text(*row.suffix, row.suffix_width * s, ctx);
  }
  ImGui::PopStyleVar();
  ImGui::PopID();
  return result;
}

}  // namespace vantrell::gui::panes
