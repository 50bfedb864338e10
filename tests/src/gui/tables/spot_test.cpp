#include "src/gui/tables/spot.h"

#include <gtest/gtest.h>

#include "tests/src/gui/tables/support.h"

namespace vantrell::gui::tables {
namespace {

using core::market::ExchangeName;
using testing::dec;
using testing::fill;

TEST(SpotCostFold, AverageCostRealisesSells) {
  struct Case {
    const char* name;
    std::vector<AccountFill> fills;
    std::vector<const char*> pnls;  // in time order
    SpotCost expected;
  };
  const Case cases[] = {
      {"partial sell",
       {fill("1", "X", Side::Buy, "100", "1", 1), fill("2", "X", Side::Buy, "110", "1", 2),
        fill("3", "X", Side::Sell, "120", "1.5", 3)},
       {"0", "0", "22.5"},
       {dec("52.5"), dec("0.5"), dec("22.5")}},
      {"oversold",
       {fill("1", "X", Side::Buy, "100", "1", 1), fill("2", "X", Side::Sell, "90", "3", 2)},
       {"0", "-10"},
       {Decimal(), Decimal(), dec("-10")}},
      {"nothing held", {fill("1", "X", Side::Sell, "90", "3", 2)}, {"0"}, {}},
      {"out of order",
       {fill("3", "X", Side::Sell, "120", "1", 30), fill("1", "X", Side::Buy, "100", "1", 10)},
       {"0", "20"},
       {Decimal(), Decimal(), dec("20")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<AccountFill> fills = c.fills;
    fills[0].pnl = dec("99");  // rewritten by the fold
    SpotCostTable table = fold_spot_costs(fills);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table["X"], c.expected);
    ASSERT_EQ(fills.size(), c.pnls.size());
    for (std::size_t i = 0; i < fills.size(); ++i) EXPECT_EQ(fills[i].pnl, dec(c.pnls[i])) << i;
  }
}

TEST(SpotCostFold, EqualTimesKeepInputOrder) {
  std::vector<AccountFill> fills{fill("b", "X", Side::Buy, "1", "1", 5),
                                 fill("a", "X", Side::Sell, "2", "1", 5)};
  fold_spot_costs(fills);
  EXPECT_EQ(fills[0].order_id, "b");
  EXPECT_EQ(fills[1].pnl, dec("1"));
}

TEST(SpotCostFold, QuantitiesClose) {
  EXPECT_TRUE(quantities_close(dec("1.00"), dec("1.04")));
  EXPECT_FALSE(quantities_close(dec("1.00"), dec("1.10")));
  EXPECT_FALSE(quantities_close(dec("0"), dec("0")));
  EXPECT_FALSE(quantities_close(dec("1"), dec("-1")));
}

class SpotSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    source->symbol_list = {testing::symbol("BTCUSDT"), testing::symbol("ETHUSDT")};
    entry.adapter = source;
    entry.api_keys = {"k"};
    connections.push_back(Connection{.name = "main",
                                     .api_key = "k",
                                     .exchange_name = ExchangeName::Bybit,
                                     .spot = true,
                                     .enabled = true,
                                     .color = 9});
  }
  AccountStores stores() const { return {connections, basis, {}, log}; }
  TradeLogEntry log_fill(const char* id, Side side, const char* price, const char* qty,
                         std::int64_t ms) const {
    TradeLogEntry e;
    e.exchange = kSpot;
    e.api_key = "k";
    e.order_id = id;
    e.symbol = "BTCUSDT";
    e.quote_asset = "USDT";
    e.price = dec(price);
    e.qty = dec(qty);
    e.side = side;
    e.time = testing::at_ms(ms);
    return e;
  }
  TradeRow row_fill(const char* id, Side side, const char* price, const char* qty,
                    std::int64_t ms) const {
    return make_trade_row(fill(id, "BTCUSDT", side, price, qty, ms), testing::symbol("BTCUSDT"),
                          kSpot, connections[0]);
  }

