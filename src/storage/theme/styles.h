#pragma once
// Styles from a palette: every style colour a view draws with follows from the 25 palette
// colours (derive_styles); a theme's overrides then replace single style colours
// (resolve_theme). Views read the finished ThemeStyles, built when a theme becomes active
// or is edited, never per frame.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/serde/codec.h"
#include "src/storage/theme/color.h"
#include "src/storage/theme/palette.h"
#include "src/storage/theme/style_key.h"

namespace vantrell::storage::theme {

// A theme as the running program holds it: the palette and its overrides, at most one
// colour per key, in key order.
struct ThemeSource {
  Palette palette;
  std::map<StyleKey, Color> overrides;

  friend bool operator==(const ThemeSource&, const ThemeSource&) = default;
};

// A ThemeSource as a stored value (a settings bundle's themes): read as a theme document in
// either form and turned into the theme in memory (theme_source_from_document); written as
// the current form (theme_source_repr). Defined with the documents (document.cpp).
const serde::Codec& serde_codec(const ThemeSource*);

// One colour for every style key, plus a copy of the palette (views read the base colours,
// `scrim` among them, from it).
struct ThemeStyles {
  std::array<Color, kStyleKeyCount> colors{};
  Palette palette;

  const Color& operator[](StyleKey key) const { return colors[static_cast<std::size_t>(key)]; }
  Color& operator[](StyleKey key) { return colors[static_cast<std::size_t>(key)]; }

  friend bool operator==(const ThemeStyles&, const ThemeStyles&) = default;
};

// Every style colour from the palette alone. Pure.
ThemeStyles derive_styles(const Palette& palette);

// derive_styles of the source's palette, then each override replaces its key's colour (an
// override feeds no other key). The palette copy is the source's.
ThemeStyles resolve_theme(const ThemeSource& source);

// Turns the override entries of a theme document (path text and colour, in the document's
// order) into (key, colour) pairs, calling `emit` for each in the same order. A path that
// names no key logs WARN "Unknown theme override path, skipped" (field `path`) and is
// dropped.
void resolve_override_paths(const std::vector<std::pair<std::string, Color>>& entries,
                            const std::function<void(StyleKey, const Color&)>& emit);

// The same collected into a source's override map.
std::map<StyleKey, Color> resolve_override_map(const std::map<std::string, Color>& entries);

}  // namespace vantrell::storage::theme
