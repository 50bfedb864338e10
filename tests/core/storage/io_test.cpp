#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/storage/io.h"
#include "tests/core/storage/fixture.h"

namespace {

using namespace storage_test;
using vantrell::LogLevel;
using vantrell::core::storage::LoadVariant;
using vantrell::core::storage::Storage;
using vantrell::core::storage::StoreError;
using vantrell::core::storage::StoreSpec;

constexpr std::string_view kBackupSuffix = ".corrupt-1704067200.bak";

Storage<Note> store(std::string relative = "state/notes.ron", std::string label = "Notes") {
  return Storage<Note>(StoreSpec{std::move(relative), std::move(label)});
}

using StoreLoad = DataFolder;
using StoreSave = DataFolder;

TEST_F(StoreLoad, MissingFileGivesDefaultAndSavesIt) {
  const Note n = store().load();
  EXPECT_EQ(n, Note{});
  EXPECT_EQ(read_text(path("state/notes.ron")), "note:default");  // "state" created
  const auto events = logs_.events();
  ASSERT_EQ(events.size(), 1u);
  const auto& e = events[0];
  EXPECT_EQ(e.level, LogLevel::Info);
  EXPECT_EQ(e.target, "vantrell_core::storage::io");
  EXPECT_EQ(e.message, "Notes file not found, creating default storage");
  EXPECT_TRUE(e.fields.empty());
}

TEST_F(StoreLoad, StoredValueIsReadWithoutLogs) {
  write_text(path("state/notes.ron"), "note:kept");
  EXPECT_EQ(store().load().text, "kept");
  EXPECT_EQ(store().load_cache().text, "kept");
  EXPECT_TRUE(logs_.events().empty());
}

TEST_F(StoreLoad, CorruptFileIsBackedUpAndReplacedByDefault) {
  write_text(path("state/notes.ron"), "garbage");
  EXPECT_EQ(store().load(), Note{});

  const fs::path backup = path("state/notes.ron").string() + std::string(kBackupSuffix);
  EXPECT_EQ(read_text(backup), "garbage");
  EXPECT_EQ(read_text(path("state/notes.ron")), "note:default");

  const auto error = logs_.find("Notes load error, creating default storage");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->level, LogLevel::Error);
  EXPECT_EQ(error->field_text("error"), "expected a note");
  const auto moved = logs_.find("Backed up corrupt store before resetting to default");
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->level, LogLevel::Warn);
  // A path field is its quoted form.
  EXPECT_EQ(moved->field_text("backup"), "\"" + backup.string() + "\"");
  EXPECT_EQ(logs_.events().size(), 2u);
}

TEST_F(StoreLoad, SecondBackupInTheSameSecondKeepsTheFirst) {
  write_text(path("state/notes.ron"), "first");
  store().load();
  write_text(path("state/notes.ron"), "second");
  store().load();
  const std::string base = path("state/notes.ron").string() + ".corrupt-1704067200";
  EXPECT_EQ(read_text(base + ".bak"), "first");
  EXPECT_EQ(read_text(base + "-1.bak"), "second");
}

// A folder where the file should be cannot be read; it is not a corrupt file and must not be
// moved away or replaced.
TEST_F(StoreLoad, UnreadableFileIsLeftAloneAndSavesAreRefused) {
  fs::create_directories(path("state/notes.ron/inner"));
  EXPECT_EQ(store().load(), Note{});
  EXPECT_TRUE(fs::is_directory(path("state/notes.ron/inner")));
  EXPECT_EQ(folder_names(path("state")), std::vector<std::string>{"notes.ron"});

  const auto error = logs_.find("Notes load error, creating default storage");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->field_text("error"), "Is a directory (os error 21)");
  EXPECT_TRUE(
      logs_.contains(LogLevel::Warn, "Notes left untouched; it is not saved until it loads"));
  EXPECT_FALSE(logs_.find("Backed up corrupt store before resetting to default"));

  auto saved = store().save(Note{"new"});
  ASSERT_FALSE(saved);
  EXPECT_TRUE(saved.error().is<StoreError::SaveRefused>());

  // Once the file loads again, saves go through.
  fs::remove_all(path("state/notes.ron"));
  write_text(path("state/notes.ron"), "note:back");
  EXPECT_EQ(store().load().text, "back");
  EXPECT_TRUE(store().save(Note{"new"}));
  EXPECT_EQ(read_text(path("state/notes.ron")), "note:new");
}

