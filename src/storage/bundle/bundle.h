#pragma once
// Settings bundles: the export writes the gathered values as one YAML document (version 7)
// to the file the user chose; the import reads such a text back into `ExportedSettings`.
//
//   BundleSections sections{.settings = true, .themes = true};
//   auto done = export_settings_bundle(sections, std::move(values), "/home/u/backup.yaml");
//   auto bundle = import_settings_bundle(text);  // nothing changes until it is applied
//
// Secrets never leave in a bundle: the secret fields of connections (`api_secret`, `pass`,
// `access_token`, `refresh_token`) and the proxies' passwords are written as empty text in
// their places, so a bundle keeps its layout; applying a bundle keeps the stored secrets
// (apply.h).
//
// Log events (target vantrell::storage::bundle):
//   ERROR "bundle section failed to serialize"  section, error
#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/error/error.h"
#include "src/storage/bundle/exported_settings.h"

namespace vantrell::storage::bundle {

inline constexpr const char* kLogTarget = "vantrell::storage::bundle";

// The version the export writes and the highest the import accepts.
inline constexpr std::uint32_t kBundleVersion = 7;

// The groups the user chose to export.
struct BundleSections {
  bool connections = false;  // `connections`, `proxies`
  bool settings = false;     // `config`, `hotkeys`
  bool themes = false;       // `theme`, `themes`, `active_theme_name`
  bool screener = false;     // `screener`
  bool layout = false;       // `tabs`, `symbols`
};

// A failure of the export or the import: what was being done, and why. The text is the
// context ("parsing settings bundle"); the cause, when there is one, is the source, so
// error_chain_text() gives "parsing settings bundle: missing field `version`".
struct BundleError {
  std::string context;
  std::optional<ErrorBox> cause;

  std::string to_string() const { return context; }
  ErrorRef source() const { return cause ? ErrorRef(*cause) : ErrorRef(); }
  // The context and every cause, joined by ": ".
  std::string message() const { return error_chain_text(*this); }
};

// The user themes to export: every theme file of the themes folder whose extension is yaml
// or yml (any case), read in the format of its extension and keyed by its name; a file that
// cannot be read or parsed is left out without a word.
std::map<std::string, ThemeSource> gather_user_themes();

// The record the export writes: version 7, each member from `values` when its group is on,
// else absent; secrets blanked (above). Pure.
ExportedSettings build_exported_settings(const BundleSections& sections, ExportedSettings values);

// Builds the record, writes it as YAML and stores it at `destination`, creating its folder
// when missing; the file is replaced whole (through a temporary file, readable by the owner
// only) or left as it was. Errors: "serializing settings bundle" (each member that cannot be
// written on its own is logged first), "creating destination directory", "writing settings
// bundle". Touches no application state; meant for a background task.
std::expected<void, BundleError> export_settings_bundle(const BundleSections& sections,
                                                        ExportedSettings values,
                                                        const std::filesystem::path& destination);

// Reads a bundle text: exactly one YAML document read as `ExportedSettings`; a failure is
// "parsing settings bundle" with the reader's error, and a version above 7 fails with
// "Unsupported settings bundle version: {} (max supported 7)". No side effects.
std::expected<ExportedSettings, BundleError> import_settings_bundle(std::string_view text);

// The file chosen by the user read whole ("reading settings bundle" when it cannot be) and
// imported.
std::expected<ExportedSettings, BundleError> import_settings_bundle_file(
    const std::filesystem::path& path);

}  // namespace vantrell::storage::bundle
