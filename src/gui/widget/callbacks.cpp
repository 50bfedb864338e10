#include "src/gui/widget/callbacks.h"

namespace vantrell::gui::widget {

namespace {

constexpr Color kTransparent{0, 0, 0, 0};
constexpr Color kBlack{0, 0, 0, 1};

bool lit(ButtonStatus s) {
  return s == ButtonStatus::Hovered || s == ButtonStatus::Pressed;
}

}  // namespace

BoxStyle tab_background_box(Color background) {
  return BoxStyle{.background = background, .border = Border{kTransparent, 0, 0}};
}

BoxStyle tab_panel_box(Color background, Color text, Color border) {
  return BoxStyle{.text = text, .background = background, .border = Border{border, 1.5f, 4}};
}

ButtonStyle tab_strip_button(Color color, ButtonStatus) {
  return ButtonStyle{.background = std::nullopt, .text = color, .border = Border{color, 1, 4}};
}

BoxStyle main_view_box(Color border, Color background) {
  return BoxStyle{.background = background, .border = Border{border, 1, 5}};
}

BoxStyle editor_swatch_box(Color background) {
  return BoxStyle{.background = background, .border = Border{kTransparent, 0, 5}};
}

ButtonStyle editor_text_button(Color hover_text, Color text, ButtonStatus status) {
  return ButtonStyle{.background = std::nullopt,
                     .text = lit(status) ? hover_text : text,
                     .border = Border{kTransparent, 0, 0}};
}

ButtonStyle editor_swatch_button(Color background, Color border, float border_width) {
  return ButtonStyle{
      .background = background, .text = kBlack, .border = Border{border, border_width, 4}};
}

ButtonStyle editor_title_button(Color background, Color border) {
  return ButtonStyle{.background = background, .text = kBlack, .border = Border{border, 1, 2}};
}

BoxStyle settings_box(Color background, Color border) {
  return BoxStyle{.background = background, .border = Border{border, 1, 4}};
}

ButtonStyle settings_button(Color hover_background, Color text, Color border, ButtonStatus status) {
  ButtonStyle s{.background = std::nullopt, .text = text, .border = Border{border, 2, 4}};
  if (lit(status)) s.background = hover_background;
  return s;
}

BoxStyle outline_box(Color border) {
  return BoxStyle{.background = std::nullopt, .border = Border{border, 1.5f, 4}};
}

BoxStyle panel_box(Color background, Color border) {
  return BoxStyle{.background = background, .border = Border{border, 1, 5}};
}

std::string_view cluster_mode_label(text::Language language, std::uint8_t mode) {
  return text::ui_text(text::cluster_render_mode_key(mode), language);
}

std::string_view alarm_interval_label(text::Language language, std::uint8_t interval) {
  return text::ui_text(text::tf_alarm_interval_key(interval), language);
}

std::string_view order_type_label(text::Language language, std::uint8_t order_type) {
  return text::ui_text(text::sml_order_type_key(order_type), language);
}

std::string local_api_target_label(text::Language language, const LocalApiTarget& target) {
  const bool en = language == text::Language::English;
  if (std::holds_alternative<LocalApiAsk>(target)) {
    return en ? "Ask every time" : "Спрашивать каждый раз";
  }
  if (std::holds_alternative<LocalApiNewTab>(target)) return en ? "New tab" : "Новая вкладка";
  return std::string(en ? "Link" : "Линковка") + " " + std::get<LocalApiLink>(target).name;
}

float tab_strip_scroll_offset(const WheelDelta& delta) {
  const float d = delta.x != 0 ? delta.x : delta.y;
  return delta.unit == WheelDelta::Unit::Lines ? -kTabStripLinePixels * d : -d;
}

}  // namespace vantrell::gui::widget
