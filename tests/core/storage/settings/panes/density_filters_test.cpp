// The density screener's filters: their stored form in RON, YAML and MessagePack, and how the
// screener uses the tickers, favourites, blacklist and visible markets they hold.
#include <gtest/gtest.h>

#include <string>

#include "base/serde/serde.h"
#include "core/storage/settings/panes/density_filters.h"
#include "tests/core/records/msgpack_builder.h"
#include "tests/core/storage/settings/panes/read_cases.h"

namespace {

using namespace panes_test;
using namespace vantrell::core::storage::settings::panes;
using records_test::Mp;
using vantrell::Decimal;
using vantrell::core::market::ExchangeName;
using vantrell::core::records::FilterMark;
using vantrell::core::records::SectionFilter;
using vantrell::core::records::Side;
using vantrell::core::storage::ui_state::BlacklistKey;
using vantrell::core::storage::ui_state::FavoriteKey;

Decimal dec(const char* text) {
  return *Decimal::from_str(text);
}

bool is_default(const DensityFilters& f) {
  return f == DensityFilters{} && f.smart_level && !f.smart_level_sound && !f.hide_blacklist;
}

TEST(DensityFiltersRecord, WritesTheNineKeysInOrder) {
  auto ron = vantrell::to_bytes(Format::Ron, DensityFilters{});
  ASSERT_TRUE(ron) << ron.error().to_string();
  std::size_t at = 0;
  for (const char* key :
       {"    common: (", "    individual: {}", "    individual_draft_scope: (",
        "    smart_level: true", "    smart_level_sound: false", "    hide_blacklist: false",
        "    favorite_instruments: []", "    blacklist: []", "    visible_exchanges: []"}) {
    auto found = ron->find(std::string("\n") + key, at);
    ASSERT_NE(found, std::string::npos) << key << "\n" << *ron;
    at = found + 1;
  }
  std::string yaml = yaml_of(DensityFilters{});
  EXPECT_NE(yaml.find("favorite_instruments: []\nblacklist: []\nvisible_exchanges: []\n"),
            std::string::npos)
      << yaml;
}

TEST(DensityFiltersRecord, RoundTripsInEveryForm) {
  DensityFilters f;
  f.smart_level = false;
  f.hide_blacklist = true;
  f.favorite_instruments.insert(
      {"BTCUSDT", ExchangeName::Binance, ScreenerMarket::Futures, dec("0.50")});
  f.blacklist = {{"XRPUSDT", ExchangeName::Okx, ScreenerMarket::Spot},
                 {"XRPUSDT", ExchangeName::Okx, ScreenerMarket::Spot}};
  f.visible_exchanges = {{ExchangeName::Bybit, ScreenerMarket::Spot}};
  f.individual["ETHUSDT"].all.futures.min_initial = "100000";
  f.common.per_exchange[ExchangeName::Okx].spot.side_marks = {{Side::Bid, FilterMark::Include}};
  for (Format format : {Format::Yaml, Format::Ron, Format::MessagePack}) {
    EXPECT_EQ(round_trip(format, f), f) << format_name(format);
  }
  auto ron = vantrell::to_bytes(Format::Ron, f);
  ASSERT_TRUE(ron);
  EXPECT_NE(ron->find("market: futures,"), std::string::npos) << *ron;
  EXPECT_NE(ron->find("price: \"0.50\","), std::string::npos) << *ron;
  EXPECT_NE(ron->find("visible_exchanges: [\n        (Bybit, spot),\n    ],"), std::string::npos)
      << *ron;
}

TEST(DensityFiltersRecord, Reads) {
  run_cases<DensityFilters>({
      {"no keys", Format::Ron, "()", is_default, ""},
      {"with its record name", Format::Ron, "DensityFilters(hide_blacklist: true)",
       [](const DensityFilters& f) { return f.hide_blacklist && f.smart_level; }, ""},
      {"empty yaml value", Format::Yaml, "", is_default, ""},
      {"sound without smart_level", Format::Yaml, "smart_level_sound: true\n",
       [](const DensityFilters& f) { return f.smart_level && f.smart_level_sound; }, ""},
      {"common twice", Format::Ron, "(common: (), common: ())", nullptr,
       "1:20: Unexpected duplicate field named `common` in `DensityFilters`"},
      {"common twice in yaml", Format::Yaml, "common: {}\ncommon: {}\n", nullptr,
       "duplicate field `common`"},
      {"unknown key", Format::Ron, "(columns: [1, 2], hide_blacklist: true)",
       [](const DensityFilters& f) { return f.hide_blacklist; }, ""},
      {"blacklist entry without market", Format::Ron,
       "(blacklist: [(symbol: \"A\", exchange: Okx)])", nullptr,
       "1:41: Unexpected missing field named `market` in `BlacklistKey`"},
      {"favorite without price", Format::Yaml,
       "favorite_instruments:\n- {symbol: A, exchange: Okx, market: spot}\n", nullptr,
       "favorite_instruments[0]: missing field `price` at line 2 column 3"},
      {"entry without keys", Format::Yaml, "blacklist:\n- {}\n", nullptr,
       "blacklist[0]: missing field `symbol` at line 2 column 3"},
      {"market in upper case", Format::Yaml,
       "blacklist:\n- {symbol: A, exchange: Okx, market: Spot}\n", nullptr,
       "blacklist[0].market: unknown variant `Spot`, expected `spot` or `futures` at line 2 "
       "column 38"},
      {"market names", Format::Ron, "(visible_exchanges: [(Okx, spot), (Okx, futures)])",
       [](const DensityFilters& f) {
         return f.visible_exchanges.size() == 2 &&
                f.visible_exchanges.contains({ExchangeName::Okx, ScreenerMarket::Futures});
       },
       ""},
      {"pair of three", Format::Yaml, "visible_exchanges:\n- [Okx, spot, spot]\n", nullptr,
       "visible_exchanges[0][2]: invalid length 3, expected fewer elements in array at line 2 "
       "column 15"},
      {"pair of one", Format::Ron, "(visible_exchanges: [(Okx)])", nullptr,
       "1:26: Expected a tuple of size 2 but found one element"},
      {"equal favorites read as one, equal blacklist entries as two", Format::Yaml,
       "favorite_instruments:\n"
       "- {symbol: A, exchange: Okx, market: spot, price: '0.50'}\n"
       "- {symbol: A, exchange: Okx, market: spot, price: 0.5}\n"
       "blacklist:\n"
       "- {symbol: B, exchange: Okx, market: spot}\n"
       "- {symbol: B, exchange: Okx, market: spot}\n",
       [](const DensityFilters& f) {
         return f.favorite_instruments.size() == 1 && f.blacklist.size() == 2;
       },
       ""},
      {"a ticker given twice keeps the later scope", Format::Ron,
       "(individual: {\"ETH\": (all: (spot: (min_initial: \"1\"))), \"ETH\": (all: (spot: "
       "(min_initial: \"2\")))})",
       [](const DensityFilters& f) {
         return f.individual.size() == 1 && f.individual.at("ETH").all.spot.min_initial == "2";
       },
       ""},
      {"unknown exchange", Format::Ron,
       "(blacklist: [(symbol: \"A\", exchange: Nasdaq, market: spot)])", nullptr,
       "1:44: Unexpected variant named `Nasdaq` in enum `ExchangeName`, expected one of `Alor`, "
       "`Aster`, `Binance`, `BingX`, `Bitget`, `Bitmart`, `Bitrue`, `Bitunix`, `Blofin`, "
       "`Bybit`, `Coinex`, `EdgeX`, `Gate`, `Hotcoin`, `Hyperliquid`, `Kucoin`, `Lighter`, "
       "`Mexc`, `Okx`, `Phemex`, `Polymarket`, `Reya`, `Toobit`, `Xpbee`, or `Xt` instead"},
      {"map keyed by index", Format::MessagePack,
       Mp().map(2).uint(5).boolean(true).uint(9).nil().bytes(),
       [](const DensityFilters& f) { return f.hide_blacklist; }, ""},
      {"short array", Format::MessagePack, Mp().arr(4).map(0).map(0).map(0).boolean(false).bytes(),
       [](const DensityFilters& f) {
         return !f.smart_level && f.blacklist.empty() && !f.hide_blacklist;
       },
       ""},
  });
}

TEST(DensityFiltersUse, ReducedTickers) {
  EXPECT_EQ(reduced_ticker("btc-usdt"), "BTCUSDT");
  EXPECT_EQ(reduced_ticker("eth/usdt"), "ETHUSDT");
  EXPECT_EQ(reduced_ticker(" 1000pepe_usdt "), "1000PEPEUSDT");
  EXPECT_EQ(reduced_ticker("-/ _"), "");
  EXPECT_EQ(reduced_ticker("тест"), "");
}

TEST(DensityFiltersUse, SavingAndOpeningIndividualFilters) {
  DensityFilters f;
  f.individual_draft_scope.all.spot.min_initial = "5";
  EXPECT_FALSE(save_individual_filter(f, "-/-"));
  EXPECT_TRUE(f.individual.empty());
  EXPECT_EQ(f.individual_draft_scope.all.spot.min_initial, "5");

  EXPECT_TRUE(save_individual_filter(f, "eth/usdt"));
  EXPECT_EQ(f.individual.at("ETHUSDT").all.spot.min_initial, "5");
  EXPECT_EQ(f.individual_draft_scope, DensityScope{});

  f.individual_draft_scope.all.spot.min_initial = "6";
  EXPECT_TRUE(save_individual_filter(f, "ETHUSDT"));
  EXPECT_EQ(f.individual.size(), 1u);
  EXPECT_EQ(f.individual.at("ETHUSDT").all.spot.min_initial, "6");

  open_individual_filter(f, "eth-usdt");
  EXPECT_EQ(f.individual_draft_scope.all.spot.min_initial, "6");
  open_individual_filter(f, "BTCUSDT");
  EXPECT_EQ(f.individual_draft_scope, DensityScope{});
}

TEST(DensityFiltersUse, VisibleExchanges) {
  DensityFilters f;
  EXPECT_TRUE(is_exchange_visible(f, ExchangeName::Okx, ScreenerMarket::Spot));
  toggle_visible_exchange(f, ExchangeName::Binance, ScreenerMarket::Futures);
  EXPECT_TRUE(is_exchange_visible(f, ExchangeName::Binance, ScreenerMarket::Futures));
  EXPECT_FALSE(is_exchange_visible(f, ExchangeName::Binance, ScreenerMarket::Spot));
  EXPECT_FALSE(is_exchange_visible(f, ExchangeName::Okx, ScreenerMarket::Futures));
  toggle_visible_exchange(f, ExchangeName::Binance, ScreenerMarket::Futures);
  EXPECT_TRUE(f.visible_exchanges.empty());
  EXPECT_TRUE(is_exchange_visible(f, ExchangeName::Okx, ScreenerMarket::Spot));
}

TEST(DensityFiltersUse, FavoritesAndBlacklist) {
  DensityFilters f;
  f.favorite_instruments.insert(
      {"btc-usdt", ExchangeName::Bybit, ScreenerMarket::Futures, dec("0.50")});
  f.blacklist.push_back({"XRPUSDT", ExchangeName::Okx, ScreenerMarket::Spot});
  EXPECT_TRUE(is_favorite(f, ExchangeName::Bybit, ScreenerMarket::Futures, "BTCUSDT", dec("0.5")));
  EXPECT_FALSE(
      is_favorite(f, ExchangeName::Bybit, ScreenerMarket::Futures, "BTCUSDT", dec("0.51")));
  EXPECT_FALSE(is_favorite(f, ExchangeName::Bybit, ScreenerMarket::Spot, "BTCUSDT", dec("0.5")));
  EXPECT_TRUE(is_blacklisted(f, ExchangeName::Okx, ScreenerMarket::Spot, "xrp-usdt"));
  EXPECT_FALSE(is_blacklisted(f, ExchangeName::Okx, ScreenerMarket::Futures, "XRPUSDT"));
}

TEST(DensityFiltersUse, RowFilterTakesGapsFromTheCommonFilter) {
  DensityFilters f;
  f.common.all.futures.min_initial = "100";
  f.common.all.futures.max_distance = "5";
  f.common.all.futures.side_marks = {{Side::Ask, FilterMark::Exclude}};
  f.common.per_exchange[ExchangeName::Okx].futures.min_initial = "200";
  SectionFilter& own = f.individual["ETHUSDT"].all.futures;
  own.min_initial = "300";
  own.max_distance = "  ";
  own.status_marks = {{vantrell::core::records::DensityStatus::Dead, FilterMark::Exclude}};

  EXPECT_EQ(row_section_filter(f, ExchangeName::Bybit, ScreenerMarket::Futures, "BTCUSDT"),
            f.common.all.futures);
  EXPECT_EQ(
      row_section_filter(f, ExchangeName::Okx, ScreenerMarket::Futures, "BTCUSDT").min_initial,
      "200");
  SectionFilter row =
      row_section_filter(f, ExchangeName::Bybit, ScreenerMarket::Futures, "eth-usdt");
  EXPECT_EQ(row.min_initial, "300");
  EXPECT_EQ(row.max_distance, "5");
  EXPECT_EQ(row.side_marks, f.common.all.futures.side_marks);
  EXPECT_EQ(row.status_marks, own.status_marks);
  EXPECT_EQ(row.avg_multiplier, "1");
}

}  // namespace
