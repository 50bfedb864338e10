#pragma once
// The two checks that run before logging exists: the disk-image guard (macOS only: an
// application started from a mounted disk image cannot keep its settings or logs) and the
// move of the data folder of the product's former name to the current one.
#include <filesystem>
#include <variant>

#include "base/error/error.h"

namespace vantrell::startup {

// The data folder's name under the platform's data location, before and after the rename.
inline constexpr const char* kLegacyFolderName = "Tessivar";
inline constexpr const char* kCurrentFolderName = "Vantrell";

// True when `executable` lies under "/Volumes/": the root followed by a component exactly
// "Volumes" (whole components, repeated separators ignored).
bool is_disk_image_path(const std::filesystem::path& executable);

// On macOS: when the executable lies under "/Volumes/", shows the warning dialog, then ends
// the process with exit status 1 (standard output flushed); returns otherwise, also when the
// executable's path cannot be obtained. Elsewhere a no-op: there is no disk-image launch.
void ensure_not_on_disk_image();

namespace migration {
struct NotNeeded {};
struct Moved {
  std::filesystem::path path;  // the current folder
};
struct Failed {
  OsError error;
};
}  // namespace migration
using MigrationOutcome = std::variant<migration::NotNeeded, migration::Moved, migration::Failed>;

// The legacy-folder move for the data folder `current`: when its name is "Vantrell" and its
// sibling "Tessivar" exists (links followed) while nothing exists at `current`, renames the
// sibling to `current` in one step. Any other case is NotNeeded: a data folder of another
// name (an explicit VANTRELL_DATA_DIR elsewhere), "." when there is no home folder, a missing
// legacy folder, or a current one that exists (it wins; the legacy one stays untouched).
// Logs nothing.
MigrationOutcome migrate_legacy_data_dir_at(const std::filesystem::path& current);
// The same for the program's data folder (platform::paths::data_dir()).
MigrationOutcome migrate_legacy_data_dir();

// Logs the outcome once logging exists (target `vantrell`): INFO "Migrated user data from
// legacy Tessivar directory" with `path`, WARN "Failed to migrate legacy Tessivar data
// directory" with `error`; nothing for NotNeeded.
void log_migration_outcome(const MigrationOutcome& outcome);

}  // namespace vantrell::startup
