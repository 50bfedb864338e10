#include "core/exchanges/binance_api/user_data.h"

#include <gtest/gtest.h>

#include "core/exchanges/common/user_data_stream.h"
#include "tests/support/books.h"

namespace vantrell::core::exchanges::binance_api {
namespace {

Decimal d(std::string_view t) { return Decimal::parse_or_panic(t); }

std::string report(std::string_view status, std::string_view extra = "") {
  return fmt::format(
      R"({{"subscriptionId":0,"event":{{"e":"executionReport","E":1,"s":"BTCUSDT","c":"cid","S":"BUY",)"
      R"("o":"LIMIT","q":"2.00","p":"100","X":"{}","i":42,"l":"0.5","z":"0.5","L":"101","T":1700000000000,)"
      R"("n":"0.1","N":"BNB"{}}}}})",
      status, extra);
}

UserDataUpdate read_ok(std::string_view text) {
  auto r = read_user_data_message(text);
  EXPECT_TRUE(r.has_value()) << (r ? "" : r.error());
  EXPECT_TRUE(r && r->has_value()) << text;
  return **r;
}

TEST(BinanceUserDataEvents, ExecutionReports) {
  auto nu = std::get<user_data::OrderTrade>(read_ok(report("NEW")));
  EXPECT_EQ(nu.order.status, common::OrderEventStatus::New);
  EXPECT_EQ(nu.order.order_id, "42");
  EXPECT_EQ(nu.order.qty.to_string(), "1.5");
  EXPECT_EQ(nu.order.price, d("101"));
  EXPECT_FALSE(nu.trade.has_value());

  auto part = std::get<user_data::OrderTrade>(read_ok(report("PARTIALLY_FILLED")));
  ASSERT_TRUE(part.trade.has_value());
  EXPECT_EQ(part.trade->qty, d("0.5"));
  EXPECT_EQ(part.trade->price, d("101"));
  // A BNB commission on this symbol has no price here: it keeps its own asset, never 0.
  EXPECT_EQ(part.trade->fee, d("0.1"));
  EXPECT_EQ(part.trade->fee_asset, "BNB");

  auto expired = std::get<user_data::OrderTrade>(read_ok(report("EXPIRED")));
  EXPECT_EQ(expired.order.status, common::OrderEventStatus::Canceled);
}

TEST(BinanceUserDataEvents, FuturesOrderFeesKeepTheirSign) {
  const std::string msg =
      R"({"e":"ORDER_TRADE_UPDATE","E":1,"T":1,"o":{"s":"BTCUSDT","c":"x","S":"SELL","o":"LIMIT_MAKER",)"
      R"("q":"1","p":"100","X":"FILLED","i":7,"l":"1","z":"1","L":"0","T":1700000000000,)"
      R"("n":"-0.1","N":"USDT","rp":"3.5","R":true}})";
  auto ft = std::get<user_data::OrderTrade>(read_ok(msg));
  EXPECT_FALSE(ft.order.order_type.has_value());
  ASSERT_TRUE(ft.trade.has_value());
  EXPECT_EQ(ft.trade->price, d("100"));  // L is 0: the order price
  EXPECT_EQ(ft.trade->fee, d("-0.1"));   // a rebate stays a rebate
  EXPECT_EQ(ft.trade->pnl, d("3.5"));
  EXPECT_EQ(ft.trade->side, account::Side::Sell);
}

TEST(BinanceUserDataEvents, AccountAlgoAndOtherKinds) {
  auto acc = std::get<user_data::Account>(read_ok(
      R"({"e":"ACCOUNT_UPDATE","T":1,"a":{"m":"ORDER","B":[{"a":"USDT","wb":"12.3400","cw":"1","bc":"0"}],)"
      R"("P":[{"s":"BTCUSDT","pa":"0.000","ep":"0.0","up":"0"}]}})"));
  ASSERT_EQ(acc.balances.size(), 1u);
  EXPECT_EQ(acc.balances[0].available.to_string(), "12.34");
  ASSERT_EQ(acc.positions.size(), 1u);
  EXPECT_TRUE(acc.positions[0].size.is_zero());

  auto spot = std::get<user_data::Account>(read_ok(
      R"({"e":"outboundAccountPosition","E":1,"u":1,"B":[{"a":"ETH","f":"10.000000","l":"0.500000"}]})"));
  EXPECT_EQ(spot.balances[0].locked.to_string(), "0.5");

  auto algo = std::get<user_data::Algo>(read_ok(
      R"({"e":"ALGO_UPDATE","T":1,"o":{"caid":"sl-1","aid":123,"s":"BTCUSDT","X":"CANCELED","S":"SELL","o":"STOP_MARKET"}})"));
  EXPECT_EQ(algo.aid, 123u);
  EXPECT_EQ(algo.X, "CANCELED");

  auto unknown = read_user_data_message(R"({"e":"balanceUpdate","a":"BTC"})");
  ASSERT_TRUE(unknown.has_value());
  EXPECT_FALSE(unknown->has_value());
  EXPECT_FALSE(read_user_data_message(R"({"e":"executionReport","s":"BTCUSDT"})").has_value());
  EXPECT_FALSE(read_user_data_message("not json").has_value());
}

// The stream's steps on one account: initial load, events, a lost connection.
class BinanceUserDataStream : public ::testing::Test {
 protected:
  BinanceUserDataStream() { placed = test::place_book(*handle.registry, "BTCUSDT", "key"); }
  order_book::OrderBookState& book() { return test::unlocked_book(placed); }
  bool apply(std::string_view msg) {
    auto update = read_ok(msg);
    return driver.apply_event(
        [&](common::AccountSnapshot& s) { apply_user_data_update(s, update, algo_ids); });
  }

