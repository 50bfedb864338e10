#include "src/gui/tables/sync.h"

#include <gtest/gtest.h>

#include "base/time/clock.h"
#include "tests/src/gui/tables/support.h"

namespace vantrell::gui::tables {
namespace {

using core::account::Balance;
using core::market::ExchangeName;
using testing::dec;

AccountSnapshot nothing_changed() {
  AccountSnapshot s;
  s.fills_changed = s.orders_changed = s.positions_changed = s.balances_changed = false;
  return s;
}

class AccountTablesSync : public ::testing::Test {
 protected:
  void SetUp() override {
    source->symbol_list = {testing::symbol("BTCUSDT"), testing::symbol("ADAUSDT"),
                           testing::symbol("ETHUSDT")};
    entry.adapter = source;
    entry.api_keys = {"k"};
    connections.push_back(Connection{.name = "main",
                                     .api_key = "k",
                                     .exchange_name = ExchangeName::Binance,
                                     .futures = true,
                                     .spot = true,
                                     .enabled = true,
                                     .color = 3});
  }

  TableChanges sync(MarketType market = MarketType::Futures) {
    return sync_account_tables(entry, market, ExchangeName::Binance,
                               AccountStores{connections, basis, dismissed, log}, window);
  }
  void push(AccountSnapshot s, const char* key = "k") { source->snapshots[key].push_back(s); }
  void no_feed() { source->quotes.clear(); }
  void quotes(std::vector<BookTickerQuote> list) {
    BookTickerQuotes q;
    for (auto& quote : list) q[quote.symbol] = quote;
    source->quotes.push_back(q);
  }
  DateTime now() const { return clock.wall_now(); }

