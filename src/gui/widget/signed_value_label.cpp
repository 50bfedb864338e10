#include "src/gui/widget/signed_value_label.h"

#include <imgui.h>

#include <string>

namespace vantrell::gui::widget {

using core::format::SignedValueLabel;
using core::format::ValueTone;
using storage::theme::StyleKey;

storage::theme::Color signed_value_color(const storage::theme::ThemeStyles& theme, ValueTone tone) {
  switch (tone) {
    case ValueTone::Positive:
      return theme[StyleKey::PaneTablesPositive];
    case ValueTone::Negative:
      return theme[StyleKey::PaneTablesNegative];
    case ValueTone::Zero:
      break;
  }
  return theme[StyleKey::PaneTablesNeutral];
}

SignedValueLabelView signed_value_label_view(const storage::theme::ThemeStyles& theme,
                                             const Decimal& value) {
  SignedValueLabel label = core::format::signed_value_label(value);
  SignedValueLabelView view;
  view.color = signed_value_color(theme, label.tone);
  view.text = std::move(label.text);
  view.font =
      FontKey{.family = std::string(SignedValueLabel::kFont), .size = SignedValueLabel::kTextSize};
  view.line_height = SignedValueLabel::kTextSize * SignedValueLabel::kLineHeight;
  return view;
}

void draw_signed_value_label(const SignedValueLabelView& label, FontProvider& fonts, float scale) {
  ScopedFont font(fonts, label.font);
  const ImVec2 at = ImGui::GetCursorScreenPos();
  const ImVec2 size = ImGui::CalcTextSize(label.text.data(), label.text.data() + label.text.size());
  const float line = label.line_height * scale;
  const ImU32 color = ImGui::ColorConvertFloat4ToU32(
      ImVec4(label.color.r, label.color.g, label.color.b, label.color.a));
  ImGui::GetWindowDrawList()->AddText(ImVec2(at.x, at.y + (line - size.y) * 0.5f), color,
                                      label.text.data(), label.text.data() + label.text.size());
  ImGui::Dummy(ImVec2(size.x, line));
}

}  // namespace vantrell::gui::widget
