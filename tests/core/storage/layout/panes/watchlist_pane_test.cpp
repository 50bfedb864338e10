// The watchlist pane record: every field defaulted, the filter's texts kept as typed, the
// favourites as an ordered set, its sort record, and its MessagePack and YAML forms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/storage/layout/panes/watchlist.h"
#include "tests/core/storage/layout/panes/support.h"
#include "tests/core/records/msgpack_builder.h"

namespace {

using namespace layout_panes_test;
using namespace vantrell::core::storage::layout::panes;
using records_test::Mp;
using vantrell::core::market::ExchangeName;
using vantrell::core::market::MarketType;

WatchlistPane sample_pane() {
  WatchlistPane p;
  p.exchange = {ExchangeName::Binance, MarketType::Spot};
  p.favorites = {"ethusdt", "BTCUSDT", "ETHUSDT"};
  p.sort = WatchlistSort{WatchlistSortColumn::Volume, false};
  p.filter.min_change = "abc";
  p.filter.min_volume = "1000000";
  p.filter.quote_asset = "";
  p.filter.favorites_only = true;
  p.columns.change = false;
  p.column_widths.price = 12.5F;
  return p;
}

TEST(WatchlistPaneRecord, AnEmptyRecordIsANewPane) {
  const WatchlistPane d;
  EXPECT_FALSE(d.exchange || d.sort || d.filter.quote_asset || d.filter.favorites_only);
  EXPECT_TRUE(d.favorites.empty());
  EXPECT_EQ(d.columns, (WatchlistColumnVisibility{true, true, true}));
  EXPECT_EQ(d.column_widths, (WatchlistColumnWidthsState{130, 90, 90, 110}));
  EXPECT_EQ(read_ok<WatchlistPane>(Format::Ron, "()"), d);
  EXPECT_EQ(read_ok<WatchlistPane>(Format::Yaml, "{}"), d);
  EXPECT_EQ(read_ok<WatchlistPane>(Format::MessagePack, Mp().map(0)), d);
  // Every field is written, whatever it holds; the order never depends on the values.
  EXPECT_EQ(write(Format::Ron, d),
            "(\n"
            "    exchange: None,\n"
            "    favorites: [],\n"
            "    sort: None,\n"
            "    filter: (\n"
            "        min_change: \"\",\n"
            "        max_change: \"\",\n"
            "        min_volume: \"\",\n"
            "        max_volume: \"\",\n"
            "        min_price: \"\",\n"
            "        max_price: \"\",\n"
            "        quote_asset: None,\n"
            "        favorites_only: false,\n"
            "    ),\n"
            "    columns: (\n"
            "        price: true,\n"
            "        change: true,\n"
            "        volume: true,\n"
            "    ),\n"
            "    column_widths: (\n"
            "        symbol: 130.0,\n"
            "        price: 90.0,\n"
            "        change: 90.0,\n"
            "        volume: 110.0,\n"
            "    ),\n"
            ")");
}

TEST(WatchlistPaneRecord, EveryFormKeepsTextsSomeEmptyAndTheSortedFavourites) {
  const WatchlistPane p = sample_pane();
  for (Format f : {Format::Ron, Format::Yaml, Format::MessagePack}) {
    SCOPED_TRACE(static_cast<int>(f));
    EXPECT_EQ(round_trip(f, p), p);
  }
  // Upper-case texts sort before lower-case ones.
  const std::string ron = write(Format::Ron, p);
  EXPECT_NE(
      ron.find("favorites: [\n        \"BTCUSDT\",\n        \"ETHUSDT\",\n        \"ethusdt\",\n"
               "    ],"),
      std::string::npos);
  EXPECT_NE(ron.find("quote_asset: Some(\"\"),"), std::string::npos);
  EXPECT_NE(ron.find("sort: Some((\n        column: Volume,\n        descending: false,\n    )),"),
            std::string::npos);
  // A repeated favourite is held once.
  EXPECT_EQ(read_ok<WatchlistPane>(Format::Ron, "(favorites: [\"B\", \"A\", \"B\"])").favorites,
            (std::set<std::string>{"A", "B"}));

  // YAML: an empty quote asset is a quoted empty text, none is null; both read back apart.
  const std::string yaml = write(Format::Yaml, p);
  EXPECT_NE(yaml.find("quote_asset: ''"), std::string::npos) << yaml;
  WatchlistPane none = p;
  none.filter.quote_asset.reset();
  const std::string yaml_none = write(Format::Yaml, none);
  EXPECT_NE(yaml_none.find("quote_asset: null"), std::string::npos) << yaml_none;
  EXPECT_EQ(round_trip(Format::Yaml, none), none);
}

TEST(WatchlistPaneRecord, YamlWidthsAndSpecialValues) {
  WatchlistPane p;
  p.column_widths.price = std::numeric_limits<float>::quiet_NaN();
  p.column_widths.change = std::numeric_limits<float>::infinity();
  p.column_widths.volume = -std::numeric_limits<float>::infinity();
  const std::string yaml = write(Format::Yaml, p);
  EXPECT_NE(yaml.find("column_widths:\n  symbol: 130.0\n  price: .nan\n  change: .inf\n"
                      "  volume: -.inf\n"),
            std::string::npos)
      << yaml;
  const auto back = read_ok<WatchlistPane>(Format::Yaml, yaml);
  EXPECT_TRUE(std::isnan(back.column_widths.price));
  EXPECT_EQ(back.column_widths.change, p.column_widths.change);
  EXPECT_EQ(back.column_widths.volume, p.column_widths.volume);
}

TEST(WatchlistPaneRecord, MessagePackBytes) {
  WatchlistPane p;
  p.favorites = {"ETHUSDT", "BTCUSDT"};
  Mp expected;
  expected.map(6).str("exchange").nil();
  expected.str("favorites").arr(2).str("BTCUSDT").str("ETHUSDT");
  expected.str("sort").nil();
  expected.str("filter").map(8);
  for (const char* bound :
       {"min_change", "max_change", "min_volume", "max_volume", "min_price", "max_price"}) {
    expected.str(bound).str("");
  }
  expected.str("quote_asset").nil().str("favorites_only").boolean(false);
  expected.str("columns").map(3).str("price").boolean(true).str("change").boolean(true);
  expected.str("volume").boolean(true);
  // 130, 90, 90 and 110 as 32-bit floats.
  expected.str("column_widths").map(4);
  expected.str("symbol").raw(std::string("\xca\x43\x02\x00\x00", 5));
  expected.str("price").raw(std::string("\xca\x42\xb4\x00\x00", 5));
  expected.str("change").raw(std::string("\xca\x42\xb4\x00\x00", 5));
  expected.str("volume").raw(std::string("\xca\x42\xdc\x00\x00", 5));
  EXPECT_EQ(hex(write(Format::MessagePack, p)), hex(expected));

  WatchlistPane q;
  q.filter.quote_asset = "USDT";
  EXPECT_NE(write(Format::MessagePack, q).find("\xabquote_asset\xa4USDT"), std::string::npos);
}

TEST(WatchlistPaneRecord, MessagePackKeysArraysAndBytes) {
  // Key 3 is the filter; key 6 is past the last field and skipped.
  auto p = read_ok<WatchlistPane>(
      Format::MessagePack,
      Mp().map(2).uint(3).map(1).uint(7).boolean(true).uint(6).arr(1).str("x"));
  EXPECT_TRUE(p.filter.favorites_only);
  EXPECT_EQ(p.columns, WatchlistColumnVisibility{});

  // A filter array fills the first fields; nine values are one too many.
  auto f = read_ok<WatchlistFilter>(Format::MessagePack, Mp().arr(3).str("1").str("2").str("3"));
  EXPECT_EQ(f.min_volume, "3");
  EXPECT_EQ(f.max_volume, "");
  Mp nine;
  nine.arr(9);
  for (int i = 0; i < 6; ++i) nine.str("");
  nine.nil().boolean(false).boolean(false);
  EXPECT_EQ(read_error<WatchlistFilter>(Format::MessagePack, nine),
            "array had incorrect length, expected 8");
  EXPECT_EQ(read_ok<WatchlistFilter>(Format::MessagePack, Mp().bin("")), WatchlistFilter{});
  EXPECT_FALSE(read_error<WatchlistFilter>(Format::MessagePack, Mp().bin("\x01")).empty());

  // The pane's array needs at least its exchange.
  EXPECT_EQ(read_error<WatchlistPane>(Format::MessagePack, Mp().arr(0)),
            "invalid length 0, expected struct WatchlistPane with 6 elements");
  EXPECT_EQ(read_error<WatchlistPane>(Format::MessagePack, Mp().bin("")),
            "invalid length 0, expected struct WatchlistPane with 6 elements");
  EXPECT_EQ(read_ok<WatchlistPane>(Format::MessagePack, Mp().arr(1).nil()), WatchlistPane{});
  Mp seven;
  seven.arr(7).nil().arr(0).nil().map(0).map(0).map(0).nil();
  EXPECT_FALSE(read_error<WatchlistPane>(Format::MessagePack, seven).empty());
}

TEST(WatchlistPaneRecord, ReadFailuresAndSkippedKeys) {
  EXPECT_EQ(read_error<WatchlistFilter>(Format::Yaml, "quote_asset: a\nquote_asset: a\n")
                .find("duplicate field `quote_asset`"),
            0u);
  EXPECT_FALSE(
      read_error<WatchlistPane>(Format::Ron, "(filter: (favorites_only: \"yes\"))").empty());
  EXPECT_FALSE(read_error<WatchlistPane>(Format::Ron, "(favorites: \"BTC\")").empty());
  // A key of a later version is skipped and not written back.
  auto p = read_ok<WatchlistPane>(Format::Ron,
                                  "(filter: (max_price: \"\", min_spread: [1, 2]), added: (a: 1))");
  EXPECT_EQ(p, WatchlistPane{});
  EXPECT_EQ(write(Format::Ron, p).find("min_spread"), std::string::npos);
}

TEST(WatchlistSortRecord, ReadsByTheWatchlistColumnsOnly) {
  EXPECT_EQ(read_ok<WatchlistSort>(Format::Ron, "WatchlistSort(descending: true, column: Price)"),
            (WatchlistSort{WatchlistSortColumn::Price, true}));
  EXPECT_EQ(read_ok<WatchlistSort>(Format::Ron,
                                   "(column: Change, note: [(x: 1)], descending: "
                                   "false)"),
            (WatchlistSort{WatchlistSortColumn::Change, false}));
  struct Case {
    const char* in;
    const char* error;
  };
  const Case cases[] = {
      {"(column: volume, descending: true)",
       "1:16: Unexpected variant named `volume` in enum `SortColumn`, expected one of `Change`, "
       "`Volume`, or `Price` instead"},
      {"(column: Volume, descending: true, descending: true)",
       "1:46: Unexpected duplicate field named `descending` in `WatchlistSort`"},
      {"()", "1:2: Unexpected missing field named `column` in `WatchlistSort`"},
      {"(column: Volume)", "1:16: Unexpected missing field named `descending` in `WatchlistSort`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(read_error<WatchlistSort>(Format::Ron, c.in), c.error);
  }
  EXPECT_FALSE(
      read_error<WatchlistSort>(Format::Ron, "AnalysisSort(column: Price, descending: true)")
          .empty());
  EXPECT_EQ(read_error<WatchlistSort>(Format::MessagePack, Mp().arr(2).uint(3).boolean(true)),
            "invalid value: integer `3`, expected variant index 0 <= i < 3");
}

}  // namespace
