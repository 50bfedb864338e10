#include "src/gui/panes/kinds/empty.h"

#include <algorithm>
#include <cmath>

#include "src/gui/panes/kind_table.h"
#include "src/gui/panes/view_kit.h"

namespace vantrell::gui::panes {

namespace {

// The 24 by 24 line figures of the pane kinds, drawn at `size` around `center`.
void draw_icon(ImDrawList* draw, DrawContext& ctx, PaneIcon icon, ImVec2 center, float size,
               ImU32 color) {
  const float k = size / 24.0f;
  const ImVec2 o(center.x - size * 0.5f, center.y - size * 0.5f);
  const auto at = [&](float x, float y) { return ImVec2(o.x + x * k, o.y + y * k); };
  const float stroke = std::max(1.0f, 2.0f * k);
  switch (icon) {
    case PaneIcon::Strokes: {
      const float lengths[] = {8, 14, 18, 14, 8};
      for (int i = 0; i < 5; ++i) {
        const float y = 4.0f + 4.0f * static_cast<float>(i);
        draw->AddLine(at(3, y), at(3 + lengths[i], y), color, stroke);
      }
      break;
    }
    case PaneIcon::SixStrokes:
      for (int i = 0; i < 6; ++i) {
        const float y = 3.5f + 3.4f * static_cast<float>(i);
        draw->AddLine(at(4, y), at(20, y), color, stroke);
      }
      break;
    case PaneIcon::Axes: {
      draw->AddLine(at(3, 3), at(3, 21), color, stroke);
      draw->AddLine(at(3, 21), at(21, 21), color, stroke);
      const ImVec2 line[] = {at(6, 17), at(10, 12), at(14, 15), at(20, 6)};
      draw->AddPolyline(line, 4, color, ImDrawFlags_None, stroke);
      break;
    }
    case PaneIcon::Star: {
      ImVec2 outer[5], inner[5];
      for (int i = 0; i < 5; ++i) {
        const float a = -kPi / 2 + static_cast<float>(i) * 2 * kPi / 5;
        const float b = a + kPi / 5;
        outer[i] = at(12 + 10 * std::cos(a), 12.5f + 10 * std::sin(a));
        inner[i] = at(12 + 4.2f * std::cos(b), 12.5f + 4.2f * std::sin(b));
      }
      draw->AddConvexPolyFilled(inner, 5, color);
      for (int i = 0; i < 5; ++i) {
        draw->AddTriangleFilled(outer[i], inner[i], inner[(i + 4) % 5], color);
      }
      break;
    }
    case PaneIcon::Triangle:
      draw->AddTriangleFilled(at(7, 4), at(7, 20), at(20, 12), color);
      break;
    case PaneIcon::Gauge:
      draw->AddCircle(at(12, 12), 9 * k, color, 32, stroke);
      draw->AddLine(at(12, 1), at(12, 5), color, stroke);
      draw->AddLine(at(12, 19), at(12, 23), color, stroke);
      draw->AddLine(at(1, 12), at(5, 12), color, stroke);
      draw->AddLine(at(19, 12), at(23, 12), color, stroke);
      draw->AddCircleFilled(at(12, 12), 2 * k, color);
      break;
    case PaneIcon::Dollar: {
      widget::ScopedFont font(ctx.fonts, widget::FontKey{.weight = widget::FontWeight::Bold,
                                                         .size = size * 0.85f / ctx.scale});
      const ImVec2 ts = ImGui::CalcTextSize("$");
      draw->AddText(ImVec2(center.x - ts.x * 0.5f, center.y - ts.y * 0.5f), color, "$");
      break;
    }
  }
}

}  // namespace

std::vector<std::vector<PaneKind>> chooser_rows() {
  std::vector<const PaneKindRow*> offered;
  for (const PaneKindRow& row : pane_kind_rows()) {
    if (row.chooser_place > 0) offered.push_back(&row);
  }
  std::sort(offered.begin(), offered.end(), [](const PaneKindRow* a, const PaneKindRow* b) {
    return a->chooser_place < b->chooser_place;
  });
  std::vector<std::vector<PaneKind>> rows;
  for (std::size_t i = 0; i < offered.size(); i += 2) {
    std::vector<PaneKind> row{offered[i]->kind};
    if (i + 1 < offered.size()) row.push_back(offered[i + 1]->kind);
    rows.push_back(std::move(row));
  }
  return rows;
}

ContentState empty_state(const EmptyContent&) {
  return ContentState::Chooser;
}

void draw_chooser(const EmptyContent&, const BodyView& view) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const Box area = to_box(view.area);
  DrawContext& ctx = view.ctx;
  const bool interactive = view.interactive;
  std::vector<PaneMessage>& out = view.out;
  const float s = ctx.scale;
  const auto& t = ctx.theme;
  const Box inner{
      ImVec2(area.min.x + kChooserOuterPadding * s, area.min.y + kChooserOuterPadding * s),
      ImVec2(area.max.x - kChooserOuterPadding * s, area.max.y - kChooserOuterPadding * s)};
  if (inner.width() <= 0 || inner.height() <= 0) return;
  const auto rows = chooser_rows();
  const float spacing = kChooserSpacing * s;
  const float column_width = std::min(inner.width(), kChooserMaxWidth * s);
  const float button_h = kChooserButtonHeight * s;
  const float total_h =
      static_cast<float>(rows.size()) * button_h + static_cast<float>(rows.size() - 1) * spacing;
  // The buttons scroll when they do not fit the pane (a small pane, a large interface scale).
  const bool fits = total_h <= inner.height();
  ImGui::SetCursorScreenPos(inner.min);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, 4 * s);
  ImGui::BeginChild("##chooser", ImVec2(inner.width(), inner.height()), false,
                    ImGuiWindowFlags_NoBackground |
                        (fits ? ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse
                              : ImGuiWindowFlags_None));
  draw = ImGui::GetWindowDrawList();
  const ImVec2 origin = ImGui::GetCursorScreenPos();  // moves with the scroll
  const float x0 = std::floor(origin.x + (inner.width() - column_width) * 0.5f);
  const float y0 = std::floor(origin.y + std::max(0.0f, (inner.height() - total_h) * 0.5f));
  const float button_w = (column_width - spacing) * 0.5f;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t i = 0; i < rows[r].size(); ++i) {
      const PaneKind kind = rows[r][i];
      const ImVec2 min(x0 + static_cast<float>(i) * (button_w + spacing),
                       y0 + static_cast<float>(r) * (button_h + spacing));
      const ImVec2 max(min.x + button_w, min.y + button_h);
      bool hovered = false, held = false;
      if (interactive) {
        ImGui::SetCursorScreenPos(min);
        ImGui::PushID(static_cast<int>(kind));
        if (ImGui::InvisibleButton("kind", ImVec2(button_w, button_h))) {
          out.push_back(pane_message::Content{content_message::TypeSelection{kind}});
        }
        hovered = ImGui::IsItemHovered();
        held = ImGui::IsItemActive();
        ImGui::PopID();
      }
      const Color& bg = held      ? t[StyleKey::ButtonsSecondaryPressedBackground]
                        : hovered ? t[StyleKey::ButtonsSecondaryHoveredBackground]
                                  : t[StyleKey::ButtonsSecondaryBackground];
      const Color& fg =
          hovered ? t[StyleKey::ButtonsSecondaryHoveredText] : t[StyleKey::ButtonsSecondaryText];
      draw->AddRectFilled(min, max, col(bg), 4 * s);
      draw->AddRect(min, max, col(t[StyleKey::ButtonsSecondaryBorder]), 4 * s, 0,
                    std::max(1.0f, s));
      // A centred column: the icon, 10 apart, the title.
      widget::ScopedFont font(ctx.fonts, widget::FontKey{.size = kChooserTitleSize});
      const std::string_view title = pane_kind_title(kind, ctx.language);
      const ImVec2 ts = ImGui::CalcTextSize(title.data(), title.data() + title.size());
      const float icon = kChooserIconSize * s;
      const float block = icon + 10 * s + ts.y;
      const float cx = (min.x + max.x) * 0.5f;
      const float top = (min.y + max.y) * 0.5f - block * 0.5f;
      draw_icon(draw, ctx, pane_kind_icon(kind), ImVec2(cx, top + icon * 0.5f), icon,
                col(t.palette.text_primary));
      draw->AddText(ImVec2(std::floor(cx - ts.x * 0.5f), std::floor(top + icon + 10 * s)), col(fg),
                    title.data(), title.data() + title.size());
    }
  }
  ImGui::SetCursorScreenPos(ImVec2(origin.x, y0 + total_h));
  ImGui::Dummy(ImVec2(0, 0));
  ImGui::EndChild();
  ImGui::PopStyleVar(2);
}

}  // namespace vantrell::gui::panes
