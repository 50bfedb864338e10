#pragma once
// Theme files: one YAML file per user theme in the `themes` folder of the data folder, named
// after the theme with ".yaml". Files are always written in the current form; a file still
// in the legacy form is rewritten in the current form the first time it loads by name.
//
// Log events (target vantrell::storage::theme::io):
//   WARN "Failed to load theme file"            path, error
//   WARN "Failed to rewrite legacy theme file"  name, error
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/storage/error.h"
#include "src/storage/theme/document.h"
#include "src/storage/theme/styles.h"

namespace vantrell::storage::theme {

inline constexpr const char* kIoLogTarget = "vantrell::storage::theme::io";

// The themes folder of the data folder.
std::filesystem::path themes_folder();

// The file of a theme: the themes folder, the name, ".yaml". Nothing for a name that is not
// a plain file name (empty, ".", "..", or holding "/", "\" or NUL): such a name never
// becomes a path.
std::optional<std::filesystem::path> theme_file_path(std::string_view name);

// Reads one theme file in the format of its extension (ron, msgpack, else YAML). A relative
// path is taken below the data folder. On any failure logs "Failed to load theme file" and
// gives nothing.
std::optional<ThemeFile> load_theme_file(const std::filesystem::path& path);

// The theme of that name: the built-in one, else its file. A legacy file is rewritten in
// the current form (a failed rewrite is logged and the theme returned all the same).
std::optional<ThemeSource> load_named_theme(std::string_view name);

// Writes a source as a current-form document in the format of the path's extension,
// through a temporary file renamed over the target (the folder is created when missing).
// On failure the old file is untouched.
std::expected<void, core::storage::StoreError> save_theme_file(const ThemeSource& source,
                                                               const std::filesystem::path& path);

// The theme names of the user's theme files in a folder: the stems of the entries whose
// extension is "yml" or "yaml" in any case, without built-in names, in listing order. A
// folder that cannot be listed gives nothing.
std::vector<std::string> user_theme_names(const std::filesystem::path& folder);

// The same entries with their files: theme name and path, in listing order.
struct UserThemeFile {
  std::string name;
  std::filesystem::path path;
};
std::vector<UserThemeFile> user_theme_files(const std::filesystem::path& folder);

// Whether the path's last component is a file name with the extension "yaml" or "yml" in
// any letter case. Only the name is tested.
bool is_theme_file(const std::filesystem::path& path);

// Copies the theme files of `source` (the `themes` folder shipped beside the executable) into
// `target` (the user's themes folder) where `target` has no file of that name yet; an existing
// file is never overwritten. Nothing happens when the two are the same folder or `source`
// cannot be listed; a file that cannot be copied is left out silently.
void copy_bundled_themes(const std::filesystem::path& source, const std::filesystem::path& target);

// The names offered to the user: the five built-in names, then the user's themes sorted
// by byte order.
std::vector<std::string> list_themes();

// The palette of every listed theme, for the swatches of the theme list: the edited palette
// for the theme being edited, else the built-in one, else the file's (converted, never
// rewritten); a file that cannot be loaded leaves its name out.
std::map<std::string, Palette> theme_palette_previews(std::span<const std::string> names,
                                                      std::string_view edited_name,
                                                      const Palette& edited_palette);

}  // namespace vantrell::storage::theme
