#pragma once
// Drawing the captioned value (a "Volume:" caption over a volume) of the screener views and
// the trading panes' side panels: a column 5 units apart holding the caption above, the value
// and the caption below (an absent caption takes no room); a pair of values is a row 5 units
// apart. Each value text is a pointer area that, while the view is enabled, sends the press
// message built from its text. Light header: no ImGui.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "src/gui/labels/captioned_value.h"
#include "src/gui/widget/fonts.h"
#include "src/gui/widget/text_width.h"
#include "src/storage/theme/styles.h"

namespace vantrell::gui::widget {

using storage::theme::Color;

// One variant of the value's look: its text, and the box drawn behind it at rest and under
// the pointer.
struct ValueStyle {
  Color text;
  std::optional<Color> background;
  std::optional<Color> hover_background;
  friend bool operator==(const ValueStyle&, const ValueStyle&) = default;
};

struct CaptionedValueStyle {
  ValueStyle normal;
  ValueStyle highlighted;
  Color caption;
  float value_size = 13.0f;
  friend bool operator==(const CaptionedValueStyle&, const CaptionedValueStyle&) = default;
};

// The house look: primary text with a hover box; the highlighted variant on the muted accent;
// captions in the secondary text colour.
CaptionedValueStyle captioned_value_style(const storage::theme::ThemeStyles& theme);

// Where the parts sit, relative to the view's top left corner, in logical units.
struct CaptionedValueLayout {
  std::optional<float> above_y;
  float value_y = 0;
  float second_x = 0;  // the pair's second text
  std::optional<float> below_y;
  float width = 0;
  float height = 0;
};

// `above`, `below` and `second` are absent when the view has no such part.
CaptionedValueLayout layout_captioned_value(std::optional<TextSize> above, TextSize first,
                                            std::optional<TextSize> second,
                                            std::optional<TextSize> below);

// The message a press on value `index` (0, or 1 for a pair's second text) sends: none while
// disabled, without a press builder, or for an index the value does not have.
template <class Message>
std::optional<Message> captioned_value_press(const labels::CaptionedValue<Message>& value,
                                             std::size_t index) {
  if (const auto* single = std::get_if<std::string>(&value.value)) {
    if (index != 0) return std::nullopt;
    return value.press(*single);
  }
  const auto& pair = std::get<std::pair<std::string, std::string>>(value.value);
  if (index > 1) return std::nullopt;
  return value.press(index == 0 ? pair.first : pair.second);
}

// The view's parts as the drawing reads them.
struct CaptionedValueParts {
  std::optional<labels::Caption> above;
  std::array<std::string_view, 2> values{};
  std::size_t value_count = 1;
  std::optional<labels::Caption> below;
  bool enabled = true;
  bool highlighted = false;
};

// Draws at the toolkit's cursor (logical units times `scale`), advances the cursor past the
// view and returns the index of the value pressed this frame (never while disabled).
std::optional<std::size_t> draw_captioned_value_parts(const CaptionedValueParts& parts,
                                                      const CaptionedValueStyle& style,
                                                      FontProvider& fonts, float scale);

// The captioned value: draws it and returns the message of a press.
template <class Message>
std::optional<Message> captioned_value_view(const labels::CaptionedValue<Message>& value,
                                            const CaptionedValueStyle& style, FontProvider& fonts,
                                            float scale) {
  CaptionedValueParts parts;
  parts.above = value.above;
  parts.below = value.below;
  parts.enabled = value.enabled;
  parts.highlighted = value.highlighted;
  if (const auto* single = std::get_if<std::string>(&value.value)) {
    parts.values[0] = *single;
  } else {
    const auto& pair = std::get<std::pair<std::string, std::string>>(value.value);
    parts.values = {pair.first, pair.second};
    parts.value_count = 2;
  }
  const auto pressed = draw_captioned_value_parts(parts, style, fonts, scale);
  if (!pressed) return std::nullopt;
  return captioned_value_press(value, *pressed);
}

}  // namespace vantrell::gui::widget
