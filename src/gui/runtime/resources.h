#pragma once
// Where the program's own files (fonts and their licences) are: a `resources` folder next to
// the executable or one level above it, else the source tree's (for development builds).
#include <filesystem>
#include <optional>
#include <vector>

namespace vantrell::gui::runtime {

// The folders searched, in order, for an executable in `exe_dir`.
std::vector<std::filesystem::path> resource_dir_candidates(
    const std::optional<std::filesystem::path>& exe_dir);

// The first candidate that holds fonts/, or nothing.
std::optional<std::filesystem::path> find_resources_dir();

}  // namespace vantrell::gui::runtime
