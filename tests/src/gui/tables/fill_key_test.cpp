#include "src/gui/tables/fill_key.h"

#include <gtest/gtest.h>

#include <functional>
#include <unordered_set>

#include "tests/src/gui/tables/support.h"

namespace vantrell::gui::tables {
namespace {

using testing::dec;

TradeLogEntry entry() {
  TradeLogEntry e;
  e.exchange = {core::market::ExchangeName::Binance, MarketType::Futures};
  e.api_key = "key";
  e.order_id = "42";
  e.symbol = "BTCUSDT";
  e.quote_asset = "USDT";
  e.price = dec("100");
  e.qty = dec("0.10");
  e.side = TradeSide::Sell;
  e.time = *DateTime::from_timestamp(1'700'000'000, 100'000'000);  // .1000 s
  return e;
}

TEST(FillKey, MatchesAndDiffers) {
  struct Case {
    const char* name;
    std::function<void(TradeLogEntry&)> change;
    bool matches;
  };
  const Case cases[] = {
      {"same", [](TradeLogEntry&) {}, true},
      {"0.4 ms later",
       [](TradeLogEntry& e) { e.time = *DateTime::from_timestamp(1'700'000'000, 100'400'000); },
       true},
      {"1 ms later",
       [](TradeLogEntry& e) { e.time = *DateTime::from_timestamp(1'700'000'000, 101'000'000); },
       false},
      {"qty 0.1", [](TradeLogEntry& e) { e.qty = dec("0.1"); }, true},
      {"qty 0.11", [](TradeLogEntry& e) { e.qty = dec("0.11"); }, false},
      {"pnl and fee",
       [](TradeLogEntry& e) {
         e.pnl = dec("3");
         e.fee = dec("0.01");
       },
       true},
      {"price 100.0", [](TradeLogEntry& e) { e.price = dec("100.0"); }, true},
      {"other price", [](TradeLogEntry& e) { e.price = dec("100.5"); }, false},
      {"spot market", [](TradeLogEntry& e) { e.exchange.market_type = MarketType::Spot; }, false},
      {"other side", [](TradeLogEntry& e) { e.side = TradeSide::Buy; }, false},
      {"other account", [](TradeLogEntry& e) { e.api_key = "key2"; }, false},
      {"other order", [](TradeLogEntry& e) { e.order_id = "43"; }, false},
      {"with a trade id", [](TradeLogEntry& e) { e.trade_id = "t1"; }, false},
  };
  const FillKey key = fill_record_from_live(entry());
  std::unordered_set<FillKey, FillKeyHash> set{key};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TradeLogEntry e = entry();
    c.change(e);
    EXPECT_EQ(fill_record_matches(e, key), c.matches);
    EXPECT_EQ(set.contains(fill_record_from_live(e)), c.matches);
  }
}

TEST(FillKey, TradeIdsDecideOverPrice) {
  TradeLogEntry a = entry();
  a.trade_id = "t1";
  TradeLogEntry b = a;
  b.price = dec("101");  // the same fill with a re-averaged price
  EXPECT_TRUE(fill_record_matches(b, fill_record_from_live(a)));
  b.trade_id = "t2";  // two equal partial fills in one millisecond
  b.price = a.price;
  EXPECT_FALSE(fill_record_matches(b, fill_record_from_live(a)));
  std::unordered_set<FillKey, FillKeyHash> set{fill_record_from_live(a), fill_record_from_live(b)};
  EXPECT_EQ(set.size(), 2u);
}

}  // namespace
}  // namespace vantrell::gui::tables
