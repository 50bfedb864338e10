#pragma once
// The five built-in themes: "Dark", "Light", "Vantrell", "Graphite" and "One Dark". Each is
// a complete current-form YAML document held in the program, of exactly the form of a
// user's theme file. A built-in name always means the built-in theme, whatever the themes
// folder holds.
#include <array>
#include <optional>
#include <string_view>

#include "src/storage/theme/styles.h"

namespace vantrell::storage::theme {

inline constexpr std::string_view kDefaultThemeName = "Dark";

// The built-in names in the order theme lists show them.
inline constexpr std::array<std::string_view, 5> kBuiltinThemeNames = {"Dark", "Vantrell", "Light",
                                                                       "One Dark", "Graphite"};

// True for exactly the five names, compared whole and byte for byte ("dark" and " Dark"
// are other names).
bool is_builtin_theme_name(std::string_view name);

// The YAML text of a built-in theme, or nothing.
std::optional<std::string_view> builtin_theme_text(std::string_view name);

// The built-in theme of that name, parsed from its text on every call; nothing for another
// name (nothing is parsed then). A text that does not parse stops the program ("Load Dark
// theme failed." and so on): the texts are part of the build.
std::optional<ThemeSource> builtin_theme(std::string_view name);

}  // namespace vantrell::storage::theme
