#include "src/gui/tables/ordering.h"

#include <gtest/gtest.h>

#include "tests/src/gui/tables/support.h"

namespace vantrell::gui::tables {
namespace {

using core::market::ExchangeName;
using testing::dec;

const Exchange kBinanceSpot{ExchangeName::Binance, MarketType::Spot};
const Exchange kBinanceFutures{ExchangeName::Binance, MarketType::Futures};
const Exchange kAsterFutures{ExchangeName::Aster, MarketType::Futures};

OrderRow order(Exchange ex, const char* sym, const char* price, const char* id) {
  OrderRow r;
  r.exchange = ex;
  r.symbol = testing::symbol(sym);
  r.price = dec(price);
  r.order_id = id;
  return r;
}

TEST(AccountTableOrder, OrdersByExchangeSymbolThenPriceDescending) {
  ExchangeTable table;
  table[kBinanceFutures].order_rows["k"] = {order(kBinanceFutures, "BTCUSDT", "100", "f1")};
  table[kBinanceSpot].order_rows["k"] = {order(kBinanceSpot, "BTCUSDT", "100", "s1"),
                                         order(kBinanceSpot, "BTCUSDT", "101", "s2"),
                                         order(kBinanceSpot, "ADAUSDT", "1", "s3")};
  table[kBinanceSpot].order_rows["a"] = {order(kBinanceSpot, "BTC", "5", "s4")};
  table[kAsterFutures].order_rows["k"] = {order(kAsterFutures, "ZZZ", "1", "a1")};
  std::vector<std::string> ids;
  for (const OrderRow& r : ordered_order_rows(table)) ids.push_back(r.order_id);
  EXPECT_EQ(ids, (std::vector<std::string>{"a1", "s3", "s4", "s2", "s1", "f1"}));
}

TEST(AccountTableOrder, BalancesByExchangeThenAmountDescending) {
  ExchangeTable table;
  auto bal = [](Exchange ex, const char* asset, const char* avail, const char* locked) {
    return BalanceRow{
        .asset = asset, .available = dec(avail), .locked = dec(locked), .exchange = ex};
  };
  table[kBinanceSpot].balance_rows["k"] = {bal(kBinanceSpot, "A", "12", "0"),
                                           bal(kBinanceSpot, "B", "10", "5"),
                                           bal(kBinanceSpot, "C", "12", "0")};
  table[kAsterFutures].balance_rows["k"] = {bal(kAsterFutures, "D", "1", "0")};
  std::string order;
  for (const BalanceRow& r : ordered_balance_rows(table)) order += r.asset;
  EXPECT_EQ(order, "DBAC");
}

TEST(AccountTableOrder, PositionsByProfitThenNotional) {
  auto pos = [](const char* name, const char* entry, const char* size,
                std::optional<const char*> upnl) {
    PositionRow r;
    r.connection = name;
    r.entry_price = dec(entry);
    r.size = dec(size);
    if (upnl) r.unrealized_pnl = dec(*upnl);
    return r;
  };
  ExchangeTable table;
  table[kBinanceSpot].position_rows["k"] = {pos("unvalued small", "1", "1", std::nullopt),
                                            pos("loss", "1", "1", "-3"),
                                            pos("unvalued big", "10", "-5", std::nullopt)};
  table[kAsterFutures].position_rows["k"] = {pos("gain small", "2", "1", "4"),
                                             pos("gain big", "2", "-7", "4")};
  std::vector<std::string> names;
  for (const PositionRow& r : ordered_position_rows(table)) names.push_back(r.connection);
  EXPECT_EQ(names, (std::vector<std::string>{"gain big", "gain small", "loss", "unvalued big",
                                             "unvalued small"}));
}

TradeRow trade(Exchange ex, const char* id, const char* price, const char* qty, std::int64_t ms) {
  TradeRow r;
  r.exchange = ex;
  r.order_id = id;
  r.symbol = testing::symbol("BTCUSDT", "0.1");
  r.price = dec(price);
  r.qty = dec(qty);
  r.pnl = dec("1");
  r.fee = dec("0.5");
  r.time = testing::at_ms(ms);
  return r;
}

TEST(MergeTradesByOrder, SumsAndWeightsOneOrdersFills) {
  const std::vector<TradeRow> rows{
      trade(kBinanceFutures, "o1", "100", "1", 10), trade(kBinanceFutures, "o1", "104", "3", 30),
      trade(kBinanceSpot, "o1", "50", "1", 5), trade(kBinanceFutures, "o1", "110", "1", 20)};
  auto merged = merge_trades_by_order(rows);
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(merged[0].qty, dec("5"));
  EXPECT_EQ(merged[0].price, dec("104.4"));
  EXPECT_EQ(merged[0].display_price(), dec("104.4"));
  EXPECT_EQ(merged[0].pnl, dec("3"));
  EXPECT_EQ(merged[0].fee, dec("1.5"));
  EXPECT_EQ(merged[0].time, testing::at_ms(30));
  EXPECT_EQ(merged[1], rows[2]);  // the same order id on another market stays apart
}

TEST(MergeTradesByOrder, ZeroQuantityGivesZeroPriceAndOverflowStaysUnmerged) {
  auto merged = merge_trades_by_order(
      {trade(kBinanceSpot, "z", "100", "0", 1), trade(kBinanceSpot, "z", "90", "0", 2)});
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(merged[0].price, Decimal());

  TradeRow big = trade(kBinanceSpot, "b", "1", "1", 1);
  big.qty = Decimal::max_value();
  EXPECT_EQ(merge_trades_by_order({big, big}).size(), 2u);
}

TEST(AccountTableOrder, TradesNewestFirstEqualTimesReversed) {
  ExchangeTable table;
  table[kBinanceSpot].trade_rows["k"] = {trade(kBinanceSpot, "a", "1", "1", 10),
                                         trade(kBinanceSpot, "b", "1", "1", 30),
                                         trade(kBinanceSpot, "c", "1", "1", 10)};
  std::string ids;
  for (const TradeRow& r : ordered_trade_rows(table, false)) ids += r.order_id;
  EXPECT_EQ(ids, "bca");
}

}  // namespace
}  // namespace vantrell::gui::tables