  ManualClock clock;
  ScopedManualClock scoped{clock};
  TimeDelta window = TimeDelta::seconds(3600);
  std::shared_ptr<testing::FakeSource> source = std::make_shared<testing::FakeSource>();
  ExchangeEntry entry;
  std::vector<Connection> connections;
  std::vector<SpotCostBasisRecord> basis;
  std::vector<DismissedOrderRecord> dismissed;
  std::vector<TradeLogEntry> log;
};

TEST_F(AccountTablesSync, TradesStoredOnceAndKeptInsideTheWindow) {
  AccountSnapshot s = nothing_changed();
  s.fills_changed = true;
  EXPECT_EQ(sync(), TableChanges{});  // no snapshot: nothing
  push(s);
  EXPECT_TRUE(sync().trades);
  EXPECT_TRUE(entry.trade_rows.at("k").empty());
  push(s);
  EXPECT_FALSE(sync().trades);

  const DateTime cutoff = now() - window;
  AccountFill at_cutoff = testing::fill("1", "BTCUSDT", Side::Buy, "100.07", "1");
  at_cutoff.time = cutoff;
  AccountFill later = at_cutoff;
  later.order_id = "2";
  later.time = cutoff + TimeDelta::nanoseconds(1);
  AccountFill unknown = later;
  unknown.symbol = "NOPE";
  s.fills = {at_cutoff, later, unknown};
  push(s);
  EXPECT_TRUE(sync().trades);
  ASSERT_EQ(entry.trade_rows.at("k").size(), 1u);
  EXPECT_EQ(entry.trade_rows.at("k")[0].order_id, "2");
  EXPECT_EQ(entry.trade_rows.at("k")[0].connection, "main");

  // The row ages out: it stays while no snapshot comes, and goes with the next one.
  clock.advance(TimeDelta::seconds(1));
  EXPECT_FALSE(sync().trades);
  EXPECT_EQ(entry.trade_rows.at("k").size(), 1u);
  push(nothing_changed());
  EXPECT_TRUE(sync().trades);
  EXPECT_TRUE(entry.trade_rows.at("k").empty());
}

TEST_F(AccountTablesSync, WindowBeyondTheCalendarKeepsEveryFill) {
  window = TimeDelta::max();
  AccountSnapshot s = nothing_changed();
  s.fills_changed = true;
  s.fills = {testing::fill("1", "BTCUSDT", Side::Buy, "1", "1", 0)};
  push(s);
  EXPECT_TRUE(sync().trades);
  EXPECT_EQ(entry.trade_rows.at("k").size(), 1u);
}

TEST_F(AccountTablesSync, AccountsNeedAServingConnection) {
  connections[0].futures = false;
  push(AccountSnapshot{});
  EXPECT_EQ(sync(), TableChanges{});
  EXPECT_EQ(source->snapshots["k"].size(), 1u);  // not even asked
}

TEST_F(AccountTablesSync, StatusFollowsTheLatestSnapshot) {
  AccountSnapshot s = nothing_changed();
  s.status = true;
  push(s);
  sync();
  EXPECT_TRUE(entry.status_keys.contains("k"));
  push(nothing_changed());
  sync();
  EXPECT_FALSE(entry.status_keys.contains("k"));
}

TEST_F(AccountTablesSync, QuotesReachPositionsAndFeedLossClearsThem) {
  AccountSnapshot s = nothing_changed();
  s.positions_changed = true;
  s.positions["BTCUSDT"] = {.symbol = "BTCUSDT", .entry_price = dec("100"), .size = dec("-2")};
  push(s);
  quotes({});
  EXPECT_TRUE(sync().positions);
  EXPECT_EQ(entry.position_rows.at("k")[0].bid, std::nullopt);

  quotes({{"BTCUSDT", dec("99"), std::nullopt}});
  EXPECT_TRUE(sync().positions);
  quotes({{"BTCUSDT", std::nullopt, dec("101")}});
  sync();
  const PositionRow& row = entry.position_rows.at("k")[0];
  EXPECT_EQ(row.bid, dec("99"));
  EXPECT_EQ(row.ask, dec("101"));
  EXPECT_EQ(entry.book_tickers.at("BTCUSDT").ask, dec("101"));

  // A rebuilt position keeps the quotes it had.
  s.positions["BTCUSDT"].size = dec("-3");
  push(s);
  quotes({});
  EXPECT_TRUE(sync().positions);
  EXPECT_EQ(entry.position_rows.at("k")[0].ask, dec("101"));

  EXPECT_TRUE(sync().positions);  // the feed went down: quotes cleared
  EXPECT_EQ(entry.position_rows.at("k")[0].bid, std::nullopt);
  EXPECT_FALSE(sync().positions);  // nothing left to clear
}

TEST_F(AccountTablesSync, PositionProfitOnTheFirstStableBalance) {
  AccountSnapshot s = nothing_changed();
  s.balances_changed = true;
  s.balances["BTC"] = {"BTC", dec("1"), {}};
  s.balances["USDT"] = {"USDT", dec("10"), {}};
  s.balances["USDC"] = {"USDC", dec("10"), {}};
  push(s);
  EXPECT_TRUE(sync().balances);
  // Map order: BTC, USDC, USDT; no positions list yet.
  EXPECT_EQ(entry.balance_rows.at("k")[1].pnl, std::nullopt);

  s = nothing_changed();
  s.positions_changed = true;
  s.positions["BTCUSDT"] = {.entry_price = dec("1"), .size = dec("1"), .unrealized_pnl = dec("5")};
  s.positions["ETHUSDT"] = {.entry_price = dec("1"), .size = dec("1"), .unrealized_pnl = dec("-2")};
  s.positions["ADAUSDT"] = {.entry_price = dec("1"), .size = dec("1")};  // no valuation
  push(s);
  quotes({});
  const TableChanges changes = sync();
  EXPECT_TRUE(changes.positions);
  EXPECT_TRUE(changes.balances);
  const auto& rows = entry.balance_rows.at("k");
  EXPECT_EQ(rows[0].pnl, std::nullopt);
  EXPECT_EQ(rows[1].pnl, dec("3"));
  EXPECT_EQ(rows[2].pnl, std::nullopt);
}

TEST_F(AccountTablesSync, OrdersSplitSortedAndDismissed) {
  auto order = [](const char* id, const char* sym, OrderType type, const char* price,
                  std::optional<const char*> trigger = {}) {
    AccountOrder o{.order_id = id, .symbol = sym, .price = dec(price), .order_type = type};
    if (trigger) o.trigger_price = dec(*trigger);
    return o;
  };
  AccountSnapshot s = nothing_changed();
  s.orders_changed = true;
  for (AccountOrder o :
       {order("1", "BTCUSDT", OrderType::Limit, "100"),
        order("2", "BTCUSDT", OrderType::Limit, "101"),
        order("3", "ADAUSDT", OrderType::Market, "1"),
        order("4", "BTCUSDT", OrderType::Limit, "105"), order("5", "NOPE", OrderType::Limit, "1"),
        order("6", "BTCUSDT", OrderType::StopMarket, "0", "90"),
        order("7", "BTCUSDT", OrderType::StopLimit, "0"),
        order("8", "BTCUSDT", OrderType::TrailingStop, "0", "95")}) {
    s.orders[o.symbol][o.order_id] = o;
  }
  dismissed.push_back({{ExchangeName::Binance, MarketType::Futures}, "k", "4"});
  dismissed.push_back({{ExchangeName::Binance, MarketType::Spot}, "k", "1"});  // other market
  push(s);
  EXPECT_TRUE(sync().orders);
  std::string plain, conditional;
  for (const OrderRow& r : entry.order_rows.at("k")) plain += r.order_id;
  for (const ConditionalOrderRow& r : entry.conditional_rows.at("k")) conditional += r.order_id;
  EXPECT_EQ(plain, "321");
  EXPECT_EQ(conditional, "867");

  // A new stop order alone still reports the orders table as changed.
  s.orders["BTCUSDT"]["9"] = order("9", "BTCUSDT", OrderType::StopMarket, "0", "80");
  push(s);
  EXPECT_TRUE(sync().orders);
  push(s);
  EXPECT_FALSE(sync().orders);
}

TEST_F(AccountTablesSync, ForceRefreshReportsEverythingOnce) {
  entry.force_refresh = true;
  EXPECT_EQ(sync(), (TableChanges{true, true, true, true}));
  EXPECT_FALSE(entry.force_refresh);
  EXPECT_EQ(sync(MarketType::Spot), TableChanges{});
}

TEST_F(AccountTablesSync, SpotFillsGiveProfitPositionsAndBalanceProfit) {
  AccountSnapshot s = nothing_changed();
  s.fills_changed = s.balances_changed = true;
  const DateTime t = now() - TimeDelta::seconds(10);
  auto at = [&](AccountFill f, int seconds) {
    f.time = t + TimeDelta::seconds(seconds);
    return f;
  };
  s.fills = {at(testing::fill("3", "ETHUSDT", Side::Sell, "120", "1.5"), 3),
             at(testing::fill("1", "ETHUSDT", Side::Buy, "100", "1"), 1),
             at(testing::fill("2", "ETHUSDT", Side::Buy, "110", "1"), 2)};
  s.balances["ETH"] = {"ETH", dec("0.5"), {}};
  s.balances["USDT"] = {"USDT", dec("100"), {}};
  push(s);
  quotes({{"ETHUSDT", dec("130"), dec("132")}});
  const TableChanges changes = sync(MarketType::Spot);
  EXPECT_TRUE(changes.trades && changes.positions && changes.balances);

  const auto& trades = entry.trade_rows.at("k");
  ASSERT_EQ(trades.size(), 3u);
  EXPECT_EQ(trades[2].pnl, dec("22.5"));
  const auto& positions = entry.position_rows.at("k");
  ASSERT_EQ(positions.size(), 1u);
  EXPECT_EQ(positions[0].entry_price, dec("105"));
  EXPECT_EQ(positions[0].size, dec("0.5"));
  EXPECT_EQ(positions[0].bid, dec("131"));
  EXPECT_EQ(entry.balance_rows.at("k")[0].pnl, dec("22.5"));
  EXPECT_EQ(entry.balance_rows.at("k")[1].pnl, std::nullopt);

  EXPECT_EQ(sync(MarketType::Spot), TableChanges{});  // nothing new

  // Everything sold: the account loses its spot positions once.
  s = nothing_changed();
  s.balances_changed = true;
  s.balances["USDT"] = {"USDT", dec("160"), {}};
  push(s);
  EXPECT_TRUE(sync(MarketType::Spot).positions);
  EXPECT_FALSE(entry.position_rows.contains("k"));
  EXPECT_FALSE(sync(MarketType::Spot).positions);
}

}  // namespace
}  // namespace vantrell::gui::tables
