#include "src/gui/widget/captioned_value.h"

#include <algorithm>

namespace vantrell::gui::widget {

using labels::kCaptionedValueSpacing;
using storage::theme::StyleKey;

CaptionedValueStyle captioned_value_style(const storage::theme::ThemeStyles& theme) {
  CaptionedValueStyle style;
  style.normal = ValueStyle{.text = theme.palette.text_primary,
                            .background = std::nullopt,
                            .hover_background = theme.palette.surface_hover};
  style.highlighted = ValueStyle{.text = theme[StyleKey::TabsActiveText],
                                 .background = theme[StyleKey::TabsActiveBackground],
                                 .hover_background = theme[StyleKey::TabsActiveHoverBackground]};
  style.caption = theme.palette.text_secondary;
  return style;
}

CaptionedValueLayout layout_captioned_value(std::optional<TextSize> above, TextSize first,
                                            std::optional<TextSize> second,
                                            std::optional<TextSize> below) {
  CaptionedValueLayout l;
  float y = 0;
  float width = 0;
  if (above) {
    l.above_y = y;
    y += above->height + kCaptionedValueSpacing;
    width = std::max(width, above->width);
  }
  l.value_y = y;
  float value_width = first.width;
  float value_height = first.height;
  if (second) {
    l.second_x = first.width + kCaptionedValueSpacing;
    value_width = l.second_x + second->width;
    value_height = std::max(value_height, second->height);
  }
  width = std::max(width, value_width);
  y += value_height;
  if (below) {
    y += kCaptionedValueSpacing;
    l.below_y = y;
    y += below->height;
    width = std::max(width, below->width);
  }
  l.width = width;
  l.height = y;
  return l;
}

}  // namespace vantrell::gui::widget

// Drawing with ImGui.
#include <imgui.h>

namespace vantrell::gui::widget {

namespace {

ImU32 col(const Color& c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

constexpr float kValueRadius = 3.0f;

// A text's size in logical units at `size` with the caption line height.
TextSize measured(FontProvider& fonts, std::string_view text, float size, float scale) {
  ScopedFont font(fonts, FontKey{.size = size});
  const ImVec2 ts = ImGui::CalcTextSize(text.data(), text.data() + text.size());
  return TextSize{ts.x / scale, size * labels::kCaptionLineHeight};
}

}  // namespace

std::optional<std::size_t> draw_captioned_value_parts(const CaptionedValueParts& parts,
                                                      const CaptionedValueStyle& style,
                                                      FontProvider& fonts, float scale) {
  std::optional<TextSize> above, second, below;
  if (parts.above) above = measured(fonts, parts.above->text, parts.above->size, scale);
  if (parts.below) below = measured(fonts, parts.below->text, parts.below->size, scale);
  const TextSize first = measured(fonts, parts.values[0], style.value_size, scale);
  if (parts.value_count > 1) second = measured(fonts, parts.values[1], style.value_size, scale);
  const CaptionedValueLayout l = layout_captioned_value(above, first, second, below);

  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  const auto caption = [&](const labels::Caption& c, float y, float height) {
    ScopedFont font(fonts, FontKey{.size = c.size});
    const float text_h = ImGui::GetFontSize();
    draw->AddText(ImVec2(origin.x, origin.y + (y + 0) * scale + (height * scale - text_h) * 0.5f),
                  col(style.caption), c.text.data(), c.text.data() + c.text.size());
  };
  if (parts.above) caption(*parts.above, *l.above_y, above->height);
  if (parts.below) caption(*parts.below, *l.below_y, below->height);

  const ValueStyle& look = parts.highlighted ? style.highlighted : style.normal;
  std::optional<std::size_t> pressed;
  ScopedFont font(fonts, FontKey{.size = style.value_size});
  for (std::size_t i = 0; i < parts.value_count; ++i) {
    const TextSize size = i == 0 ? first : *second;
    const float x = i == 0 ? 0.0f : l.second_x;
    const ImVec2 min(origin.x + x * scale, origin.y + l.value_y * scale);
    const ImVec2 max(min.x + std::max(size.width, 1.0f) * scale,
                     min.y + std::max(size.height, 1.0f) * scale);
    bool hovered = false;
    if (parts.enabled) {
      ImGui::SetCursorScreenPos(min);
      ImGui::PushID(static_cast<int>(i));
      if (ImGui::InvisibleButton("captioned-value", ImVec2(max.x - min.x, max.y - min.y))) {
        pressed = i;
      }
      hovered = ImGui::IsItemHovered();
      ImGui::PopID();
    }
    const std::optional<Color> box = hovered ? look.hover_background : look.background;
    if (box) draw->AddRectFilled(min, max, col(*box), kValueRadius * scale);
    const std::string_view text = parts.values[i];
    draw->AddText(ImVec2(min.x, min.y + (max.y - min.y - ImGui::GetFontSize()) * 0.5f),
                  col(look.text), text.data(), text.data() + text.size());
  }
  ImGui::SetCursorScreenPos(origin);
  ImGui::Dummy(ImVec2(std::max(l.width, 1.0f) * scale, std::max(l.height, 1.0f) * scale));
  return pressed;
}

}  // namespace vantrell::gui::widget
