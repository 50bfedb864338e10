#include "src/gui/tables/rows.h"

#include <gtest/gtest.h>

#include "tests/src/gui/tables/support.h"

namespace vantrell::gui::tables {
namespace {

using testing::dec;

TEST(SnapToStep, NearestMultipleTiesToEvenZeroStepKeeps) {
  struct Case {
    const char* value;
    const char* step;
    const char* expected;
  };
  const Case cases[] = {
      {"101.237", "0.01", "101.24"}, {"101.235", "0.01", "101.24"},  {"101.225", "0.01", "101.22"},
      {"0.00049", "0.001", "0.000"}, {"100.07", "0.05", "100.05"},   {"100.075", "0.05", "100.10"},
      {"101.23", "0", "101.23"},     {"101.237", "0.00", "101.237"}, {"101.20", "0.01", "101.2"},
      {"-3.335", "0.01", "-3.34"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " step " + c.step);
    EXPECT_EQ(snap_to_step(dec(c.value), dec(c.step)), dec(c.expected));
  }
  // The result carries the step's scale.
  EXPECT_EQ(snap_to_step(dec("0.00049"), dec("0.001")).to_string(), "0.000");
}

TEST(SnapToStep, OverflowKeepsTheValue) {
  const Decimal huge = Decimal::max_value();
  EXPECT_TRUE(snap_to_step(huge, dec("0.0000000001")).same_repr(huge));
}

TEST(SnapToStep, FillSnapsPriceAndQuantity) {
  AccountFill f = testing::fill("1", "BTCUSDT", Side::Buy, "101.235", "0.00049");
  snap_to_steps(f, testing::symbol("BTCUSDT", "0.01", "0.001"));
  EXPECT_EQ(f.price, dec("101.24"));
  EXPECT_EQ(f.qty, Decimal());
}

TEST(TradeRow, KeepsRawValuesAndSnapsForDisplay) {
  Connection c{.name = "main", .api_key = "k", .color = 7};
  AccountFill f = testing::fill("1", "X", Side::Sell, "100.07", "1.2345", 5);
  TradeRow row = make_trade_row(f, testing::symbol("X", "0.05", "0.01"),
                                {core::market::ExchangeName::Binance, MarketType::Futures}, c);
  EXPECT_EQ(row.price, dec("100.07"));
  EXPECT_EQ(row.display_price(), dec("100.05"));
  EXPECT_EQ(row.display_qty(), dec("1.23"));
  EXPECT_EQ(row.connection, "main");
  EXPECT_EQ(row.color, 7u);
  EXPECT_EQ(row.funding, Decimal());
}

PositionRow position(const char* entry, const char* size, std::optional<const char*> bid,
                     std::optional<const char*> ask, std::optional<const char*> upnl = {}) {
  PositionRow row;
  row.symbol = testing::symbol("BTCUSDT");
  row.entry_price = dec(entry);
  row.size = dec(size);
  if (bid) row.bid = dec(*bid);
  if (ask) row.ask = dec(*ask);
  if (upnl) row.unrealized_pnl = dec(*upnl);
  return row;
}

TEST(PositionValuation, ReportedProfitElseQuotesElseNothing) {
  struct Case {
    PositionRow row;
    std::optional<const char*> expected;
  };
  const Case cases[] = {
      {position("100", "-2", "99", "101"), "-2"},
      {position("100", "2", "99", "101"), "-2"},
      {position("100", "-2", "99", std::nullopt), std::nullopt},
      {position("100", "1", "99", "101", "5"), "5"},
      {position("100", "1", std::nullopt, std::nullopt, "5"), "5"},
      {position("0", "1", "99", "101"), "0"},
      {position("100", "0", "99", "101"), "0"},
      {position("100", "1", "0", "101"), "0"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    auto got = position_valuation(cases[i].row);
    ASSERT_EQ(got.has_value(), cases[i].expected.has_value());
    if (got) {
      EXPECT_EQ(*got, dec(*cases[i].expected));
    }
  }
}

TEST(RowLists, CompareByValueAndOrder) {
  BalanceRow a{.connection = "c", .asset = "USDT", .available = dec("1.5")};
  BalanceRow b = a;
  b.available = dec("1.50");
  BalanceRow other{.connection = "c", .asset = "BTC", .available = dec("1")};
  EXPECT_EQ((std::vector{a, other}), (std::vector{b, other}));
  EXPECT_NE((std::vector{a, other}), (std::vector{other, a}));
  b.pnl = Decimal();
  EXPECT_NE(std::vector{a}, std::vector{b});  // none against zero
  PositionRow p = position("1", "1", std::nullopt, std::nullopt);
  PositionRow q = p;
  q.symbol.size_precision = dec("0.1");  // the embedded instrument counts too
  EXPECT_NE(std::vector{p}, std::vector{q});
}

TEST(StableAssets, ExactTextsOnly) {
  for (const char* a : {"USD", "RUB", "USDT", "USDC", "RUSD", "PUSD"}) {
    EXPECT_TRUE(is_stable_or_fiat(a)) << a;
  }
  for (const char* a : {"usdt", "USDE", "FDUSD", "BTC", ""})
    EXPECT_FALSE(is_stable_or_fiat(a)) << a;
  EXPECT_TRUE(is_fiat_currency("RUB"));
  EXPECT_FALSE(is_stable_coin("USD"));
}

TEST(SymbolLookup, LaterRecordWins) {
  std::vector<Symbol> list{testing::symbol("A", "0.1"), testing::symbol("B"),
                           testing::symbol("A", "0.5")};
  SymbolLookup lookup(list);
  ASSERT_NE(lookup.find("A"), nullptr);
  EXPECT_EQ(lookup.find("A")->price_precision, dec("0.5"));
  EXPECT_EQ(lookup.find("C"), nullptr);
}

TEST(ConnectionServes, MarketFlagAndEnabled) {
  Connection c{.exchange_name = core::market::ExchangeName::Bybit, .spot = true, .enabled = true};
  EXPECT_TRUE(connection_serves(c, {core::market::ExchangeName::Bybit, MarketType::Spot}));
  EXPECT_FALSE(connection_serves(c, {core::market::ExchangeName::Bybit, MarketType::Futures}));
  EXPECT_FALSE(connection_serves(c, {core::market::ExchangeName::Okx, MarketType::Spot}));
  c.enabled = false;
  EXPECT_FALSE(connection_serves(c, {core::market::ExchangeName::Bybit, MarketType::Spot}));
}

}  // namespace
}  // namespace vantrell::gui::tables