// Permission denied on data/connections.yaml must not rename it away.
TEST_F(StoreLoad, PermissionDeniedFileIsNeverRenamed) {
  const fs::path file = path("data/connections.yaml");
  write_text(file, "note:precious");
  ::chmod(path("data").c_str(), 0777);
  ::chmod(file.c_str(), 0000);
  const bool ok = run_unprivileged([] {
    auto s = store("data/connections.yaml", "Connections data");
    vantrell::log::LogCapture logs;
    if (s.load() != Note{}) return false;
    const auto e = logs.find("Connections data load error, creating default storage");
    if (!e || e->field_text("error") != "Permission denied (os error 13)") return false;
    auto saved = s.save(Note{"replacement"});
    return !saved && saved.error().is<StoreError::SaveRefused>();
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(read_text(file), "note:precious");
  EXPECT_EQ(folder_names(path("data")), std::vector<std::string>{"connections.yaml"});
}

// When the corrupt file cannot be set aside, the default must not replace it.
TEST_F(StoreLoad, CorruptFileThatCannotBeBackedUpIsNotOverwritten) {
  const fs::path file = path("state/notes.ron");
  write_text(file, "garbage");
  ::chmod(path("state").c_str(), 0755);
  ::chmod(file.c_str(), 0644);
  const bool ok = run_unprivileged([] {
    vantrell::log::LogCapture logs;
    if (store().load() != Note{}) return false;
    const auto failed = logs.find("Failed to back up corrupt store");
    if (!failed || failed->field_text("rename_error") != "Permission denied (os error 13)") {
      return false;
    }
    if (logs.find("Failed to save default Notes, using in-memory default")) return false;
    return !store().save(Note{"x"});
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(read_text(file), "garbage");
}

TEST_F(StoreLoad, DefaultThatCannotBeSavedStaysInMemory) {
  ::chmod(dir_.c_str(), 0555);
  const bool ok = run_unprivileged([] {
    vantrell::log::LogCapture logs;
    if (store().load() != Note{}) return false;
    const auto warn = logs.find("Failed to save default Notes, using in-memory default");
    return logs.contains(LogLevel::Info, "Notes file not found, creating default storage") &&
           warn && warn->level == LogLevel::Warn &&
           warn->field_text("save_error") == "Permission denied (os error 13)";
  });
  ::chmod(dir_.c_str(), 0755);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(fs::exists(path("state")));
}

TEST_F(StoreLoad, CacheLeavesCorruptFileUntouchedUntilItsNextSave) {
  const fs::path file = path("data/cache.msgpack");
  write_text(file, "\xC1\xC1 not a cache");
  auto cache = store("data/cache.msgpack", "Symbols cache");
  EXPECT_EQ(cache.load_cache(), Note{});
  EXPECT_EQ(read_text(file), "\xC1\xC1 not a cache");
  EXPECT_EQ(folder_names(path("data")), std::vector<std::string>{"cache.msgpack"});
  EXPECT_TRUE(
      logs_.contains(LogLevel::Error, "Symbols cache load error, creating default storage"));
  EXPECT_EQ(logs_.events().size(), 1u);
  ASSERT_TRUE(cache.save(Note{"fresh"}));
  EXPECT_EQ(read_text(file), "note:fresh");
}

TEST_F(StoreLoad, CacheMissingFileSavesTheDefault) {
  auto cache = store("data/cache.msgpack", "Symbols cache");
  EXPECT_EQ(cache.load_cache(), Note{});
  EXPECT_EQ(read_text(path("data/cache.msgpack")), "note:default");
  EXPECT_TRUE(
      logs_.contains(LogLevel::Info, "Symbols cache file not found, creating default storage"));
}

TEST_F(StoreLoad, EmptyOrCommentOnlyYamlIsALoadErrorNotAMissingFile) {
  for (std::string_view text : {"", "  \n# only a comment\n"}) {
    logs_.clear();
    write_text(path("data/x.yaml"), text);
    auto s = store("data/x.yaml", "X");
    auto r = s.try_load();
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().is_parse());
    EXPECT_EQ(r.error().to_string(), "EOF while parsing a value");
    s.recover(r.error());
    EXPECT_TRUE(logs_.contains(LogLevel::Error, "X load error, creating default storage"));
    EXPECT_EQ(read_text(path("data/x.yaml")), "note:default");
    fs::remove(path("data/x.yaml").string() + std::string(kBackupSuffix));
  }
}

TEST_F(StoreLoad, TextThatIsNotUtf8IsCorrupt) {
  write_text(path("state/notes.ron"), "note:\xFF\xFE");
  auto r = store().try_load();
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().is_parse());
  // MessagePack is binary: the same bytes reach its reader.
  write_text(path("data/n.msgpack"), "note:\xFF\xFE");
  EXPECT_TRUE(store("data/n.msgpack").try_load());
}

TEST_F(StoreLoad, RawLoadHandsTheErrorToItsCaller) {
  auto s = store("price_alerts.ron", "PriceLevels");
  auto r = s.try_load();
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().is_not_found());
  EXPECT_EQ(r.error().to_string(), "No such file or directory (os error 2)");
  EXPECT_TRUE(logs_.events().empty());
  EXPECT_FALSE(fs::exists(path("price_alerts.ron")));
  // The caller takes the standard steps itself.
  EXPECT_EQ(s.recover(r.error()), Note{});
  EXPECT_TRUE(
      logs_.contains(LogLevel::Info, "PriceLevels file not found, creating default storage"));
  EXPECT_EQ(read_text(path("price_alerts.ron")), "note:default");
}

// A crash between the write of the temporary file and the rename leaves it behind; it does
// not affect the next load, and later saves write files of their own.
TEST_F(StoreLoad, LeftoverTemporaryFileDoesNotAffectLoad) {
  write_text(path("state/notes.ron"), "note:good");
  write_text(path("state/notes.ron.tmp"), "note:half-writ");
  write_text(path("state/notes.ron.tmp.999.1"), "garb");
  // A leftover with the name this process would pick next is skipped.
  for (int n = 1; n <= 3; ++n) {
    write_text(path("state/notes.ron.tmp." + std::to_string(::getpid()) + "." + std::to_string(n)),
               "x");
  }
  EXPECT_EQ(store().load().text, "good");
  ASSERT_TRUE(store().save(Note{"newer"}));
  EXPECT_EQ(store().load().text, "newer");
  EXPECT_EQ(read_text(path("state/notes.ron.tmp")), "note:half-writ");
  EXPECT_TRUE(logs_.events().empty());
}

// A save killed midway leaves "<file>.tmp.<pid>.<n>"; the start-up removes those whose writer
// is gone and leaves the rest.
TEST_F(StoreLoad, TemporariesOfWritersThatAreGoneAreRemoved) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::string dead = std::to_string(child);
  const std::string self = std::to_string(::getpid());
  const std::string parent = std::to_string(::getppid());
  struct Case {
    std::string name;
    bool removed;
  };
  const std::vector<Case> cases = {
      {"state/notes.ron.tmp." + dead + ".1", true},
      {"data/trade_log.msgpack.tmp." + dead + ".12", true},
      {"config/general.yaml.tmp." + dead + ".3", true},
      {"state/notes.ron.tmp." + self + ".1", false},  // this process's own save
      {"state/notes.ron.tmp." + parent + ".2", false},  // a living writer
      {"state/notes.ron.tmp", false},
      {"state/notes.ron.tmp.x.1", false},
      {"state/notes.ron.corrupt-1704067200.bak", false},
      {"state/notes.ron", false},
  };
  for (const auto& c : cases) write_text(path(c.name), "x");

  EXPECT_EQ(vantrell::core::storage::remove_stale_temporaries(), 3u);
  for (const auto& c : cases) EXPECT_EQ(fs::exists(path(c.name)), !c.removed) << c.name;
  const auto told = logs_.find("Removed a temporary file left by an interrupted save");
  ASSERT_TRUE(told);
  EXPECT_EQ(told->level, LogLevel::Info);
}

