// The table settings: the `tables` section and the trades, positions and balances records it
// shares with the table panes of the window layout.
#include <gtest/gtest.h>

#include <string>

#include "base/serde/serde.h"
#include "base/time/time_delta.h"
#include "core/records/tables.h"
#include "tests/core/records/msgpack_builder.h"
#include "tests/core/storage/settings/panes/read_cases.h"

namespace {

using namespace panes_test;
using namespace vantrell::core::records;
using records_test::Mp;
using vantrell::TimeDelta;

const std::string kTradesVisibility =
    "{date: true, time: true, exchange: true, market_type: true, connection: false, symbol: "
    "true, action: true, price: true, quantity: true, pnl: true}";
const std::string kPositionsVisibility =
    "{exchange: true, connection: false, symbol: true, side: true, avg_price: true, quantity: "
    "true, quote_quantity: true, percent: true, pnl: true}";
const std::string kBalancesVisibility =
    "{exchange: true, market_type: true, connection: false, asset: true, amount: true, pnl: "
    "true}";

TEST(TableSettings, DefaultRecords) {
  Tables t;
  EXPECT_EQ(t.font_size, 14u);
  EXPECT_EQ(t.trades.settings.max_period, TimeDelta::days(7));
  EXPECT_TRUE(t.trades.settings.merge_by_order);
  EXPECT_TRUE(t.trades.settings.compact_symbols);
  EXPECT_FALSE(t.trades.settings.grouping);
  EXPECT_EQ(t.trades.filter, TradesFilter{});
  EXPECT_EQ(
      t.trades.visibility,
      (TradesVisibility{
          .connection = false, .quote_quantity = false, .commission = false, .funding = false}));
  EXPECT_TRUE(t.trades.visibility.date && t.trades.visibility.pnl);
  EXPECT_TRUE(t.positions.settings.compact_symbols);
  EXPECT_TRUE(t.positions.settings.compact_prices && t.positions.settings.compact_volumes);
  EXPECT_FALSE(t.positions.visibility.connection || t.positions.visibility.close);
  EXPECT_TRUE(t.positions.visibility.exchange && t.positions.visibility.quote_quantity &&
              t.positions.visibility.pnl);
  EXPECT_FALSE(t.balances.visibility.connection || t.balances.visibility.reset);
  EXPECT_TRUE(t.balances.visibility.available && t.balances.visibility.locked);
  EXPECT_FALSE(t.balances.settings.compact_volumes);
  EXPECT_EQ(t.balances.filter, BalancesFilter{});
}

TEST(TableSettings, YamlOfTheDefaults) {
  EXPECT_EQ(yaml_of(Tables{}),
            "font_size: 14\n"
            "trades:\n"
            "  settings:\n"
            "    max_period: 7\n"
            "    merge_by_order: true\n"
            "    compact_symbols: true\n"
            "    grouping: null\n"
            "  filter:\n"
            "    exchange: null\n"
            "    market_type: null\n"
            "    connection: null\n"
            "    symbol: null\n"
            "  visibility:\n"
            "    date: true\n"
            "    time: true\n"
            "    exchange: true\n"
            "    market_type: true\n"
            "    connection: false\n"
            "    symbol: true\n"
            "    action: true\n"
            "    price: true\n"
            "    quantity: true\n"
            "    quote_quantity: false\n"
            "    pnl: true\n"
            "    commission: false\n"
            "    funding: false\n"
            "positions:\n"
            "  settings:\n"
            "    compact_symbols: true\n"
            "    grouping: null\n"
            "  filter:\n"
            "    exchange: null\n"
            "    connection: null\n"
            "    symbol: null\n"
            "    hide_below: ''\n"
            "  visibility:\n"
            "    exchange: true\n"
            "    connection: false\n"
            "    symbol: true\n"
            "    side: true\n"
            "    avg_price: true\n"
            "    quantity: true\n"
            "    quote_quantity: true\n"
            "    percent: true\n"
            "    pnl: true\n"
            "    close: false\n"
            "balances:\n"
            "  settings:\n"
            "    grouping: null\n"
            "  filter:\n"
            "    exchange: null\n"
            "    market_type: null\n"
            "    connection: null\n"
            "    asset: null\n"
            "    show_other_coins: false\n"
            "    hide_below: ''\n"
            "  visibility:\n"
            "    exchange: true\n"
            "    market_type: true\n"
            "    connection: false\n"
            "    asset: true\n"
            "    amount: true\n"
            "    available: true\n"
            "    locked: true\n"
            "    pnl: true\n"
            "    reset: false\n");
}

TEST(TableSettings, RonOfTheDefaultTrades) {
  auto ron = vantrell::to_bytes(Format::Ron, TradesConfig{});
  ASSERT_TRUE(ron) << ron.error().to_string();
  EXPECT_TRUE(
      ron->starts_with("(\n"
                       "    settings: (\n"
                       "        max_period: 7,\n"
                       "        merge_by_order: true,\n"
                       "        compact_symbols: true,\n"
                       "        grouping: None,\n"
                       "    ),\n"
                       "    filter: (\n"
                       "        exchange: None,\n"
                       "        market_type: None,\n"
                       "        connection: None,\n"
                       "        symbol: None,\n"
                       "    ),\n"))
      << *ron;
}

TEST(TableSettings, MaxPeriodIsWrittenInWholeDaysTowardZero) {
  const std::pair<TimeDelta, std::string> cases[] = {
      {TimeDelta::days(7) + TimeDelta::hours(23), "7"},
      {TimeDelta::days(6) + TimeDelta::hours(23) + TimeDelta::minutes(59), "6"},
      {TimeDelta::hours(-36), "-1"},
      {TimeDelta::milliseconds(-500), "0"},
      {TimeDelta::days(0), "0"},
  };
  for (const auto& [span, days] : cases) {
    TradesSettings s;
    s.max_period = span;
    std::string text = yaml_of(s);
    EXPECT_TRUE(text.starts_with("max_period: " + days + "\n")) << text;
  }
}

TEST(TableSettings, GroupingAndTextsInEachForm) {
  BalancesConfig b;
  b.settings.grouping = BalancesColumn::Asset;
  b.filter.hide_below = "100";
  b.filter.asset = "null";
  auto ron = vantrell::to_bytes(Format::Ron, b);
  ASSERT_TRUE(ron);
  EXPECT_NE(ron->find("grouping: Some(Asset),"), std::string::npos) << *ron;
  std::string yaml = yaml_of(b);
  EXPECT_NE(yaml.find("grouping: Asset\n"), std::string::npos) << yaml;
  EXPECT_NE(yaml.find("hide_below: '100'\n"), std::string::npos) << yaml;
  EXPECT_NE(yaml.find("asset: 'null'\n"), std::string::npos) << yaml;

  Tables t;
  t.trades.settings.max_period = TimeDelta::days(-3);
  t.trades.settings.grouping = TradesColumn::Funding;
  t.trades.filter.symbol = SymbolPair{"TRUE", "1000"};
  t.trades.filter.exchange = ExchangeName::Okx;
  t.positions.filter.hide_below = "abc";
  t.positions.settings.grouping = PositionsColumn::Pnl;
  t.balances = b;
  for (Format f : {Format::Yaml, Format::Ron, Format::MessagePack}) {
    EXPECT_EQ(round_trip(f, t), t) << format_name(f);
  }
  EXPECT_NE(yaml_of(t).find("    symbol:\n      base: 'TRUE'\n      quote: '1000'\n"),
            std::string::npos)
      << yaml_of(t);
}

TEST(TableSettings, YamlReads) {
  const std::string settings =
      "settings: {max_period: 7, merge_by_order: true, compact_symbols: true}\n";
  const std::string trades = settings + "filter:\nvisibility: " + kTradesVisibility + "\n";
  run_cases<TradesConfig>({
      {"visibility without the three optional flags", Format::Yaml, trades,
       [](const TradesConfig& c) { return c == TradesConfig{}; }, ""},
      {"without filter", Format::Yaml, settings + "visibility: " + kTradesVisibility + "\n",
       nullptr, "missing field `filter`"},
      {"filter as null", Format::Yaml,
       settings + "filter: ~\nvisibility: " + kTradesVisibility + "\n", nullptr,
       "filter: invalid type: unit value, expected struct TradesFilter at line 2 column 9"},
      {"empty value", Format::Yaml, "", nullptr, "missing field `settings`"},
      {"settings with nothing after the key", Format::Yaml,
       "settings:\nfilter:\nvisibility: " + kTradesVisibility + "\n", nullptr,
       "settings: missing field `max_period` at line 1 column 10"},
      {"settings without merge_by_order", Format::Yaml,
       "settings: {max_period: 7, compact_symbols: true}\nfilter:\nvisibility: " +
           kTradesVisibility + "\n",
       nullptr, "settings: missing field `merge_by_order` at line 1 column 11"},
      {"visibility without action", Format::Yaml,
       settings + "filter:\nvisibility: {date: true, time: true, exchange: true, market_type: "
                  "true, connection: false, symbol: true, price: true, quantity: true, pnl: "
                  "true}\n",
       nullptr, "visibility: missing field `action` at line 3 column 13"},
      {"empty visibility", Format::Yaml, settings + "filter:\nvisibility:\n", nullptr,
       "visibility: missing field `date` at line 3 column 12"},
      {"max period in days", Format::Yaml,
       "settings: {max_period: -1, merge_by_order: false, compact_symbols: true, grouping: "
       "QuoteQuantity}\nfilter:\nvisibility: " +
           kTradesVisibility + "\n",
       [](const TradesConfig& c) {
         return c.settings.max_period == TimeDelta::days(-1) && !c.settings.merge_by_order &&
                c.settings.grouping == TradesColumn::QuoteQuantity;
       },
       ""},
      {"longest max period", Format::Yaml,
       "settings: {max_period: 106751991167, merge_by_order: true, compact_symbols: true}\n"
       "filter:\nvisibility: " +
           kTradesVisibility + "\n",
       [](const TradesConfig& c) { return c.settings.max_period == TimeDelta::days(106751991167); },
       ""},
      {"max period past the span", Format::Yaml,
       "settings: {max_period: 106751991168, merge_by_order: true, compact_symbols: true}\n",
       nullptr,
       "settings.max_period: invalid value: integer `106751991168`, expected a number of days "
       "within the span range at line 1 column 24"},
      {"fractional max period", Format::Yaml,
       "settings: {max_period: 7.5, merge_by_order: true, compact_symbols: true}\n", nullptr,
       "settings.max_period: invalid type: floating point `7.5`, expected i64 at line 1 column "
       "24"},
      {"quoted max period", Format::Yaml,
       "settings: {max_period: '7', merge_by_order: true, compact_symbols: true}\n", nullptr,
       "settings.max_period: invalid type: string \"7\", expected i64 at line 1 column 24"},
      {"grouping by the snake-case name", Format::Yaml,
       "settings: {max_period: 7, merge_by_order: true, compact_symbols: true, grouping: "
       "quote_quantity}\n",
       nullptr,
       "settings.grouping: unknown variant `quote_quantity`, expected one of `Date`, `Time`, "
       "`Exchange`, `MarketType`, `Connection`, `Symbol`, `Action`, `Price`, `Quantity`, "
       "`QuoteQuantity`, `Pnl`, `Commission`, `Funding` at line 1 column 82"},
      {"filter texts", Format::Yaml,
       settings +
           "filter:\n  connection: ''\n  symbol:\n  market_type: Spot\n  exchange: "
           "Bitmart\nvisibility: " +
           kTradesVisibility + "\n",
       [](const TradesConfig& c) {
         return c.filter.connection == "" && !c.filter.symbol &&
                c.filter.market_type == MarketType::Spot &&
                c.filter.exchange == ExchangeName::Bitmart;
       },
       ""},
      {"symbol without quote", Format::Yaml,
       settings + "filter:\n  symbol: {base: BTC, exchange: Okx}\n", nullptr,
       "filter.symbol: missing field `quote` at line 3 column 11"},
      {"symbol as an empty mapping", Format::Yaml, settings + "filter:\n  symbol: {}\n", nullptr,
       "filter.symbol: missing field `base` at line 3 column 11"},
      {"repeated key", Format::Yaml, trades + "filter:\n", nullptr, "duplicate field `filter`"},
      {"unknown keys", Format::Yaml, trades + "sort: {by: [1]}\n",
       [](const TradesConfig& c) { return c == TradesConfig{}; }, ""},
  });

  const std::string positions =
      "settings: {compact_symbols: false}\nvisibility: " + kPositionsVisibility + "\n";
  run_cases<PositionsConfig>({
      {"empty filter", Format::Yaml, positions + "filter:\n",
       [](const PositionsConfig& c) {
         return !c.settings.compact_symbols && c.filter == PositionsFilter{} && !c.visibility.close;
       },
       ""},
      {"hide_below as a number, tilde or null", Format::Yaml,
       positions + "filter: {hide_below: 10}\n",
       [](const PositionsConfig& c) { return c.filter.hide_below == "10"; }, ""},
      {"hide_below as a tilde", Format::Yaml, positions + "filter: {hide_below: ~}\n",
       [](const PositionsConfig& c) { return c.filter.hide_below == "~"; }, ""},
      {"grouping null", Format::Yaml,
       "settings: {compact_symbols: true, grouping: null}\nfilter: {}\nvisibility: " +
           kPositionsVisibility + "\n",
       [](const PositionsConfig& c) { return !c.settings.grouping; }, ""},
      {"settings with nothing after the key", Format::Yaml,
       "settings:\nfilter: {}\nvisibility: " + kPositionsVisibility + "\n", nullptr,
       "settings: missing field `compact_symbols` at line 1 column 10"},
      {"Funding is no positions column", Format::Yaml,
       "settings: {compact_symbols: true, grouping: Funding}\n", nullptr,
       "settings.grouping: unknown variant `Funding`, expected one of `Exchange`, "
       "`Connection`, `Symbol`, `Side`, `AvgPrice`, `Quantity`, `QuoteQuantity`, `Percent`, "
       "`Pnl`, `Close` at line 1 column 45"},
      {"Pnl of the positions table", Format::Yaml,
       "settings: {compact_symbols: true, grouping: Pnl}\nfilter: {}\nvisibility: " +
           kPositionsVisibility + "\n",
       [](const PositionsConfig& c) { return c.settings.grouping == PositionsColumn::Pnl; }, ""},
  });

  const std::string balances = "settings:\nfilter:\nvisibility: " + kBalancesVisibility + "\n";
  run_cases<BalancesConfig>({
      {"empty settings and filter", Format::Yaml, balances,
       [](const BalancesConfig& c) { return c == BalancesConfig{}; }, ""},
      {"visibility without pnl", Format::Yaml,
       "settings:\nfilter:\nvisibility: {exchange: true, market_type: true, connection: false, "
       "asset: true, amount: true}\n",
       nullptr, "visibility: missing field `pnl` at line 3 column 13"},
      {"grouping as a tilde", Format::Yaml,
       "settings: {grouping: ~}\nfilter:\nvisibility: " + kBalancesVisibility + "\n",
       [](const BalancesConfig& c) { return !c.settings.grouping; }, ""},
      {"grouping in lower case", Format::Yaml, "settings: {grouping: asset}\n", nullptr,
       "settings.grouping: unknown variant `asset`, expected one of `Exchange`, `MarketType`, "
       "`Connection`, `Asset`, `Amount`, `Available`, `Locked`, `Pnl`, `Reset` at line 1 "
       "column 22"},
      {"exchange in lower case", Format::Yaml, "settings:\nfilter: {exchange: binance}\n", nullptr,
       "filter.exchange: unknown variant `binance`, expected one of `Alor`, `Aster`, `Binance`, "
       "`BingX`, `Bitget`, `Bitmart`, `Bitrue`, `Bitunix`, `Blofin`, `Bybit`, `Coinex`, "
       "`EdgeX`, `Gate`, `Hotcoin`, `Hyperliquid`, `Kucoin`, `Lighter`, `Mexc`, `Okx`, "
       "`Phemex`, `Polymarket`, `Reya`, `Toobit`, `Xpbee`, `Xt` at line 2 column 20"},
  });

  run_cases<Tables>({
      {"without font_size", Format::Yaml, "trades: {}\n", nullptr,
       "trades: missing field `settings` at line 1 column 9"},
      {"only font_size", Format::Yaml, "font_size: 12\n", nullptr, "missing field `trades`"},
  });
}

TEST(TableSettings, RonReads) {
  run_cases<PositionsFilter>({
      {"without a name", Format::Ron, "(hide_below: \"5\")",
       [](const PositionsFilter& f) { return f.hide_below == "5"; }, ""},
      {"with its own name", Format::Ron, "PositionsFilter(exchange: Some(Okx))",
       [](const PositionsFilter& f) { return f.exchange == ExchangeName::Okx; }, ""},
      {"with another record's name", Format::Ron, "BalancesFilter(hide_below: \"5\")", nullptr,
       "1:1-1:15: Expected struct `PositionsFilter` but found `BalancesFilter`"},
  });
  run_cases<PositionsSettings>({
      {"grouping in lower case", Format::Ron, "(compact_symbols: true, grouping: Some(pnl))",
       nullptr,
       "1:43: Unexpected variant named `pnl` in enum `PositionsColumn`, expected one of "
       "`Exchange`, `Connection`, `Symbol`, `Side`, `AvgPrice`, `Quantity`, `QuoteQuantity`, "
       "`Percent`, `Pnl`, or `Close` instead"},
  });
}

TEST(TableSettings, MessagePackReads) {
  const auto visibility = [](Mp m, int n) {
    m.arr(n);
    for (int i = 0; i < n; ++i) m.boolean(true);
    return m;
  };
  const std::string trades = Mp().arr(3)
                                 .arr(4)
                                 .uint(7)
                                 .boolean(true)
                                 .boolean(true)
                                 .nil()
                                 .map(0)
                                 .raw(visibility(Mp(), 11).bytes())
                                 .bytes();
  const std::string positions =
      Mp().arr(3).arr(2).boolean(true).nil().map(0).raw(visibility(Mp(), 9).bytes()).bytes();
  const std::string balances =
      Mp().arr(3).arr(1).nil().map(0).raw(visibility(Mp(), 8).bytes()).bytes();
  run_cases<Tables>({
      {"by names", Format::MessagePack,
       Mp().map(4)
           .str("balances")
           .raw(balances)
           .str("font_size")
           .uint(12)
           .str("trades")
           .raw(trades)
           .str("positions")
           .raw(positions)
           .bytes(),
       [](const Tables& t) {
         return t.font_size == 12 && t.trades.visibility.commission == false &&
                t.positions.visibility.close == false && t.balances.visibility.reset == false &&
                t.positions.visibility.connection && t.positions.settings.compact_prices;
       },
       ""},
      {"by indexes", Format::MessagePack,
       Mp().map(4)
           .uint(0)
           .uint(12)
           .uint(1)
           .raw(trades)
           .uint(2)
           .raw(positions)
           .uint(3)
           .raw(balances)
           .bytes(),
       [](const Tables& t) { return t.font_size == 12; }, ""},
      {"only font_size", Format::MessagePack, Mp().map(1).str("font_size").uint(1).bytes(), nullptr,
       "missing field `trades`"},
      {"capitalised key and index 4 skipped", Format::MessagePack,
       Mp().map(3).str("Trades").raw(trades).uint(4).nil().str("font_size").uint(1).bytes(),
       nullptr, "missing field `trades`"},
      {"positions by name and index", Format::MessagePack,
       Mp().map(2).str("positions").raw(positions).uint(2).raw(positions).bytes(), nullptr,
       "duplicate field `positions`"},
      {"negative font size", Format::MessagePack, Mp().map(1).str("font_size").i8(-1).bytes(),
       nullptr, "invalid value: integer `-1`, expected u32"},
      {"fractional font size", Format::MessagePack, Mp().map(1).str("font_size").f64(12.5).bytes(),
       nullptr, "invalid type: floating point `12.5`, expected u32"},
      {"array of three", Format::MessagePack,
       Mp().arr(3).uint(1).raw(trades).raw(positions).bytes(), nullptr,
       "invalid length 3, expected struct Tables with 4 elements"},
      {"array of five", Format::MessagePack,
       Mp().arr(5).uint(1).raw(trades).raw(positions).raw(balances).nil().bytes(), nullptr,
       "array had incorrect length, expected 4"},
      {"one byte", Format::MessagePack, Mp().bin("\x0e").bytes(), nullptr,
       "invalid length 1, expected struct Tables with 4 elements"},
      {"two bytes", Format::MessagePack, Mp().bin(std::string("\x0e\x00", 2)).bytes(), nullptr,
       "invalid type: integer `0`, expected struct TradesConfig"},
  });
  run_cases<TradesSettings>({
      {"by indexes", Format::MessagePack,
       Mp().map(4)
           .uint(0)
           .uint(5)
           .uint(1)
           .boolean(false)
           .uint(2)
           .boolean(true)
           .uint(3)
           .str("Funding")
           .bytes(),
       [](const TradesSettings& s) {
         return s.max_period == TimeDelta::days(5) && !s.merge_by_order && s.compact_symbols &&
                s.grouping == TradesColumn::Funding;
       },
       ""},
      {"array of three", Format::MessagePack,
       Mp().arr(3).uint(7).boolean(true).boolean(true).bytes(), nullptr,
       "invalid length 3, expected struct TradesSettings with 4 elements"},
  });
  run_cases<BalancesFilter>({
      {"array of four", Format::MessagePack, Mp().arr(4).nil().nil().nil().nil().bytes(),
       [](const BalancesFilter& f) { return f == BalancesFilter{}; }, ""},
      {"array of three", Format::MessagePack, Mp().arr(3).nil().nil().nil().bytes(), nullptr,
       "invalid length 3, expected struct BalancesFilter with 6 elements"},
      {"number for hide_below", Format::MessagePack,
       Mp().map(1).str("hide_below").f64(12.5).bytes(), nullptr,
       "invalid type: floating point `12.5`, expected a string"},
      {"market type out of range", Format::MessagePack,
       Mp().map(1).str("market_type").uint(4).bytes(), nullptr,
       "invalid value: integer `4`, expected variant index 0 <= i < 4"},
  });
  run_cases<BalancesSettings>({
      {"empty array", Format::MessagePack, Mp().arr(0).bytes(), nullptr,
       "invalid length 0, expected struct BalancesSettings with 1 element"},
  });
}

}  // namespace
