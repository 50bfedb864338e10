#pragma once
// Support of the theme colour editor: which palette colours each style colour follows, the
// captions built from that, and the colour picker's pointer mapping.
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "src/storage/theme/palette.h"
#include "src/storage/theme/style_key.h"

namespace vantrell::storage::theme {

enum class EditorLanguage : std::uint8_t { English, Russian };

// For every style key that follows the palette, the members whose value changes its derived
// colour, each once, in palette order. Built once on first use (from probes of the default
// palette with a very dark and a very light colour), then shared read-only; safe from any
// thread.
const std::map<StyleKey, std::vector<PaletteMember>>& style_palette_dependencies();

// For the same keys, the member labels joined with " + ", in English and in Russian.
struct DependencyCaption {
  std::string english;
  std::string russian;
};
const std::map<StyleKey, DependencyCaption>& style_dependency_captions();

// The editor's label of a palette member ("Window background", "Short / ask / down", ...).
std::string_view palette_member_label(PaletteMember member, EditorLanguage language);

// ---- the colour picker -----------------------------------------------------------------

// Hue in degrees (0 to 360), saturation, value and alpha (0 to 1).
struct PickerColor {
  float h = 0;
  float s = 0;
  float v = 0;
  float a = 1;
  friend bool operator==(const PickerColor&, const PickerColor&) = default;
};

enum class PickerDrag : std::uint8_t { None, SaturationValue, Hue, Alpha };

// The colour being edited: a palette member or a style override.
using EditedColor = std::variant<PaletteMember, StyleKey>;

struct PaletteColorPicked {
  PaletteMember member;
  PickerColor color;
  friend bool operator==(const PaletteColorPicked&, const PaletteColorPicked&) = default;
};
struct OverrideColorPicked {
  StyleKey key;
  PickerColor color;
  friend bool operator==(const OverrideColorPicked&, const OverrideColorPicked&) = default;
};
using PickerMessage = std::variant<PaletteColorPicked, OverrideColorPicked>;

// Picker layout, relative to its top-left corner: the saturation/value area 220 x 140, the
// hue bar at y 146..160 and the alpha bar at y 166..180 (lower bounds included).
inline constexpr float kPickerWidth = 220.0f;

// The drag a left-button press at (x, y) starts, or None (outside every region).
PickerDrag picker_press_region(float x, float y);

// The message for the pointer at (x, y) under a drag mode (None gives nothing): the area sets
// s = x / 220 and v = 1 - y / 140, the hue bar h = 360 x / 220, the alpha bar a = x / 220,
// each clamped; the other channels stay.
std::optional<PickerMessage> picker_drag_colour(const PickerColor& color, const EditedColor& target,
                                                PickerDrag mode, float x, float y);

}  // namespace vantrell::storage::theme
