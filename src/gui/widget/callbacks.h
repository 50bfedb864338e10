#pragma once
// The small callbacks views hand to their widgets: box and button styles with fixed radii and
// border widths, the labels of pick-list options, and the tab strip's wheel scrolling. Pure;
// the drawing code reads the records. No ImGui.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "src/gui/text/text.h"
#include "src/storage/theme/color.h"

namespace vantrell::gui::widget {

using storage::theme::Color;

struct Border {
  Color color{0, 0, 0, 0};
  float width = 0;
  float radius = 0;  // the same on all four corners
  friend bool operator==(const Border&, const Border&) = default;
};

// Every style here has no shadow and snaps to pixels.
struct BoxStyle {
  std::optional<Color> text;
  std::optional<Color> background;
  Border border;
  bool snap = true;
  friend bool operator==(const BoxStyle&, const BoxStyle&) = default;
};

struct ButtonStyle {
  std::optional<Color> background;
  Color text{0, 0, 0, 1};
  Border border;
  bool snap = true;
  friend bool operator==(const ButtonStyle&, const ButtonStyle&) = default;
};

enum class ButtonStatus : std::uint8_t { Active, Hovered, Pressed, Disabled };

// Tab view: a plain background from the active theme.
BoxStyle tab_background_box(Color background);
// Tab view: a panel with text, background and a 1.5-wide border, radius 4.
BoxStyle tab_panel_box(Color background, Color text, Color border);
// Tab strip: an outlined button in one colour, radius 4, width 1.
ButtonStyle tab_strip_button(Color color, ButtonStatus status);
// Main view: background with a 1-wide border, radius 5.
BoxStyle main_view_box(Color border, Color background);
// Theme colour editor.
BoxStyle editor_swatch_box(Color background);
ButtonStyle editor_text_button(Color hover_text, Color text, ButtonStatus status);
ButtonStyle editor_swatch_button(Color background, Color border, float border_width);
ButtonStyle editor_title_button(Color background, Color border);
// Settings dialog.
BoxStyle settings_box(Color background, Color border);
ButtonStyle settings_button(Color hover_background, Color text, Color border, ButtonStatus status);
// Pane creation and pane content: an outline only, 1.5 wide, radius 4.
BoxStyle outline_box(Color border);
// Settings dialog, pane content, screener views: background and 1-wide border, radius 5.
BoxStyle panel_box(Color background, Color border);

// Option labels. Each takes the option's ordinal in declaration order; past the end reads as
// the last option.
std::string_view cluster_mode_label(text::Language language, std::uint8_t mode);
std::string_view alarm_interval_label(text::Language language, std::uint8_t interval);
std::string_view order_type_label(text::Language language, std::uint8_t order_type);

// Where the local API opens a ticker.
struct LocalApiAsk {};
struct LocalApiNewTab {};
struct LocalApiLink {
  std::string name;
};
using LocalApiTarget = std::variant<LocalApiAsk, LocalApiNewTab, LocalApiLink>;
std::string local_api_target_label(text::Language language, const LocalApiTarget& target);

// A mouse-wheel movement: in lines (a wheel) or in pixels (a trackpad).
struct WheelDelta {
  enum class Unit : std::uint8_t { Lines, Pixels };
  Unit unit = Unit::Lines;
  float x = 0;
  float y = 0;
};

inline constexpr float kTabStripLinePixels = 60.0f;

// The tab strip's horizontal scroll offset for a wheel movement: the horizontal component
// when it is not zero, else the vertical one; lines are 60 pixels; the sign is reversed.
float tab_strip_scroll_offset(const WheelDelta& delta);

}  // namespace vantrell::gui::widget
