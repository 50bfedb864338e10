#include "src/startup/guards.h"

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <system_error>

#include "base/log/log.h"
#include "platform/paths/paths.h"

#ifdef __APPLE__
#include <SDL.h>
#include <mach-o/dyld.h>

#include <cstdlib>
#include <vector>
#endif

namespace vantrell::startup {
namespace {

constexpr const char* kLogTarget = "vantrell";

#ifdef __APPLE__
constexpr const char* kDiskImageTitle = "Vantrell";
constexpr const char* kDiskImageText =
    "Vantrell is running from a disk image and cannot save its settings or logs.\n"
    "\n"
    "Drag Vantrell to your Applications folder, eject the disk image, and launch it from "
    "there.";
#endif

}  // namespace

bool is_disk_image_path(const std::filesystem::path& executable) {
  auto it = executable.begin();
  if (it == executable.end() || *it != "/") return false;
  ++it;
  // Repeated separators after the root yield empty components on some libraries.
  while (it != executable.end() && it->empty()) ++it;
  return it != executable.end() && *it == "Volumes" && std::next(it) != executable.end();
}

void ensure_not_on_disk_image() {
#ifdef __APPLE__
  // The path as the system reports it: no links resolved.
  std::uint32_t size = 0;
  _NSGetExecutablePath(nullptr, &size);
  std::vector<char> buf(size + 1, '\0');
  if (_NSGetExecutablePath(buf.data(), &size) != 0) return;
  if (!is_disk_image_path(std::filesystem::path(buf.data()))) return;
  // The user's answer is not looked at: the one button ends the program.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, kDiskImageTitle, kDiskImageText, nullptr);
  std::fflush(nullptr);
  std::exit(1);
#endif
}

MigrationOutcome migrate_legacy_data_dir_at(const std::filesystem::path& current) {
  namespace fs = std::filesystem;
  if (current.filename() != kCurrentFolderName) return migration::NotNeeded{};
  const fs::path legacy = current.parent_path() / kLegacyFolderName;
  std::error_code ec;
  // Any error while looking counts as absence.
  if (!fs::exists(fs::status(legacy, ec))) return migration::NotNeeded{};
  if (fs::exists(fs::status(current, ec))) return migration::NotNeeded{};
  if (::rename(legacy.c_str(), current.c_str()) != 0) {
    return migration::Failed{OsError::last()};
  }
  return migration::Moved{current};
}

MigrationOutcome migrate_legacy_data_dir() {
  return migrate_legacy_data_dir_at(platform::paths::data_dir());
}

void log_migration_outcome(const MigrationOutcome& outcome) {
  if (const auto* moved = std::get_if<migration::Moved>(&outcome)) {
    VLOG_INFO(kLogTarget, "Migrated user data from legacy Tessivar directory",
              kv("path", moved->path.string()));
  } else if (const auto* failed = std::get_if<migration::Failed>(&outcome)) {
    VLOG_WARN(kLogTarget, "Failed to migrate legacy Tessivar data directory",
              kv("error", failed->error.to_string()));
  }
}

}  // namespace vantrell::startup
