#pragma once
// The theme catalogue: the active theme and the list of themes offered to the user, with
// the operations the settings dialog builds on. All on the GUI thread; file writes are
// synchronous and atomic (a failure never leaves a half-written theme file).
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src/storage/theme/styles.h"

namespace vantrell::storage::theme {

struct ThemeState {
  std::string active_name = "Dark";
  std::vector<std::string> theme_names;  // built-in names first, then the user's, sorted
  ThemeSource source;
  ThemeStyles styles = derive_styles(Palette{});
};

// An operation's failure: the message shown to the user.
struct ThemeError {
  std::string message;

  const std::string& to_string() const { return message; }
  friend bool operator==(const ThemeError&, const ThemeError&) = default;
};

// "Theme '{}' not found".
ThemeError theme_not_found_error(std::string_view name);

// Makes a source the active theme in memory: resolves its styles, keeps the source and the
// name. Writes nothing.
void activate_theme(ThemeState& state, std::string_view name, ThemeSource source);

// Creates a user theme and makes it active. Refuses a name that is blank ("Theme name
// cannot be empty"), built in ("Cannot overwrite the built-in theme '{}'"), already listed
// ("Theme '{}' already exists") or not a plain file name ("Theme name '{}' cannot contain
// '/'" and the like). Then writes the file, activates the theme, saves the theme settings
// and lists the themes again; a failed write changes nothing, a failed settings save keeps
// the file and the active theme.
std::expected<void, ThemeError> create_theme(ThemeState& state, std::string_view name,
                                             const ThemeSource& source);

// "New 1", "New 2", ... up to "New 999": the first not in the list; then "New " and a
// random UUID.
std::string next_new_theme_name(std::span<const std::string> existing);

// Writes the active source into its user theme file. Refuses a built-in theme ("Cannot save
// into a built-in theme — create a copy via '+' first").
std::expected<void, ThemeError> save_active_theme(const ThemeState& state);

// Creates a copy of the active theme under the next free "New n" name and activates it.
std::expected<std::string, ThemeError> duplicate_active_theme(ThemeState& state);

// Renames a user theme's file (same checks on the new name as create_theme); the settings
// follow when it is the active theme. Built-in themes cannot be renamed.
std::expected<void, ThemeError> rename_theme(ThemeState& state, std::string_view from,
                                             std::string_view to);

// Deletes a user theme's file ("Cannot delete the built-in theme '{}'" for a built-in one).
// When it was the active theme, the built-in "Dark" becomes active and is saved as such.
std::expected<void, ThemeError> delete_theme(ThemeState& state, std::string_view name);

}  // namespace vantrell::storage::theme
