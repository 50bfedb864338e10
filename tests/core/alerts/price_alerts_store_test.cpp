#include <gtest/gtest.h>

#include "base/decimal/decimal.h"
#include "core/alerts/price_alerts.h"
#include "tests/core/storage/fixture.h"

namespace {

using namespace storage_test;
using namespace vantrell::core::alerts;
using vantrell::Decimal;
using vantrell::LogLevel;

Decimal dec(const char* text) {
  return Decimal::from_str(text).value();
}

class PriceAlertsStoreFile : public DataFolder {
 protected:
  void SetUp() override {
    DataFolder::SetUp();
    if (vantrell::serde::format_engine(vantrell::Format::Ron) == nullptr) GTEST_SKIP();
  }
  fs::path file() const { return path("price_alerts.ron"); }
};

TEST_F(PriceAlertsStoreFile, StartUpWritesTheEmptyDefaultWhenMissing) {
  EXPECT_EQ(load_price_alerts(), PriceLevels{});
  EXPECT_TRUE(
      logs_.contains(LogLevel::Info, "PriceLevels file not found, creating default storage"));
  EXPECT_EQ(read_text(file()), "(\n    levels: {},\n)");
}

TEST_F(PriceAlertsStoreFile, LayoutKeepsScaleAndListOrder) {
  PriceLevels v;
  v.levels["BTCUSDT"] = {PriceLevel{dec("0.10"), CrossDirection::Below, std::nullopt, true},
                         PriceLevel{dec("64250.5"), CrossDirection::Above, "top", false}};
  ASSERT_TRUE(save_price_alerts(v));
  const std::string text = read_text(file());
  EXPECT_NE(text.find("price: \"0.10\""), std::string::npos) << text;
  EXPECT_NE(text.find("direction: Below"), std::string::npos) << text;
  EXPECT_NE(text.find("note: None"), std::string::npos) << text;
  EXPECT_NE(text.find("note: Some(\"top\")"), std::string::npos) << text;
  EXPECT_LT(text.find("0.10"), text.find("64250.5"));
  EXPECT_EQ(try_load_price_alerts().value(), v);
}

TEST_F(PriceAlertsStoreFile, ReadingRules) {
  struct Case {
    const char* text;
    bool loads;
  } cases[] = {
      {"(levels: {})", true},
      {"PriceLevels(levels: {\"A\": [PriceLevel(price: \"1.5E3\", direction: Above, "
       "one_shot: false, extra: (x: 1))]})",
       true},
      {"(levels: {\"A\": [(price: \"1\", direction: Above, one_shot: true)], "
       "\"A\": [(price: \"2\", direction: Below, one_shot: true)]})",
       true},
      {"Alerts(levels: {})", false},
      {"(levels: {\"A\": [Level(price: \"1\", direction: Above, one_shot: true)]})", false},
      {"()", false},
      {"(levels: {}, levels: {})", false},
      {"(levels: {\"A\": [(price: \"1\", direction: Above)]})", false},
      {"(levels: {\"A\": [(price: \"abc\", direction: Above, one_shot: true)]})", false},
      {"(levels: {\"A\": [(price: \"1\", direction: Sideways, one_shot: true)]})", false},
      {"(levels: {\"A\": [(price: \"1\", price: \"2\", direction: Above, one_shot: true)]})",
       false},
      {"(levels: {1: []})", false},
      {"(levels: {}) trailing", false},
  };
  for (const auto& c : cases) {
    write_text(file(), c.text);
    auto r = try_load_price_alerts();
    EXPECT_EQ(r.has_value(), c.loads) << c.text << (r ? "" : " " + r.error().to_string());
  }
  write_text(file(), cases[1].text);
  auto one = try_load_price_alerts().value();
  EXPECT_EQ(one.levels.at("A").at(0).price, Decimal(1500));
  EXPECT_EQ(one.levels.at("A").at(0).note, std::nullopt);
  write_text(file(), cases[2].text);
  EXPECT_EQ(try_load_price_alerts().value().levels.at("A").at(0).price, Decimal(2));
}

TEST_F(PriceAlertsStoreFile, UnreadableFileIsBackedUpAndReplaced) {
  write_text(file(), "(levels: {\"A\": [(price: \"1\", direction: Above)]})");
  EXPECT_EQ(load_price_alerts(), PriceLevels{});
  EXPECT_TRUE(logs_.contains(LogLevel::Error, "PriceLevels load error, creating default storage"));
  EXPECT_TRUE(
      logs_.contains(LogLevel::Warn, "Backed up corrupt store before resetting to default"));
  EXPECT_EQ(try_load_price_alerts().value(), PriceLevels{});
  std::size_t backups = 0;
  for (const auto& name : folder_names(dir_))
    backups += name.starts_with("price_alerts.ron.corrupt-");
  EXPECT_EQ(backups, 1u);
}

}  // namespace
