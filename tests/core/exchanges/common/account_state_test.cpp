#include "core/exchanges/common/account_state.h"

#include <gtest/gtest.h>

namespace vantrell::core::exchanges::common {
namespace {

Decimal d(std::string_view t) { return Decimal::parse_or_panic(t); }

account::AccountOrder order(std::string symbol, std::string id, std::string_view qty) {
  account::AccountOrder o;
  o.symbol = std::move(symbol);
  o.order_id = std::move(id);
  o.qty = d(qty);
  o.price = d("100");
  return o;
}

AccountSnapshot sample() {
  AccountSnapshot s;
  s.balances["USDT"] = account::Balance{"USDT", d("10"), d("0")};
  s.orders["BTCUSDT"]["1"] = order("BTCUSDT", "1", "2");
  s.orders["ETHUSDT"]["2"] = order("ETHUSDT", "2", "3");
  s.fills.push_back(account::AccountFill{"1", "BTCUSDT", d("1"), d("1"), d("0"), d("0.1")});
  s.fills.push_back(account::AccountFill{"2", "BTCUSDT", d("2"), d("1"), d("0"), d("0.1")});
  return s;
}

TEST(AccountChangeCopy, FirstCopyCarriesEverythingSecondNothing) {
  AccountSnapshot stored;  // empty and never copied
  stored.status = true;
  auto first = copy_account_changes(stored);
  EXPECT_TRUE(first.fills_changed && first.orders_changed && first.positions_changed &&
              first.balances_changed);
  EXPECT_FALSE(first.fingerprints.has_value());
  EXPECT_TRUE(stored.fingerprints.has_value());

  auto second = copy_account_changes(stored);
  EXPECT_FALSE(second.fills_changed || second.orders_changed || second.positions_changed ||
               second.balances_changed);
  EXPECT_EQ(second.status, first.status);
}

TEST(AccountChangeCopy, OnlyChangedPartsTravel) {
  AccountSnapshot stored = sample();
  (void)copy_account_changes(stored);
  stored.balances["USDT"].available = d("11");
  auto copy = copy_account_changes(stored);
  EXPECT_TRUE(copy.balances_changed);
  EXPECT_EQ(copy.balances.at("USDT").available, d("11"));
  EXPECT_FALSE(copy.orders_changed);
  EXPECT_TRUE(copy.orders.empty());
  EXPECT_FALSE(copy.fills_changed);
  EXPECT_TRUE(copy.fills.empty());
}

TEST(AccountChangeCopy, ContentNotFormDecides) {
  AccountSnapshot stored = sample();
  (void)copy_account_changes(stored);

  // The same price at another scale is no change; a different price is.
  stored.orders["BTCUSDT"]["1"].price = d("100.000");
  EXPECT_FALSE(copy_account_changes(stored).orders_changed);
  stored.orders["BTCUSDT"]["1"].price = d("100.01");
  EXPECT_TRUE(copy_account_changes(stored).orders_changed);

  // Rebuilt maps in another insertion order are the same content; reordered fills are not.
  AccountSnapshot rebuilt;
  rebuilt.fingerprints = stored.fingerprints;
  rebuilt.fills = stored.fills;
  rebuilt.orders["ETHUSDT"] = stored.orders["ETHUSDT"];
  rebuilt.orders["BTCUSDT"] = stored.orders["BTCUSDT"];
  rebuilt.balances = stored.balances;
  EXPECT_FALSE(copy_account_changes(rebuilt).orders_changed);
  std::swap(rebuilt.fills[0], rebuilt.fills[1]);
  EXPECT_TRUE(copy_account_changes(rebuilt).fills_changed);
}

TEST(AccountTake, NeverWaitsAndNeedsLiveSlot) {
  auto control = stream::new_stream_control<std::optional<AccountSnapshot>>();
  EXPECT_FALSE(take_account_update(control).has_value());

  publish_account_state(control, sample());
  {
    auto held = control.slot->lock();  // the stream holds the lock
    EXPECT_FALSE(take_account_update(control).has_value());
  }
  EXPECT_TRUE(control.updated->load());  // kept for the next tick
  auto taken = take_account_update(control);
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(taken->balances.size(), 1u);
  EXPECT_FALSE(take_account_update(control).has_value());  // flag cleared

  // A lost stream: the record is kept but nothing is handed out any more.
  control.slot->mark_stale();
  control.updated->store(true);
  EXPECT_FALSE(take_account_update(control).has_value());
}

TEST(AccountTake, ClearedStateEmptiesEveryPart) {
  auto control = stream::new_stream_control<std::optional<AccountSnapshot>>();
  publish_account_state(control, sample());
  (void)take_account_update(control);
  publish_account_state(control, cleared_account_state());
  auto taken = take_account_update(control);
  ASSERT_TRUE(taken.has_value());
  EXPECT_TRUE(taken->orders_changed && taken->balances_changed && taken->fills_changed &&
              taken->positions_changed);
  EXPECT_TRUE(taken->orders.empty() && taken->balances.empty() && taken->fills.empty());
}

TEST(AccountEvents, BalancesAndOrders) {
  AccountSnapshot s;
  apply_balance_update(s, account::Balance{"BTC", d("1"), d("0.5")});
  EXPECT_EQ(s.balances.at("BTC").locked, d("0.5"));
  apply_balance_update(s, account::Balance{"BTC", d("0"), d("0")});
  EXPECT_FALSE(s.balances.contains("BTC"));

  auto stop = order("BTCUSDT", "7", "1");
  stop.order_type = account::OrderType::StopMarket;
  stop.trigger_price = d("90");
  stop.reduce_only = true;
  stop.client_id = "sl-abc";
  upsert_account_order(s, stop);
  // A partial fill event knows less than the stored order: the stored fields stay.
  auto partial = order("BTCUSDT", "7", "0.4");
  apply_open_order_update(s, OrderEventStatus::PartiallyFilled, partial);
  const auto& kept = s.orders.at("BTCUSDT").at("7");
  EXPECT_EQ(kept.qty, d("0.4"));
  EXPECT_EQ(kept.order_type, account::OrderType::StopMarket);
  EXPECT_EQ(kept.trigger_price, d("90"));
  EXPECT_TRUE(kept.reduce_only);
  EXPECT_EQ(kept.client_id, "sl-abc");

  apply_open_order_update(s, OrderEventStatus::Filled, partial);
  EXPECT_FALSE(s.orders.contains("BTCUSDT"));  // the emptied symbol goes too
  remove_account_order(s, "NOPE", "1");        // absent: nothing happens
}

}  // namespace
}  // namespace vantrell::core::exchanges::common
