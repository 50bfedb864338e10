#pragma once
// The theme settings: `theme_settings.ron` at the top of the data folder remembers the
// active theme's name between runs (default "Dark"). Loaded once at start-up under the
// store rules (label "ThemeSettings"); written again whenever the active theme changes.
#include <expected>
#include <string>
#include <string_view>

#include <boost/describe/class.hpp>

#include "base/serde/record.h"
#include "core/storage/error.h"
#include "core/storage/io.h"
#include "src/storage/theme/styles.h"

namespace vantrell::storage::theme {

inline constexpr const char* kSettingsLogTarget = "vantrell::storage::theme";

struct ThemeSettings {
  std::string active_name = "Dark";

  friend bool operator==(const ThemeSettings&, const ThemeSettings&) = default;
};
BOOST_DESCRIBE_STRUCT(ThemeSettings, (), (active_name))
void serde_record(serde::RecordBuilder<ThemeSettings>& r);

// The store of `theme_settings.ron`.
const core::storage::Storage<ThemeSettings>& theme_settings_store();

// Writes the theme settings naming `active_name`.
std::expected<void, core::storage::StoreError> save_theme_settings(std::string_view active_name);

// What the start-up hands to the GUI state: the active name, its theme and styles.
struct LoadedTheme {
  ThemeSettings settings;
  ThemeSource source;
  ThemeStyles styles;
};

// Loads the theme settings under the store rules; the names of earlier versions ("Default
// Dark", "Warp Default") are replaced ("Dark", "Graphite") and saved at once. Then loads the
// named theme; when it is neither built in nor a loadable user theme, logs WARN "Active
// theme '{}' not found, falling back to '{}'" and runs with the built-in "Dark" (the file
// is not rewritten). Never fails.
LoadedTheme load_theme_settings();

}  // namespace vantrell::storage::theme
