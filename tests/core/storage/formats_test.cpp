// The store rules over the real format engines (a format whose engine is not linked in is
// skipped).
#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/serde/serde.h"
#include "core/storage/io.h"
#include "tests/core/storage/fixture.h"

namespace storage_format_test {

struct Prefs {
  std::string name;
  std::uint32_t count = 0;
  std::vector<std::string> tags;
  std::optional<std::string> note;
  friend bool operator==(const Prefs&, const Prefs&) = default;
};
BOOST_DESCRIBE_STRUCT(Prefs, (), (name, count, tags, note))
inline void serde_record(vantrell::serde::RecordBuilder<Prefs>& r) {
  r.name("Prefs");
  r.field(&Prefs::tags).defaulted();
}

}  // namespace storage_format_test

namespace {

using namespace storage_test;
using storage_format_test::Prefs;
using vantrell::LogLevel;
using vantrell::core::storage::serde_format;
using vantrell::core::storage::Storage;
using vantrell::core::storage::store_format;
using vantrell::core::storage::StoreSpec;

class StoreFormats : public DataFolder, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    DataFolder::SetUp();
    if (vantrell::serde::format_engine(serde_format(store_format(GetParam()))) == nullptr) {
      GTEST_SKIP() << "no engine for " << GetParam();
    }
  }
};

TEST_P(StoreFormats, SavedValueLoadsBackAndCorruptFileIsSetAside) {
  Storage<Prefs> store(StoreSpec{GetParam(), "Prefs"});
  const Prefs value{"main", 3, {"a", "b"}, "Тест \"quoted\""};
  ASSERT_TRUE(store.save(value));
  EXPECT_EQ(store.load(), value);
  EXPECT_TRUE(logs_.events().empty());

  write_text(path(GetParam()), "\x92{[ not this");
  EXPECT_EQ(store.load(), Prefs{});
  EXPECT_TRUE(logs_.contains(LogLevel::Error, "Prefs load error, creating default storage"));
  EXPECT_TRUE(logs_.find("Backed up corrupt store before resetting to default"));
  EXPECT_EQ(store.try_load().value(), Prefs{});  // the default was written
}

INSTANTIATE_TEST_SUITE_P(Extensions, StoreFormats,
                         ::testing::Values("data/prefs.msgpack", "state/prefs.ron",
                                           "config/prefs.yaml"),
                         [](const auto& info) {
                           std::string name = info.param;
                           return name.substr(name.rfind('.') + 1);
                         });

using StoreYaml = DataFolder;
using StoreMsgPack = DataFolder;

TEST_F(StoreYaml, ExactlyOneDocument) {
  if (vantrell::serde::format_engine(vantrell::Format::Yaml) == nullptr) GTEST_SKIP();
  Storage<Prefs> store(StoreSpec{"config/p.yaml", "P"});
  write_text(path("config/p.yaml"), "name: a\ncount: 1\n");
  EXPECT_EQ(store.try_load().value(), (Prefs{"a", 1, {}, std::nullopt}));
  write_text(path("config/p.yaml"), "name: a\ncount: 1\n---\nname: b\ncount: 2\n");
  auto two = store.try_load();
  ASSERT_FALSE(two);
  EXPECT_TRUE(two.error().is_parse());
}

TEST_F(StoreMsgPack, WritesRecordsAsMaps) {
  Storage<Prefs> store(StoreSpec{"data/p.msgpack", "P"});
  ASSERT_TRUE(store.save(Prefs{"x", 1, {}, std::nullopt}));
  // {"name": "x", "count": 1, "tags": [], "note": nil}
  EXPECT_EQ(read_text(path("data/p.msgpack")), std::string("\x84\xA4name\xA1x\xA5"
                                                           "count\x01\xA4tags\x90\xA4note\xC0",
                                                           27));
}

}  // namespace
