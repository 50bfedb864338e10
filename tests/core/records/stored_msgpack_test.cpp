// MessagePack readers of stored records: shared identifiers, table panes, the symbol list
// and the order-book trades and trading sections.
#include <gtest/gtest.h>

#include "base/serde/serde.h"
#include "core/records/order_book_settings.h"
#include "core/records/tables.h"
#include "tests/core/records/msgpack_builder.h"

namespace {

using namespace vantrell::core::records;
using records_test::Mp;
using records_test::msgpack_error;
using vantrell::core::market::Exchange;
using vantrell::core::market::ExchangeName;
using vantrell::core::market::MarketType;
using vantrell::core::market::Symbol;
using vantrell::core::market::TimeFrame;
using vantrell::core::market::TimeUnit;

struct Case {
  std::string name;
  std::string bytes;
  std::string want;  // "ok" or the error text
};

void run(const std::vector<Case>& cases, std::string (*read)(std::string_view)) {
  for (const auto& c : cases) EXPECT_EQ(read(c.bytes), c.want) << c.name;
}

TEST(StoredIdentifiers, ExchangeForms) {
  const Exchange okx_spot{ExchangeName::Okx, MarketType::Spot};
  for (const std::string& bytes :
       {Mp().map(2).str("market_type").str("Spot").str("name").str("Okx").bytes(),
        Mp().map(2).uint(1).str("Spot").uint(0).str("Okx").bytes(),
        Mp().arr(2).str("Okx").str("Spot").bytes(), Mp().arr(2).uint(18).uint(0).bytes(),
        Mp().map(3)
            .str("name")
            .str("Okx")
            .str("extra")
            .arr(1)
            .nil()
            .str("market_type")
            .map(1)
            .str("Spot")
            .nil()
            .bytes()}) {
    auto e = vantrell::from_msgpack<Exchange>(bytes);
    ASSERT_TRUE(e) << e.error().to_string();
    EXPECT_EQ(*e, okx_spot);
  }
  run(
      {
          {"bytes", Mp().bin(std::string("\x12\x00", 2)).bytes(),
           "invalid type: integer `18`, expected enum ExchangeName"},
          {"name twice", Mp().map(2).str("name").str("Okx").str("name").str("Okx").bytes(),
           "duplicate field `name`"},
          {"only name", Mp().map(1).str("name").str("Okx").bytes(), "missing field `market_type`"},
          {"empty map", Mp().map(0).bytes(), "missing field `name`"},
          {"case", Mp().arr(2).str("okx").str("Spot").bytes(),
           "unknown variant `okx`, expected one of `Alor`, `Aster`, `Binance`, `BingX`, `Bitget`, "
           "`Bitmart`, `Bitrue`, `Bitunix`, `Blofin`, `Bybit`, `Coinex`, `EdgeX`, `Gate`, "
           "`Hotcoin`, `Hyperliquid`, `Kucoin`, `Lighter`, `Mexc`, `Okx`, `Phemex`, "
           "`Polymarket`, `Reya`, `Toobit`, `Xpbee`, `Xt`"},
          {"reya", Mp().arr(2).str("Reya").str("Moex").bytes(), "ok"},
          {"position 25", Mp().arr(2).uint(25).uint(0).bytes(),
           "invalid value: integer `25`, expected variant index 0 <= i < 25"},
          {"market 4", Mp().arr(2).uint(0).uint(4).bytes(),
           "invalid value: integer `4`, expected variant index 0 <= i < 4"},
          {"map value 1", Mp().arr(2).uint(0).map(1).str("Spot").uint(1).bytes(),
           "wrong msgpack marker FixPos(1)"},
          {"three", Mp().arr(3).uint(0).uint(0).uint(0).bytes(),
           "array had incorrect length, expected 2"},
          {"empty array", Mp().arr(0).bytes(),
           "invalid length 0, expected struct Exchange with 2 elements"},
          {"one", Mp().arr(1).uint(0).bytes(),
           "invalid length 1, expected struct Exchange with 2 elements"},
          {"short input", Mp().arr(2).str("Okx").bytes(),
           "IO error while reading marker: failed to fill whole buffer"},
      },
      msgpack_error<Exchange>);
}

TEST(StoredIdentifiers, TimeFrameIntervals) {
  run(
      {
          {"zero", Mp().arr(2).str("Minute").uint(0).bytes(), "ok"},
          {"i8", Mp().arr(2).str("Minute").i8(5).bytes(), "ok"},
          {"negative", Mp().arr(2).str("Minute").i8(-1).bytes(),
           "invalid value: integer `-1`, expected u32"},
          {"too large", Mp().arr(2).str("Minute").uint(4294967296).bytes(),
           "invalid value: integer `4294967296`, expected u32"},
          {"unit by position", Mp().map(2).str("unit").uint(6).str("interval").uint(1).bytes(),
           "ok"},
      },
      msgpack_error<TimeFrame>);
  auto tf = vantrell::from_msgpack<TimeFrame>(Mp().arr(2).uint(2).i8(5));
  EXPECT_EQ(*tf, (TimeFrame{TimeUnit::Hour, 5}));
}

Mp symbol_map(bool with_min_notional, std::optional<Mp> min_notional_value = std::nullopt) {
  Mp m;
  m.map(with_min_notional ? 7 : 6)
      .str("symbol")
      .str("BTCUSDT")
      .str("pair")
      .arr(2)
      .str("BTC")
      .str("USDT")
      .str("price_precision")
      .str("1e-2")
      .str("size_precision")
      .f64(0.01)
      .str("contract_size")
      .uint(1);
  if (with_min_notional) {
    m.str("min_notional");
    if (min_notional_value) {
      m.raw(min_notional_value->bytes());
    } else {
      m.nil();
    }
  }
  m.uint(6).boolean(true);
  return m;
}

TEST(StoredSymbols, SymbolList) {
  using List = std::vector<Symbol>;
  auto list = vantrell::from_msgpack<List>(Mp().arr(3)
                                               .raw(symbol_map(false).bytes())
                                               .raw(symbol_map(true).bytes())
                                               .raw(symbol_map(true, Mp().uint(0)).bytes()));
  ASSERT_TRUE(list) << list.error().to_string();
  ASSERT_EQ(list->size(), 3u);
  EXPECT_EQ((*list)[0].price_precision, vantrell::Decimal::parse_or_panic("0.01"));
  EXPECT_EQ((*list)[0].size_precision, vantrell::Decimal::parse_or_panic("0.01"));
  EXPECT_FALSE((*list)[0].min_notional);
  EXPECT_FALSE((*list)[1].min_notional);
  EXPECT_EQ((*list)[2].min_notional, vantrell::Decimal(0));
  EXPECT_TRUE((*list)[2].trading);

  run(
      {
          {"empty", Mp().arr(0).bytes(), "ok"},
          {"empty bin", Mp().bin("").bytes(), "ok"},
          {"bin", Mp().bin("a").bytes(), "invalid type: integer `97`, expected struct Symbol"},
          {"map", Mp().map(0).bytes(), "invalid type: map, expected a sequence"},
          {"no trading", Mp().arr(1).map(1).str("symbol").str("X").bytes(), "missing field `pair`"},
          {"array of six",
           Mp().arr(1)
               .arr(6)
               .str("X")
               .arr(2)
               .str("A")
               .str("B")
               .uint(1)
               .uint(1)
               .uint(1)
               .nil()
               .bytes(),
           "invalid length 6, expected struct Symbol with 7 elements"},
          {"bad decimal",
           Mp().arr(1)
               .arr(7)
               .str("X")
               .arr(2)
               .str("A")
               .str("B")
               .str("x")
               .uint(1)
               .uint(1)
               .nil()
               .boolean(true)
               .bytes(),
           "Invalid decimal: unknown character"},
          {"second malformed", Mp().arr(2).raw(symbol_map(false).bytes()).nil().bytes(),
           "invalid type: unit value, expected struct Symbol"},
          {"key 7 skipped", Mp().arr(1).raw(symbol_map(false).bytes()).bytes(), "ok"},
      },
      msgpack_error<List>);
}

TEST(StoredTables, TablesPaneForms) {
  auto positions_config_array = Mp().arr(3)
                                    .arr(2)
                                    .boolean(true)
                                    .nil()
                                    .arr(3)
                                    .nil()
                                    .nil()
                                    .nil()
                                    .arr(9)
                                    .boolean(true)
                                    .boolean(true)
                                    .boolean(true)
                                    .boolean(true)
                                    .boolean(true)
                                    .boolean(true)
                                    .boolean(true)
                                    .boolean(true)
                                    .boolean(true);
  auto pane = vantrell::from_msgpack<TablesPane>(
      Mp().map(1).str("Positions").raw(positions_config_array.bytes()));
  ASSERT_TRUE(pane) << pane.error().to_string();
  auto& cfg = std::get<PositionsTable>(*pane).config;
  EXPECT_TRUE(cfg.settings.compact_symbols);
  EXPECT_EQ(cfg.filter.hide_below, "");
  EXPECT_FALSE(cfg.visibility.close);

  auto balances = Mp().map(3)
                      .str("settings")
                      .map(0)
                      .str("filter")
                      .map(1)
                      .str("asset")
                      .str("BTC")
                      .str("visibility")
                      .map(6)
                      .str("exchange")
                      .boolean(false)
                      .str("market_type")
                      .boolean(false)
                      .str("connection")
                      .boolean(false)
                      .str("asset")
                      .boolean(false)
                      .str("amount")
                      .boolean(false)
                      .str("pnl")
                      .boolean(false);
  auto by_index = vantrell::from_msgpack<TablesPane>(Mp().map(1).uint(2).raw(balances.bytes()));
  ASSERT_TRUE(by_index) << by_index.error().to_string();
  auto& b = std::get<BalancesTable>(*by_index).config;
  EXPECT_EQ(b.filter.asset, "BTC");
  EXPECT_FALSE(b.filter.show_other_coins);
  EXPECT_TRUE(b.visibility.available);
  EXPECT_TRUE(b.visibility.locked);
  EXPECT_FALSE(b.visibility.reset);

  run(
      {
          {"position 3", Mp().map(1).uint(3).map(0).bytes(),
           "invalid value: integer `3`, expected variant index 0 <= i < 3"},
          {"lower case", Mp().map(1).str("trades").map(0).bytes(),
           "unknown variant `trades`, expected one of `Trades`, `Positions`, `Balances`"},
          {"bare name", Mp().str("Trades").bytes(),
           "invalid type: unit variant, expected newtype variant"},
          {"two entries", Mp().map(2).str("Trades").nil().str("Balances").nil().bytes(),
           "invalid length 2, expected map with a single key"},
          {"empty map", Mp().map(0).bytes(), "invalid length 0, expected map with a single key"},
          {"filter twice",
           Mp().map(1).str("Balances").map(2).str("filter").map(0).str("filter").map(0).bytes(),
           "duplicate field `filter`"},
          {"no visibility",
           Mp().map(1).str("Balances").map(2).str("settings").map(0).str("filter").map(0).bytes(),
           "missing field `visibility`"},
          {"empty config", Mp().map(1).str("Balances").map(0).bytes(), "missing field `settings`"},
          {"two elements", Mp().map(1).str("Balances").arr(2).map(0).map(0).bytes(),
           "invalid length 2, expected struct BalancesConfig with 3 elements"},
          {"four elements",
           Mp().map(1)
               .str("Balances")
               .arr(4)
               .map(0)
               .map(0)
               .arr(8)
               .boolean(true)
               .boolean(true)
               .boolean(true)
               .boolean(true)
               .boolean(true)
               .boolean(true)
               .boolean(true)
               .boolean(true)
               .nil()
               .bytes(),
           "array had incorrect length, expected 3"},
          {"bin config", Mp().map(1).str("Balances").bin("\x01").bytes(),
           "invalid type: integer `1`, expected struct BalancesSettings"},
      },
      msgpack_error<TablesPane>);
}

TEST(StoredTables, SettingsAndFilters) {
  auto s = vantrell::from_msgpack<TradesSettings>(Mp().map(3)
                                                      .str("max_period")
                                                      .uint(30)
                                                      .str("merge_by_order")
                                                      .boolean(true)
                                                      .str("compact_symbols")
                                                      .boolean(false));
  ASSERT_TRUE(s) << s.error().to_string();
  EXPECT_EQ(s->max_period.floor_seconds(), 2'592'000);
  EXPECT_FALSE(s->grouping);
  for (const std::string& grouping : {Mp().str("QuoteQuantity").bytes(), Mp().uint(9).bytes(),
                                      Mp().map(1).str("QuoteQuantity").nil().bytes()}) {
    auto g = vantrell::from_msgpack<TradesSettings>(
        Mp().arr(4).i8(-7).boolean(false).boolean(false).raw(grouping));
    ASSERT_TRUE(g) << g.error().to_string();
    EXPECT_EQ(g->grouping, TradesColumn::QuoteQuantity);
    EXPECT_EQ(g->max_period.floor_seconds(), -7 * 86'400);
  }
  run(
      {
          {"no merge",
           Mp().map(2).str("max_period").uint(30).str("compact_symbols").boolean(false).bytes(),
           "missing field `merge_by_order`"},
          {"float days", Mp().arr(4).f64(1.5).boolean(false).boolean(false).nil().bytes(),
           "invalid type: floating point `1.5`, expected i64"},
          {"text days", Mp().arr(4).str("30").boolean(false).boolean(false).nil().bytes(),
           "invalid type: string \"30\", expected i64"},
          {"huge days",
           Mp().arr(4).uint(9223372036854775808ull).boolean(false).boolean(false).nil().bytes(),
           "invalid value: integer `9223372036854775808`, expected i64"},
          {"column 13", Mp().arr(4).uint(1).boolean(false).boolean(false).uint(13).bytes(),
           "invalid value: integer `13`, expected variant index 0 <= i < 13"},
          {"lower column",
           Mp().arr(4).uint(1).boolean(false).boolean(false).str("quoteQuantity").bytes(),
           "unknown variant `quoteQuantity`, expected one of `Date`, `Time`, `Exchange`, "
           "`MarketType`, `Connection`, `Symbol`, `Action`, `Price`, `Quantity`, "
           "`QuoteQuantity`, `Pnl`, `Commission`, `Funding`"},
          {"bin", Mp().bin("\x01\x01").bytes(), "invalid type: integer `1`, expected a boolean"},
          {"empty bin", Mp().bin("").bytes(),
           "invalid length 0, expected struct TradesSettings with 4 elements"},
      },
      msgpack_error<TradesSettings>);
  run(
      {
          {"one nil", Mp().arr(1).nil().bytes(), "ok"},
          {"empty array", Mp().arr(0).bytes(),
           "invalid length 0, expected struct BalancesSettings with 1 element"},
          {"empty map", Mp().map(0).bytes(), "ok"},
      },
      msgpack_error<BalancesSettings>);
  run(
      {
          {"three nils", Mp().arr(3).nil().nil().nil().bytes(), "ok"},
          {"two", Mp().arr(2).nil().nil().bytes(),
           "invalid length 2, expected struct PositionsFilter with 4 elements"},
          {"hide_below nil", Mp().map(1).str("hide_below").nil().bytes(),
           "invalid type: unit value, expected a string"},
      },
      msgpack_error<PositionsFilter>);
  run(
      {
          {"symbol nil", Mp().map(1).str("symbol").nil().bytes(), "ok"},
          {"symbol no quote", Mp().map(1).str("symbol").map(1).str("base").str("BTC").bytes(),
           "missing field `quote`"},
      },
      msgpack_error<TradesFilter>);
}

TEST(StoredTables, Visibility) {
  auto bools = [](Mp m, int n) {
    m.arr(n);
    for (int i = 0; i < n; ++i) m.boolean(true);
    return m.bytes();
  };
  run(
      {
          {"eight", bools(Mp(), 8), "ok"},
          {"five", bools(Mp(), 5),
           "invalid length 7, expected struct BalancesVisibility with 9 elements"},
          {"one as true", Mp().map(1).str("exchange").uint(1).bytes(),
           "invalid type: integer `1`, expected a boolean"},
      },
      msgpack_error<BalancesVisibility>);
  run(
      {
          {"eleven", bools(Mp(), 11), "ok"},
          {"ten", bools(Mp(), 10),
           "invalid length 10, expected struct TradesVisibility with 13 elements"},
      },
      msgpack_error<TradesVisibility>);
  auto t = vantrell::from_msgpack<TradesVisibility>(bools(Mp(), 11));
  EXPECT_FALSE(t->commission);
  EXPECT_FALSE(t->funding);
  EXPECT_TRUE(t->quote_quantity);

  Mp keyed;
  keyed.map(10);
  for (unsigned i = 0; i < 9; ++i) keyed.uint(i).boolean(false);
  keyed.uint(10).str("skipped");
  auto p = vantrell::from_msgpack<PositionsVisibility>(keyed);
  ASSERT_TRUE(p) << p.error().to_string();
  EXPECT_FALSE(p->side);
  EXPECT_FALSE(p->close);
  EXPECT_EQ(msgpack_error<PositionsVisibility>(Mp().map(1).str("Date").boolean(true)),
            "missing field `exchange`");
}

TEST(StoredOrderBookSettings, TradesAndTrading) {
  auto trades = [](std::optional<std::uint64_t> print_decimals, Mp interval) {
    Mp m;
    m.map(print_decimals ? 8 : 7)
        .str("visible")
        .uint(0)
        .str("grouping_interval")
        .raw(interval.bytes())
        .str("extend_grouping")
        .boolean(true)
        .str("min_size_filter")
        .str("1")
        .str("min_size_keep_gap")
        .f64(0.5)
        .str("min_value_label")
        .uint(3)
        .str("values_in")
        .map(1)
        .str("Quote")
        .nil();
    if (print_decimals) m.str("print_decimals").uint(*print_decimals);
    return m.bytes();
  };
  auto t = vantrell::from_msgpack<Trades>(trades(std::nullopt, Mp().uint(1500)));
  ASSERT_TRUE(t) << t.error().to_string();
  EXPECT_EQ(t->print_decimals, 0u);
  EXPECT_EQ(t->grouping_interval.floor_seconds(), 1);
  EXPECT_EQ(t->grouping_interval.floor_nanos(), 500'000'000u);
  EXPECT_EQ(t->values_in, CurrencyType::Quote);
  EXPECT_EQ(vantrell::from_msgpack<Trades>(trades(3, Mp().uint(0)))->print_decimals, 3u);
  auto neg = vantrell::from_msgpack<Trades>(trades(std::nullopt, Mp().i8(-1)));
  EXPECT_EQ(neg->grouping_interval.floor_seconds(), -1);
  EXPECT_EQ(neg->grouping_interval.floor_nanos(), 999'000'000u);
  EXPECT_EQ(msgpack_error<Trades>(trades(std::nullopt, Mp().f64(1500.0))),
            "invalid type: floating point `1500.0`, expected i64");
  auto seven = Mp().arr(7).uint(0).uint(0).boolean(false).uint(1).uint(1).uint(1).str("Base");
  EXPECT_EQ(msgpack_error<Trades>(seven), "ok");
  EXPECT_EQ(
      msgpack_error<Trades>(Mp().arr(6).uint(0).uint(0).boolean(false).uint(1).uint(1).uint(1)),
      "invalid length 6, expected struct Trades with 8 elements");
  EXPECT_EQ(msgpack_error<Trades>(
                Mp().arr(7).i8(-1).uint(0).boolean(false).uint(1).uint(1).uint(1).str("Base")),
            "invalid value: integer `-1`, expected u32");
  EXPECT_EQ(msgpack_error<Trades>(Mp().bin("\x01\x01")),
            "invalid length 2, expected struct Trades with 8 elements");
  EXPECT_EQ(msgpack_error<Trades>(Mp().bin("\x01\x01\x01")),
            "invalid type: integer `1`, expected a boolean");

  EXPECT_EQ(msgpack_error<Trading>(
                Mp().map(2).str("order_values_in").str("Base").str("position_values_in").uint(1)),
            "missing field `hotkey_order_volume_limited`");
  EXPECT_EQ(msgpack_error<Trading>(Mp().map(1).str("hotkey_order_volume_limited").boolean(true)),
            "missing field `order_values_in`");
  EXPECT_EQ(msgpack_error<Trading>(Mp().arr(3).str("quote").str("Base").boolean(true)),
            "unknown variant `quote`, expected one of `Base`, `Quote`, `Lots`");
}

}  // namespace
