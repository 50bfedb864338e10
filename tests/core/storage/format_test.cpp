#include <gtest/gtest.h>

#include "core/storage/format.h"

namespace {

using vantrell::core::storage::storage_format_for_path;
using vantrell::core::storage::StorageFormat;
using vantrell::core::storage::store_format;

TEST(StorageFormat, ByExtension) {
  struct Case {
    const char* path;
    std::optional<StorageFormat> format;
  };
  const Case cases[] = {
      {"data/connections.yaml", StorageFormat::Yaml},
      {"data/a.yml", StorageFormat::Yaml},
      {"data/a.YAML", StorageFormat::Yaml},
      {"data/a.json", StorageFormat::Yaml},
      {"notes.txt", StorageFormat::Yaml},
      {"data/a.", StorageFormat::Yaml},  // empty extension
      {"state/levels.RON", StorageFormat::Ron},
      {"data/archive.tar.ron", StorageFormat::Ron},
      {"data/a.MsgPack", StorageFormat::MsgPack},
      {"a.b.msgpack", StorageFormat::MsgPack},
      {"data/a.msgpac\xE2\x84\xAA", StorageFormat::MsgPack},  // Kelvin sign lower-cases to k
      {"data/list", std::nullopt},
      {"config", std::nullopt},
      {"data/.ron", std::nullopt},
      {"data/.hidden", std::nullopt},
      {"", std::nullopt},
      {"/", std::nullopt},
      {"data/..", std::nullopt},
      {"data/a.r\xFFn", std::nullopt},  // not UTF-8
      {"data/levels.ron/", StorageFormat::Ron},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(storage_format_for_path(c.path), c.format) << c.path;
    EXPECT_EQ(store_format(c.path), c.format.value_or(StorageFormat::Yaml)) << c.path;
  }
}

}  // namespace
