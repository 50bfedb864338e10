#pragma once
// Applying an imported bundle: the steps that need no GUI state. The GUI applies a bundle
// member by member, each only when present, in this order:
//   1. config and hotkeys (apply_settings), 2. symbols (apply_symbols), 3. the main window's
//   tabs (GUI), 4. user themes (replace_user_themes, then the theme list is read anew),
//   5. the active theme (import_active_theme), 6. proxies (apply_proxies), 7. connections
//   (apply_connections, then the connection handling is refreshed), 8. the screener panes
//   (GUI), and logs INFO "Settings imported".
// Absent members leave their state as it is; proxies and connections are merged, everything
// else replaced.
//
// Log events (target vantrell::storage::bundle):
//   ERROR "Failed to import user themes"          error
//   WARN  "Imported theme name refused, skipped"  name
//   ERROR "Failed to save theme settings"         error
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/storage/persist.h"
#include "src/storage/bundle/bundle.h"

namespace vantrell::storage::bundle {

using core::storage::PersistTarget;

// `config` replaces the settings (the key bindings held in `Config::hotkeys` stay unless the
// bundle brings `hotkeys`) and refreshes the process-wide sound settings; `hotkeys` replaces
// the key bindings. Returns the stores to save: both settings files when `config` is
// present, only the hotkeys file when only `hotkeys` is.
std::vector<PersistTarget> apply_settings(const ExportedSettings& bundle, Config& config);

// `symbols` replaces the symbol settings. Returns the store to save, if any.
std::optional<PersistTarget> apply_symbols(const ExportedSettings& bundle, Symbols& symbols);

// The user themes become exactly `themes` (the bundle's `themes`): every theme whose name is
// neither blank nor a built-in theme's name is written to its file in the themes folder (a
// name that is not a plain file name, core/records/file_name.h, is refused and logged), and
// afterwards the user theme files of other names are removed. The first theme that cannot be written ends the
// step with ERROR "Failed to import user themes" and the error; no file is removed then.
std::expected<void, BundleError> replace_user_themes(
    const std::map<std::string, ThemeSource>& themes);

struct ImportedActiveTheme {
  std::string name;
  ThemeSource source;
};

// The theme to make active: the bundle's `active_theme_name` when that theme loads (built-in
// or a user theme file; the theme settings are saved with it); otherwise the bundle's
// `theme` as the content of the active theme `active_name`, saved to its file when that is
// a user theme (a built-in theme stays as it is on disk). Nothing when neither applies; a
// name that cannot be activated is passed over.
std::optional<ImportedActiveTheme> import_active_theme(const ExportedSettings& bundle,
                                                       std::string_view active_name);

// `proxies` merged into the configured proxies (merge_proxies). Returns the store to save
// (Data(Proxies)) when the bundle has the member.
std::optional<PersistTarget> apply_proxies(const ExportedSettings& bundle,
                                           std::map<std::string, Proxy>& proxies);

// `connections` merged into the stored connections (merge_connections). Returns the store to
// save (Data(Connections)) when the bundle has the member; the caller then refreshes the
// connection handling with the new list.
std::optional<PersistTarget> apply_connections(const ExportedSettings& bundle,
                                               std::vector<Connection>& connections);

// Each imported proxy replaces the stored proxy of its name or is added. An imported proxy
// without a password (bundles carry none) keeps the stored one's. Returns whether anything
// changed.
bool merge_proxies(std::map<std::string, Proxy>& stored,
                   const std::map<std::string, Proxy>& imported);

// Each imported connection replaces the stored connection with its id, or is appended. A
// secret that the imported connection leaves empty or absent keeps the stored connection's.
// Returns whether anything changed.
bool merge_connections(std::vector<Connection>& stored, const std::vector<Connection>& imported);

}  // namespace vantrell::storage::bundle
