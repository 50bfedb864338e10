#include "src/storage/theme/settings.h"

#include "base/log/log.h"
#include "core/storage/store_table.h"
#include "platform/paths/paths.h"
#include "src/storage/theme/builtin.h"
#include "src/storage/theme/io.h"

namespace vantrell::storage::theme {

void serde_record(serde::RecordBuilder<ThemeSettings>& r) {
  r.name("ThemeSettings");
}

const core::storage::Storage<ThemeSettings>& theme_settings_store() {
  static const core::storage::Storage<ThemeSettings> store(
      core::storage::store_spec("theme_settings.ron"));
  return store;
}

std::expected<void, core::storage::StoreError> save_theme_settings(std::string_view active_name) {
  return theme_settings_store().save(ThemeSettings{std::string(active_name)});
}

LoadedTheme load_theme_settings() {
  // The theme files shipped beside the executable join the user's themes once.
  if (auto exe = platform::paths::executable_dir()) {
    copy_bundled_themes(*exe / "themes", themes_folder());
  }
  LoadedTheme out;
  out.settings = theme_settings_store().load();
  std::string_view renamed;
  if (out.settings.active_name == "Default Dark") renamed = "Dark";
  if (out.settings.active_name == "Warp Default") renamed = "Graphite";
  if (!renamed.empty()) {
    out.settings.active_name = std::string(renamed);
    if (auto saved = theme_settings_store().save(out.settings); !saved) {
      VLOG_WARN(kSettingsLogTarget, "Failed to save theme settings",
                kv("error", saved.error().to_string()));
    }
  }
  auto source = load_named_theme(out.settings.active_name);
  if (!source) {
    VLOG_WARN(kSettingsLogTarget, "Active theme '{}' not found, falling back to '{}'",
              out.settings.active_name, kDefaultThemeName);
    out.settings.active_name = std::string(kDefaultThemeName);
    source = builtin_theme(kDefaultThemeName);
  }
  out.source = std::move(*source);
  out.styles = resolve_theme(out.source);
  return out;
}

}  // namespace vantrell::storage::theme