TEST_F(StoreSave, WritesTheWholeFileAndLeavesNoTemporaryFile) {
  write_text(path("state/notes.ron"), "note:a much longer old content");
  ASSERT_TRUE(store().save(Note{"b"}));
  EXPECT_EQ(read_text(path("state/notes.ron")), "note:b");
  EXPECT_EQ(folder_names(path("state")), std::vector<std::string>{"notes.ron"});
}

TEST_F(StoreSave, WriterErrorTouchesNothing) {
  write_text(path("state/notes.ron"), "note:old");
  auto r = store().save(Note{"unwritable"});
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().is<StoreError::Write>());
  EXPECT_EQ(r.error().to_string(), "cannot write this");
  EXPECT_EQ(read_text(path("state/notes.ron")), "note:old");
}

TEST_F(StoreSave, FolderThatCannotBeCreatedFailsWithTheIoError) {
  write_text(path("state"), "x");
  auto r = store().save(Note{"b"});
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().is_io());
  EXPECT_EQ(r.error().to_string(), "Not a directory (os error 20)");
}

TEST_F(StoreSave, ReadOnlyFolderFailsAndKeepsTheOldFile) {
  const fs::path file = path("state/notes.ron");
  write_text(file, "note:old");
  ::chmod(path("state").c_str(), 0555);
  ::chmod(file.c_str(), 0666);
  const bool ok = run_unprivileged([] {
    auto r = store().save(Note{"new"});
    return !r && r.error().to_string() == "Permission denied (os error 13)";
  });
  ::chmod(path("state").c_str(), 0755);
  EXPECT_TRUE(ok);
  EXPECT_EQ(read_text(file), "note:old");
  EXPECT_EQ(folder_names(path("state")), std::vector<std::string>{"notes.ron"});
}

