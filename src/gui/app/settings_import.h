#pragma once
// Applying a settings bundle to the running application, on the main thread. The import task
// reads the file the user picked and answers with a `SettingsImported` message; `update`
// hands it here.
//
//   auto read = storage::bundle::import_settings_bundle_file(path);   // background task
//   return settings_imported_message(std::move(read));                // back to update
//
// A bundle is applied member by member, each only when present, in this order: settings
// and key bindings, symbol settings, the main window's tabs, user themes, the active theme,
// proxies (merged), connections (merged), the screener settings of every screener pane;
// then INFO "Settings imported". Each changed store is marked for saving.
//
// Log events (target vantrell::gui::app::settings_import):
//   ERROR "Settings import failed"  error
//   INFO  "Settings imported"
#include <expected>

#include "src/gui/app/app.h"
#include "src/gui/app/message.h"
#include "src/gui/app/task.h"
#include "src/storage/bundle/bundle.h"

namespace vantrell::gui::app {

// The message that carries an import's outcome back to the GUI.
Message settings_imported_message(
    std::expected<storage::bundle::ExportedSettings, storage::bundle::BundleError> read);

// An error is logged ("Settings import failed" with the error's text), a cancelled choice
// changes nothing, a bundle is applied.
Task handle_import_result(App& app, const SettingsImported& result);

// Applies a bundle that was read (user-import mode). Failures of single members are logged
// by their steps; members applied before a failure stay applied.
void apply_imported_settings(App& app, const storage::bundle::ExportedSettings& bundle);

// The values of the settings file that the GUI runtime reads directly.
AppSettings app_settings_from(const core::storage::settings::config::Config& config);

}  // namespace vantrell::gui::app
