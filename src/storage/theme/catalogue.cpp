#include "src/storage/theme/catalogue.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "base/crypto/uuid.h"
#include "src/storage/theme/builtin.h"
#include "src/storage/theme/io.h"
#include "src/storage/theme/settings.h"

namespace vantrell::storage::theme {

namespace {

std::string_view trim_blanks(std::string_view s) {
  constexpr std::string_view kBlanks = " \t\r\n";
  auto b = s.find_first_not_of(kBlanks);
  if (b == std::string_view::npos) return {};
  auto e = s.find_last_not_of(kBlanks);
  return s.substr(b, e - b + 1);
}

ThemeError error(std::string message) {
  return ThemeError{std::move(message)};
}

bool listed(const ThemeState& state, std::string_view name) {
  return std::find(state.theme_names.begin(), state.theme_names.end(), name) !=
         state.theme_names.end();
}

// The checks a new user theme name passes before it becomes a file name.
std::expected<std::filesystem::path, ThemeError> check_new_name(const ThemeState& state,
                                                                std::string_view name) {
  if (trim_blanks(name).empty()) return std::unexpected(error("Theme name cannot be empty"));
  if (is_builtin_theme_name(name)) {
    return std::unexpected(error(fmt::format("Cannot overwrite the built-in theme '{}'", name)));
  }
  if (listed(state, name)) {
    return std::unexpected(error(fmt::format("Theme '{}' already exists", name)));
  }
  auto path = theme_file_path(name);
  if (!path) {
    return std::unexpected(
        error(fmt::format("Theme name '{}' cannot contain '/' or '\\' or be '.' or '..'", name)));
  }
  // A file the list has not caught up with is never overwritten unread.
  std::error_code ec;
  if (std::filesystem::exists(*path, ec)) {
    return std::unexpected(error(fmt::format("Theme '{}' already exists", name)));
  }
  return *path;
}

}  // namespace

ThemeError theme_not_found_error(std::string_view name) {
  return error(fmt::format("Theme '{}' not found", name));
}

void activate_theme(ThemeState& state, std::string_view name, ThemeSource source) {
  state.styles = resolve_theme(source);
  state.source = std::move(source);
  state.active_name = std::string(name);
}

std::expected<void, ThemeError> create_theme(ThemeState& state, std::string_view name,
                                             const ThemeSource& source) {
  auto path = check_new_name(state, name);
  if (!path) return std::unexpected(path.error());
  if (auto saved = save_theme_file(source, *path); !saved) {
    return std::unexpected(error(saved.error().to_string()));
  }
  activate_theme(state, name, source);
  if (auto saved = save_theme_settings(name); !saved) {
    return std::unexpected(error(saved.error().to_string()));
  }
  state.theme_names = list_themes();
  return {};
}

std::string next_new_theme_name(std::span<const std::string> existing) {
  for (int n = 1; n <= 999; ++n) {
    std::string candidate = fmt::format("New {}", n);
    if (std::find(existing.begin(), existing.end(), candidate) == existing.end()) return candidate;
  }
  return "New " + Uuid::new_v4().to_string();
}

std::expected<void, ThemeError> save_active_theme(const ThemeState& state) {
  if (is_builtin_theme_name(state.active_name)) {
    return std::unexpected(
        error("Cannot save into a built-in theme \xE2\x80\x94 create a copy via '+' first"));
  }
  auto path = theme_file_path(state.active_name);
  if (!path) return std::unexpected(theme_not_found_error(state.active_name));
  if (auto saved = save_theme_file(state.source, *path); !saved) {
    return std::unexpected(error(saved.error().to_string()));
  }
  return {};
}

std::expected<std::string, ThemeError> duplicate_active_theme(ThemeState& state) {
  std::string name = next_new_theme_name(state.theme_names);
  ThemeSource copy = state.source;
  if (auto created = create_theme(state, name, copy); !created) {
    return std::unexpected(created.error());
  }
  return name;
}

std::expected<void, ThemeError> rename_theme(ThemeState& state, std::string_view from,
                                             std::string_view to) {
  if (is_builtin_theme_name(from)) {
    return std::unexpected(error(fmt::format("Cannot rename the built-in theme '{}'", from)));
  }
  auto from_path = theme_file_path(from);
  if (!from_path || !listed(state, from)) return std::unexpected(theme_not_found_error(from));
  auto to_path = check_new_name(state, to);
  if (!to_path) return std::unexpected(to_path.error());
  auto source = load_named_theme(from);
  if (!source) return std::unexpected(theme_not_found_error(from));
  // The new file is complete before the old one goes, so a failure loses nothing.
  if (auto saved = save_theme_file(*source, *to_path); !saved) {
    return std::unexpected(error(saved.error().to_string()));
  }
  std::error_code ec;
  std::filesystem::remove(*from_path, ec);
  if (ec) return std::unexpected(error(ec.message()));
  if (state.active_name == from) {
    state.active_name = std::string(to);
    if (auto saved = save_theme_settings(to); !saved) {
      state.theme_names = list_themes();
      return std::unexpected(error(saved.error().to_string()));
    }
  }
  state.theme_names = list_themes();
  return {};
}

std::expected<void, ThemeError> delete_theme(ThemeState& state, std::string_view name) {
  if (is_builtin_theme_name(name)) {
    return std::unexpected(error(fmt::format("Cannot delete the built-in theme '{}'", name)));
  }
  auto path = theme_file_path(name);
  if (!path) return std::unexpected(theme_not_found_error(name));
  std::error_code ec;
  if (!std::filesystem::remove(*path, ec)) {
    if (ec) return std::unexpected(error(ec.message()));
    return std::unexpected(theme_not_found_error(name));
  }
  state.theme_names = list_themes();
  if (state.active_name == name) {
    activate_theme(state, kDefaultThemeName, *builtin_theme(kDefaultThemeName));
    if (auto saved = save_theme_settings(kDefaultThemeName); !saved) {
      return std::unexpected(error(saved.error().to_string()));
    }
  }
  return {};
}

}  // namespace vantrell::storage::theme