TEST_F(StoreSave, AccountDataFilesAreOwnerOnly) {
  const mode_t old_mask = ::umask(022);
  ASSERT_TRUE(store("data/connections.yaml").save(Note{"x"}));
  ASSERT_TRUE(store("data/other.yaml").save(Note{"x"}));
  ASSERT_TRUE(Storage<Note>(StoreSpec{"data/flagged.ron", "F", LoadVariant::Standard, true})
                  .save(Note{"x"}));
  ::umask(old_mask);
  auto mode = [&](std::string_view rel) {
    return fs::status(path(rel)).permissions() & fs::perms::all;
  };
  EXPECT_EQ(mode("data/connections.yaml"), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(mode("data/flagged.ron"), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(mode("data/other.yaml"), fs::perms::owner_read | fs::perms::owner_write |
                                         fs::perms::group_read | fs::perms::others_read);
}

TEST_F(StoreSave, AbsolutePathIsUsedAsItIs) {
  const fs::path elsewhere = dir_ / "elsewhere" / "t.yaml";
  ASSERT_TRUE(store(elsewhere.string()).save(Note{"abs"}));
  EXPECT_EQ(read_text(elsewhere), "note:abs");
}

TEST(StorePaths, TemporaryAndBackupNames) {
  using vantrell::core::storage::backup_path_for;
  using vantrell::core::storage::temp_path_prefix;
  EXPECT_EQ(temp_path_prefix("state/levels.ron"), fs::path("state/levels.ron.tmp"));
  EXPECT_EQ(temp_path_prefix("data/x"), fs::path("data/x.tmp"));
  EXPECT_EQ(temp_path_prefix("data/.hidden"), fs::path("data/.hidden.tmp"));
  EXPECT_EQ(backup_path_for("/d/state/levels.ron", 1718000000),
            fs::path("/d/state/levels.ron.corrupt-1718000000.bak"));
}

}  // namespace
