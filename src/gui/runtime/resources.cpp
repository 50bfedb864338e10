#include "src/gui/runtime/resources.h"

#include <system_error>

#include "platform/paths/paths.h"

namespace vantrell::gui::runtime {

namespace fs = std::filesystem;

std::vector<fs::path> resource_dir_candidates(const std::optional<fs::path>& exe_dir) {
  std::vector<fs::path> out;
  if (exe_dir) {
    out.push_back(*exe_dir / "resources");
    out.push_back(exe_dir->parent_path() / "resources");
    out.push_back(exe_dir->parent_path() / "share" / "vantrell" / "resources");
  }
  out.push_back(fs::path(VANTRELL_SOURCE_DIR) / "resources");
  return out;
}

std::optional<fs::path> find_resources_dir() {
  std::optional<fs::path> exe_dir;
  if (auto d = platform::paths::executable_dir()) exe_dir = *d;
  for (const auto& dir : resource_dir_candidates(exe_dir)) {
    std::error_code ec;
    if (fs::is_directory(dir / "fonts", ec)) return dir;
  }
  return std::nullopt;
}

}  // namespace vantrell::gui::runtime