  account::RegistryHandle handle;

  account::BookControl placed;
  common::UserDataControl control =
      stream::new_stream_control<std::optional<common::AccountSnapshot>>();
  common::UserDataDriver driver{control, handle, "key"};
  KnownAlgoIds algo_ids;
};

TEST_F(BinanceUserDataStream, InitialLoadEventsAndClearOnDisconnect) {
  EXPECT_FALSE(apply(report("NEW")));  // nothing published yet: dropped

  common::AccountSnapshot initial;
  account::AccountOrder open;
  open.order_id = "41";
  open.symbol = "BTCUSDT";
  open.qty = d("1");
  open.price = d("99");
  initial.orders["BTCUSDT"]["41"] = open;
  initial.balances["USDT"] = account::Balance{"USDT", d("100"), d("0")};
  driver.publish_initial(initial);
  ASSERT_EQ(book().orders.size(), 1u);
  auto first = common::take_account_update(control);
  ASSERT_TRUE(first.has_value());
  EXPECT_TRUE(first->orders_changed && first->balances_changed);

  EXPECT_TRUE(apply(report("NEW")));
  EXPECT_EQ(book().orders.size(), 2u);
  auto placed = common::take_account_update(control);
  ASSERT_TRUE(placed.has_value());
  EXPECT_TRUE(placed->orders_changed);
  EXPECT_FALSE(placed->balances_changed);
  EXPECT_TRUE(apply(report("PARTIALLY_FILLED")));
  EXPECT_TRUE(apply(report("FILLED")));
  EXPECT_EQ(book().orders.size(), 1u);
  auto change = common::take_account_update(control);
  ASSERT_TRUE(change.has_value());
  EXPECT_TRUE(change->orders_changed);
  EXPECT_TRUE(change->fills_changed);
  EXPECT_EQ(change->fills.size(), 2u);

  EXPECT_TRUE(apply(
      R"({"e":"ALGO_UPDATE","T":1,"o":{"aid":555,"s":"BTCUSDT","S":"SELL","o":"STOP_MARKET","X":"NEW"}})"));
  EXPECT_TRUE(algo_ids.contains(555));
  EXPECT_TRUE(apply(
      R"({"e":"ALGO_UPDATE","T":1,"o":{"aid":555,"s":"BTCUSDT","S":"SELL","o":"STOP_MARKET","X":"TRIGGERED"}})"));
  EXPECT_FALSE(algo_ids.contains(555));

  driver.on_disconnected();
  EXPECT_TRUE(book().orders.empty());  // nothing stale shown as live
  EXPECT_EQ(control.status(), stream::StreamStatus::Stale);
  EXPECT_FALSE(apply(report("NEW")));  // not applied until the next connection publishes
}

TEST(BinanceUserDataTrades, KeepsTheNewestThousandPastTwoThousand) {
  common::AccountSnapshot s;
  for (int i = 0; i < 2000; ++i) {
    common::append_account_fill(s, account::AccountFill{.order_id = std::to_string(i)});
  }
  EXPECT_EQ(s.fills.size(), 2000u);
  common::append_account_fill(s, account::AccountFill{.order_id = "new"});
  ASSERT_EQ(s.fills.size(), 1001u);
  EXPECT_EQ(s.fills.front().order_id, "1000");
  EXPECT_EQ(s.fills.back().order_id, "new");
}

}  // namespace
}  // namespace vantrell::core::exchanges::binance_api
