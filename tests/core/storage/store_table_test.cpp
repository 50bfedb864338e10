#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/storage/store_table.h"

namespace {

using namespace vantrell::core::storage;

TEST(StoreTable, RowsAgreeWithTheStoreRules) {
  std::set<std::string_view> paths, labels;
  for (const StoreRow& row : store_table()) {
    EXPECT_TRUE(paths.insert(row.relative_path).second) << row.relative_path;
    if (!row.label.empty()) {
      EXPECT_TRUE(labels.insert(row.label).second) << row.label;
    }
    EXPECT_EQ(store_format(row.relative_path), row.format) << row.relative_path;
    EXPECT_EQ(row.owner_only, is_owner_only_store(row.relative_path)) << row.relative_path;
  }
  EXPECT_EQ(store_table().size(), 26u);
}

TEST(StoreTable, SpecOfAStore) {
  const StoreSpec levels = store_spec("state/levels.ron");
  EXPECT_EQ(levels.label, "Levels state");
  EXPECT_EQ(levels.variant, LoadVariant::Standard);
  const StoreSpec cache = store_spec("data/symbols_cache.msgpack");
  EXPECT_EQ(cache.label, "Symbols cache");
  EXPECT_EQ(cache.variant, LoadVariant::Cache);
  const StoreSpec alerts = store_spec("price_alerts.ron");
  EXPECT_EQ(alerts.label, "PriceLevels");
  EXPECT_EQ(alerts.variant, LoadVariant::Raw);
  EXPECT_TRUE(store_spec("data/connections.yaml").owner_only);
  EXPECT_EQ(find_store("state/nothing.ron"), nullptr);
  ASSERT_NE(find_store("state/modals.ron"), nullptr);
  EXPECT_EQ(find_store("state/modals.ron")->persist_target,
            PersistTarget::state(StateStore::Modals));
}

TEST(StoreTable, ThemeFileNamesStayInTheThemesFolder) {
  EXPECT_EQ(theme_file_relative_path("Midnight"), "themes/Midnight.yaml");
  EXPECT_EQ(theme_file_relative_path("Тёмная тема"), "themes/Тёмная тема.yaml");
  const std::string_view bad_names[] = {
      "", ".", "..", "../config/general", "a/b", "a\\b", std::string_view("a\0b", 3)};
  for (std::string_view bad : bad_names) {
    EXPECT_EQ(theme_file_relative_path(bad), std::nullopt) << bad;
  }
}

}  // namespace