  const Exchange kSpot{ExchangeName::Bybit, MarketType::Spot};
  std::shared_ptr<testing::FakeSource> source = std::make_shared<testing::FakeSource>();
  ExchangeEntry entry;
  std::vector<Connection> connections;
  std::vector<SpotCostBasisRecord> basis;
  std::vector<TradeLogEntry> log;
};

TEST_F(SpotSteps, RebuildFoldsLogAndRowsOnce) {
  log = {log_fill("1", Side::Buy, "100", "1", 1000), log_fill("2", Side::Buy, "200", "1", 2000)};
  // The second log fill again (sub-millisecond apart), and a same-size fill of order 2 at
  // another price in the same millisecond.
  entry.trade_rows["k"] = {row_fill("2", Side::Buy, "200", "1", 2000),
                           row_fill("2", Side::Buy, "210", "1", 2000)};
  entry.trade_rows["k"][0].time = *DateTime::from_timestamp(2, 400'000);
  rebuild_spot_costs(entry, ExchangeName::Bybit, stores(), false);
  EXPECT_EQ(entry.trade_log_len, 2u);
  EXPECT_EQ(entry.spot_costs["k"]["BTCUSDT"], (SpotCost{dec("510"), dec("3"), Decimal()}));

  // Unchanged log and no trades change: nothing runs.
  entry.spot_costs.clear();
  rebuild_spot_costs(entry, ExchangeName::Bybit, stores(), false);
  EXPECT_TRUE(entry.spot_costs.empty());
  // An account without fills loses its table.
  entry.spot_costs["k"] = {{"BTCUSDT", {}}};
  log.clear();
  entry.trade_rows.clear();
  rebuild_spot_costs(entry, ExchangeName::Bybit, stores(), true);
  EXPECT_FALSE(entry.spot_costs.contains("k"));
}

TEST_F(SpotSteps, PositionsFromAverageCostOrCostBasis) {
  entry.spot_costs["k"]["BTCUSDT"] = SpotCost{dec("100"), dec("1.00"), dec("12")};
  entry.book_tickers["BTCUSDT"] = {"BTCUSDT", dec("110"), dec("112")};
  entry.balance_rows["k"] = {BalanceRow{.asset = "BTC", .available = dec("1.04")},
                             BalanceRow{.asset = "USDC", .available = dec("50")}};
  ASSERT_TRUE(update_spot_positions(entry, ExchangeName::Bybit, stores()));
  ASSERT_EQ(entry.position_rows["k"].size(), 1u);
  const PositionRow& p = entry.position_rows["k"][0];
  EXPECT_EQ(p.entry_price, dec("100"));
  EXPECT_EQ(p.size, dec("1.04"));
  EXPECT_EQ(p.bid, dec("111"));
  EXPECT_EQ(p.ask, dec("111"));
  EXPECT_EQ(p.connection, "main");
  EXPECT_EQ(p.color, 9u);
  EXPECT_FALSE(update_spot_positions(entry, ExchangeName::Bybit, stores()));  // unchanged

  // Too far from the folded quantity and no cost basis: no row, the list goes once.
  entry.balance_rows["k"][0].available = dec("1.10");
  EXPECT_TRUE(update_spot_positions(entry, ExchangeName::Bybit, stores()));
  EXPECT_FALSE(entry.position_rows.contains("k"));
  EXPECT_FALSE(update_spot_positions(entry, ExchangeName::Bybit, stores()));

  basis.push_back({kSpot, "k", "BTC", dec("90")});
  EXPECT_TRUE(update_spot_positions(entry, ExchangeName::Bybit, stores()));
  EXPECT_EQ(entry.position_rows["k"][0].entry_price, dec("90"));
}

TEST_F(SpotSteps, BalanceWithoutFillsUsesCostBasis) {
  entry.balance_rows["k"] = {BalanceRow{.asset = "ETH", .available = dec("0.5")},
                             BalanceRow{.asset = "USDC", .available = dec("5")},
                             BalanceRow{.asset = "DOGE", .available = dec("5")}};
  basis = {{kSpot, "k", "ETH", dec("2000")},
           {kSpot, "k", "USDC", dec("1")},
           {kSpot, "k", "DOGE", dec("0.1")}};
  EXPECT_TRUE(update_spot_positions(entry, ExchangeName::Bybit, stores()));
  ASSERT_EQ(entry.position_rows["k"].size(), 1u);  // USDC never; DOGEUSDT is not listed
  EXPECT_EQ(entry.position_rows["k"][0].symbol.symbol, "ETHUSDT");
  EXPECT_EQ(entry.position_rows["k"][0].bid, std::nullopt);

  connections[0].enabled = false;  // no serving connection: the account is skipped
  entry.position_rows.clear();
  EXPECT_FALSE(update_spot_positions(entry, ExchangeName::Bybit, stores()));
}

TEST_F(SpotSteps, BalanceProfitFromRealised) {
  EXPECT_FALSE(update_spot_balance_profit(entry));  // no cost tables
  entry.spot_costs["k"]["ETHUSDT"] = SpotCost{.realized = dec("12")};
  entry.balance_rows["k"] = {BalanceRow{.asset = "ETH"},
                             BalanceRow{.asset = "USDT", .pnl = dec("3")},
                             BalanceRow{.asset = "BTC", .pnl = dec("1")}};
  EXPECT_TRUE(update_spot_balance_profit(entry));
  EXPECT_EQ(entry.balance_rows["k"][0].pnl, dec("12"));
  EXPECT_EQ(entry.balance_rows["k"][1].pnl, dec("3"));
  EXPECT_EQ(entry.balance_rows["k"][2].pnl, std::nullopt);
  EXPECT_FALSE(update_spot_balance_profit(entry));
}

}  // namespace
}  // namespace vantrell::gui::tables
