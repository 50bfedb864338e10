// A file that loads only in part (a key of the stored record that no field takes) is kept as
// it was: the load says what it reset, and the next save gives the file a backup name first.
#include <gtest/gtest.h>

#include <boost/describe/class.hpp>

#include "base/serde/record.h"
#include "core/storage/io.h"
#include "tests/core/storage/fixture.h"

namespace storage_test {

struct Shelf {
  std::string name = "unnamed";
  std::vector<int> items;
  friend bool operator==(const Shelf&, const Shelf&) = default;
};
BOOST_DESCRIBE_STRUCT(Shelf, (), (name, items))
inline void serde_record(vantrell::serde::RecordBuilder<Shelf>& r) {
  r.name("Shelf").all_defaulted();
}

}  // namespace storage_test

namespace {

using namespace storage_test;
using vantrell::LogLevel;
using vantrell::core::storage::Storage;
using vantrell::core::storage::StoreSpec;

constexpr std::string_view kBackupSuffix = ".corrupt-1704067200.bak";

struct FormatCase {
  std::string path;
  std::string misspelt;  // `name` written `nmae`, the items read
  std::string older;     // no `name` at all: an older form, nothing lost
};

// Text forms are written here by hand; MessagePack bytes by the engine's own writer, with the
// key damaged in place.
std::vector<FormatCase> format_cases() {
  using vantrell::core::storage::StorageFormat;
  using vantrell::core::storage::StoreCodec;
  std::string msgpack = *StoreCodec<Shelf>::write(StorageFormat::MsgPack, Shelf{"mine", {1, 2}});
  msgpack.replace(msgpack.find("name"), 4, "nmae");
  return {
      {"state/shelf.yaml", "nmae: mine\nitems:\n- 1\n- 2\n", "items:\n- 1\n- 2\n"},
      {"state/shelf.ron", "(\n    nmae: \"mine\",\n    items: [1, 2],\n)\n",
       "(\n    items: [1, 2],\n)\n"},
      {"state/shelf.msgpack", msgpack,
       std::string("\x81\xa5items\x92\x01\x02", 10)},
  };
}

using PartlyReadStore = DataFolder;

TEST_F(PartlyReadStore, KeepsTheFileAsABackupBeforeTheNextSaveOnly) {
  for (const auto& c : format_cases()) {
    SCOPED_TRACE(c.path);
    const Storage<Shelf> store(StoreSpec{c.path, "Shelf"});
    write_text(path(c.path), c.misspelt);
    logs_.clear();

    const Shelf loaded = store.load();
    EXPECT_EQ(loaded, (Shelf{"unnamed", {1, 2}}));
    EXPECT_EQ(read_text(path(c.path)), c.misspelt);  // the load writes nothing
    const auto told = logs_.find(
        "Shelf read in part; the file is kept as a backup before it is saved again");
    ASSERT_TRUE(told);
    EXPECT_EQ(told->level, LogLevel::Warn);
    EXPECT_EQ(told->target, "vantrell_core::storage::io");
    EXPECT_EQ(told->field_text("path"), "\"" + path(c.path).string() + "\"");
    EXPECT_EQ(told->field_text("reset"),
              "unknown key `nmae` skipped; `name` reset to its defaults");

    ASSERT_TRUE(store.save(Shelf{"new", {3}}));
    const fs::path backup = path(c.path).string() + std::string(kBackupSuffix);
    EXPECT_EQ(read_text(backup), c.misspelt);
    EXPECT_EQ(store.load(), (Shelf{"new", {3}}));
    const auto kept = logs_.find("Backed up partly read store before saving over it");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->level, LogLevel::Warn);
    EXPECT_EQ(kept->field_text("backup"), "\"" + backup.string() + "\"");

    // Once kept, later saves replace the file as usual.
    ASSERT_TRUE(store.save(Shelf{"newer", {}}));
    EXPECT_EQ(read_text(backup), c.misspelt);
    EXPECT_FALSE(fs::exists(path(c.path).string() + ".corrupt-1704067200-1.bak"));
  }
}

TEST_F(PartlyReadStore, AnOlderFormWithoutAFieldIsNoLoss) {
  for (const auto& c : format_cases()) {
    SCOPED_TRACE(c.path);
    const Storage<Shelf> store(StoreSpec{c.path, "Shelf"});
    write_text(path(c.path), c.older);
    logs_.clear();
    EXPECT_EQ(store.load(), (Shelf{"unnamed", {1, 2}}));
    ASSERT_TRUE(store.save(Shelf{"new", {3}}));
    EXPECT_TRUE(logs_.events().empty());
    for (const auto& name : folder_names(path("state"))) {
      EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
    }
  }
}

// A file mended by hand before the save is read whole: nothing is kept any more.
TEST_F(PartlyReadStore, AWholeReadBeforeTheSaveClearsTheBackup) {
  const Storage<Shelf> store(StoreSpec{"state/shelf.yaml", "Shelf"});
  write_text(path("state/shelf.yaml"), "nmae: mine\n");
  (void)store.load();
  write_text(path("state/shelf.yaml"), "name: mine\n");
  EXPECT_EQ(store.load().name, "mine");
  ASSERT_TRUE(store.save(Shelf{"new", {}}));
  EXPECT_EQ(folder_names(path("state")), std::vector<std::string>{"shelf.yaml"});
}

}  // namespace
