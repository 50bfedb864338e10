#include <gtest/gtest.h>

#include "base/decimal/decimal.h"
#include "core/storage/ui_state/screener_defaults.h"
#include "tests/core/storage/fixture.h"

namespace {

using namespace storage_test;
using namespace vantrell::core::storage::ui_state;
using vantrell::Decimal;
using vantrell::LogLevel;
using vantrell::core::market::ExchangeName;

class ScreenerDefaultsFile : public DataFolder {
 protected:
  void SetUp() override {
    DataFolder::SetUp();
    if (vantrell::serde::format_engine(vantrell::Format::Ron) == nullptr) GTEST_SKIP();
  }
  fs::path file() const { return path("state/screener.ron"); }
  std::expected<ScreenerDefaults, vantrell::core::storage::StoreError> read(std::string_view text) {
    write_text(file(), text);
    return screener_defaults_store().try_load();
  }
};

TEST_F(ScreenerDefaultsFile, FirstStartWritesNoBundle) {
  EXPECT_EQ(load_screener_defaults(), ScreenerDefaults{});
  EXPECT_EQ(read_text(file()), "(\n    density: None,\n)");
  EXPECT_TRUE(
      logs_.contains(LogLevel::Info, "Screener defaults file not found, creating default storage"));
}

TEST_F(ScreenerDefaultsFile, BundleRoundTripWritesEveryField) {
  DensityFiltersBundle bundle;
  bundle.filters.hide_blacklist = true;
  bundle.filters.favorite_instruments.insert(FavoriteKey{"BTCUSDT", ExchangeName::Bybit,
                                                         ScreenerMarket::Futures,
                                                         Decimal::from_str("64000.50").value()});
  bundle.filters.blacklist = {{"ZZZ", ExchangeName::Okx, ScreenerMarket::Spot},
                              {"AAA", ExchangeName::Okx, ScreenerMarket::Spot}};
  bundle.filters.visible_exchanges.insert({ExchangeName::Binance, ScreenerMarket::Spot});
  bundle.filters.individual["BTCUSDT"].all.spot.min_initial = "100000";
  bundle.filters.common.per_exchange[ExchangeName::Gate].futures.avg_multiplier = "3";
  bundle.hide_usdt = true;
  ASSERT_TRUE(save_screener_defaults(ScreenerDefaults{bundle}));
  const std::string text = read_text(file());
  for (const char* part :
       {"density: Some((", "version: 1,", "column_order: [", "hide_usdt: true", "market: futures",
        "price: \"64000.50\"", "(Binance, spot)", "smart_level: true", "column_widths: ("}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  }
  EXPECT_LT(text.find("ZZZ"), text.find("AAA"));  // the blacklist keeps its order
  EXPECT_EQ(load_screener_defaults(), ScreenerDefaults{bundle});
}

TEST_F(ScreenerDefaultsFile, ReadingRules) {
  // No `density`, other fields: no bundle.
  EXPECT_EQ(read("(other: [1, 2])").value(), ScreenerDefaults{});
  // A bundle with only its two required fields takes the bundle's defaults; unknown keys
  // anywhere are dropped.
  auto minimal =
      read("(density: Some((version: 1, extra: (), filters: (hide_blacklist: true, x: 1))))");
  ASSERT_TRUE(minimal) << minimal.error().to_string();
  ASSERT_TRUE(minimal->density);
  const DensityFiltersBundle& b = *minimal->density;
  EXPECT_TRUE(b.filters.smart_level);
  EXPECT_TRUE(b.filters.hide_blacklist);
  EXPECT_EQ(b.filters.common.all.spot.avg_multiplier, "1");
  EXPECT_EQ(b.columns, DensityColumnVisibility{});
  EXPECT_TRUE(b.columns.time && b.columns.exchange && b.columns.distance && !b.columns.side);
  ASSERT_EQ(b.column_order.size(), 16u);
  EXPECT_EQ(b.column_order.front(), DensityColumnId::Time);
  EXPECT_EQ(b.column_order.back(), DensityColumnId::PrevLifetime);
  EXPECT_EQ(b.column_widths.symbol, 130.0f);
  EXPECT_EQ(b.column_widths.touch_count, 56.0f);
  EXPECT_FALSE(b.hide_usdt);

  for (const char* bad : {
           "(density: Some((filters: ())))",  // no version
           "(density: Some((version: 1)))",   // no filters
           "(density: None, density: None)",  // twice
           "(density: Some((version: 1, filters: (), version: 2)))",
           "(density: None) x",  // text after the root
       }) {
    EXPECT_FALSE(read(bad)) << bad;
  }

  // An unreadable file is set aside; none of its filters survive.
  write_text(file(), "(density: Some((filters: (hide_blacklist: true))))");
  EXPECT_EQ(load_screener_defaults(), ScreenerDefaults{});
  std::size_t backups = 0;
  for (const auto& name : folder_names(path("state")))
    backups += name.starts_with("screener.ron.corrupt-");
  EXPECT_EQ(backups, 1u);
}

}  // namespace
