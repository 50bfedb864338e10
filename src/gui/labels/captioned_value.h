#pragma once
// The input of the captioned-value view that the screener views and the side panels of the
// trading panes draw (a "Volume:" caption over a volume): one text or a pair side by side, an
// optional caption above and below, each at its own size, and the message a pressed value
// sends. The view draws a column 5 units apart (absent captions take no room), a pair as a
// row 5 units apart, captions in the theme's caption colour with line height 1.3 x size.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace vantrell::gui::labels {

struct Caption {
  std::string text;
  float size = 12.0f;
};

template <class Message>
struct CaptionedValue {
  // One text, or a pair of texts shown side by side (numbers already formatted).
  std::variant<std::string, std::pair<std::string, std::string>> value;
  std::optional<Caption> above;
  std::optional<Caption> below;
  // Builds the message of a press from the pressed value's text.
  std::function<Message(const std::string&)> on_press;
  bool enabled = true;       // off: the value ignores the pointer, presses send nothing
  bool highlighted = false;  // the highlighted variant of the value style

  // The message a press on `text` sends, if any.
  std::optional<Message> press(const std::string& text) const {
    if (!enabled || !on_press) return std::nullopt;
    return on_press(text);
  }
};

inline constexpr float kCaptionedValueSpacing = 5.0f;
inline constexpr float kCaptionLineHeight = 1.3f;

}  // namespace vantrell::gui::labels
