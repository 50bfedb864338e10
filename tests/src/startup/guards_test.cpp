#include <gtest/gtest.h>

#include "base/log/capture.h"
#include "src/startup/guards.h"
#include "tests/src/startup/support.h"

namespace vantrell::startup {
namespace {

using startup_test::read_text;
using startup_test::write_text;
namespace fs = std::filesystem;

TEST(DiskImagePath, MatchesWholeComponentsUnderVolumes) {
  struct Case {
    const char* path;
    bool fires;
  };
  const Case cases[] = {
      {"/Volumes/Vantrell/Vantrell.app/Contents/MacOS/vantrell", true},
      {"/Volumes/x", true},
      {"//Volumes//Vantrell/vantrell", true},
      {"/VolumesX/Vantrell/vantrell", false},
      {"/volumes/Vantrell/vantrell", false},
      {"/Applications/Vantrell.app/Contents/MacOS/vantrell", false},
      {"/home/u/Volumes/vantrell", false},
      {"Volumes/Vantrell/vantrell", false},
      {"/Volumes", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_disk_image_path(c.path), c.fires) << c.path;
  }
}

TEST(DiskImageGuard, ReturnsOffMacOs) {
  ensure_not_on_disk_image();  // a no-op here: the test goes on
  SUCCEED();
}

class LegacyMigration : public startup_test::TempFolder {
 protected:
  fs::path legacy() const { return root_ / "Tessivar"; }
};

TEST_F(LegacyMigration, OnlyLegacyFolderIsRenamedAndLogged) {
  write_text(legacy() / "config" / "general.yaml", "general: {}\n");
  log::LogCapture logs;

  MigrationOutcome outcome = migrate_legacy_data_dir();
  log_migration_outcome(outcome);

  ASSERT_TRUE(std::holds_alternative<migration::Moved>(outcome));
  EXPECT_EQ(std::get<migration::Moved>(outcome).path, data_);
  EXPECT_FALSE(fs::exists(legacy()));
  EXPECT_EQ(read_text(data_ / "config" / "general.yaml"), "general: {}\n");
  auto events = logs.events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].level, LogLevel::Info);
  EXPECT_EQ(events[0].target, "vantrell");
  EXPECT_EQ(events[0].message, "Migrated user data from legacy Tessivar directory");
  EXPECT_EQ(events[0].field_text("path"), data_.string());
}

TEST_F(LegacyMigration, LegacyPlainFileIsMovedLikeAFolder) {
  write_text(legacy(), "x");
  EXPECT_TRUE(std::holds_alternative<migration::Moved>(migrate_legacy_data_dir()));
  EXPECT_EQ(read_text(data_), "x");
}

TEST_F(LegacyMigration, BothFoldersLeaveEverythingUntouchedAndLogNothing) {
  write_text(legacy() / "old.txt", "old");
  write_text(data_ / "new.txt", "new");
  log::LogCapture logs;

  MigrationOutcome outcome = migrate_legacy_data_dir();
  log_migration_outcome(outcome);

  EXPECT_TRUE(std::holds_alternative<migration::NotNeeded>(outcome));
  EXPECT_EQ(read_text(legacy() / "old.txt"), "old");
  EXPECT_EQ(read_text(data_ / "new.txt"), "new");
  EXPECT_FALSE(fs::exists(data_ / "old.txt"));
  EXPECT_TRUE(logs.events().empty());
}

TEST_F(LegacyMigration, NothingToDo) {
  // Neither folder.
  EXPECT_TRUE(std::holds_alternative<migration::NotNeeded>(migrate_legacy_data_dir()));
  EXPECT_FALSE(fs::exists(data_));
  // A data folder of another name has no legacy sibling, nor has the working folder.
  write_text(legacy() / "old.txt", "old");
  EXPECT_TRUE(
      std::holds_alternative<migration::NotNeeded>(migrate_legacy_data_dir_at(root_ / "portable")));
  EXPECT_TRUE(std::holds_alternative<migration::NotNeeded>(migrate_legacy_data_dir_at(".")));
  EXPECT_TRUE(fs::exists(legacy() / "old.txt"));
}

TEST_F(LegacyMigration, FailedRenameIsReportedAndLegacyKept) {
  write_text(legacy() / "old.txt", "old");
  // A dangling link reads as absent, and a folder cannot be renamed over it.
  fs::create_symlink(root_ / "nowhere", data_);
  log::LogCapture logs;

  MigrationOutcome outcome = migrate_legacy_data_dir();
  log_migration_outcome(outcome);

  ASSERT_TRUE(std::holds_alternative<migration::Failed>(outcome));
  EXPECT_EQ(read_text(legacy() / "old.txt"), "old");
  auto events = logs.events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].level, LogLevel::Warn);
  EXPECT_EQ(events[0].message, "Failed to migrate legacy Tessivar data directory");
  EXPECT_EQ(events[0].field_text("error"), std::get<migration::Failed>(outcome).error.to_string());
  EXPECT_THAT(*events[0].field_text("error"), ::testing::HasSubstr("(os error"));
}

}  // namespace
}  // namespace vantrell::startup
