#include "core/account/account_views.h"

#include <gtest/gtest.h>

#include "base/log/capture.h"
#include "base/time/clock.h"
#include "core/account/book_view.h"
#include "core/account/conditional.h"
#include "core/order_book/orders.h"
#include "tests/core/account/fixture.h"

namespace vantrell::core::account {
namespace {

using order_book::AckStage;
using order_book::UnconfirmedKind;
using testing::Books;
using testing::d;

AccountOrder make_order(std::string id, std::string symbol,
                        std::optional<std::string> client_id = std::nullopt) {
  AccountOrder o;
  o.order_id = std::move(id);
  o.symbol = std::move(symbol);
  o.client_id = std::move(client_id);
  o.price = d("100");
  o.qty = d("1");
  return o;
}

UnconfirmedOrder placement(AccountOrder order, DateTime at, bool in_flight = false) {
  return UnconfirmedOrder{.order = std::move(order),
                          .added_at = at,
                          .kind = UnconfirmedKind::Place,
                          .in_flight = in_flight,
                          .stage = AckStage::New};
}

AccountSnapshot snapshot_with(std::initializer_list<AccountOrder> orders) {
  AccountSnapshot s;
  for (const auto& o : orders) s.orders[o.symbol][o.order_id] = o;
  return s;
}

TEST(AccountRegistryScan, ApplyReachesEveryInitialisedBookOfTheAccountOnly) {
  Books books;
  books.add("BTCUSDT", "key-1");
  books.add("ETHUSDT", "key-1", "ETH");
  books.add("SOLUSDT", "key-1", "SOL");
  books.add("BTCUSDT", std::nullopt);  // a book without an account
  books.add("BTCUSDT", "key-2");
  books.add_uninitialised("XRPUSDT", "key-1");

  AccountSnapshot snap = snapshot_with({make_order("1", "BTCUSDT"), make_order("2", "ETHUSDT"),
                                        make_order("3", "SOLUSDT"), make_order("4", "XRPUSDT")});
  apply_account_update(books.registry(), snap, "key-1");

  EXPECT_EQ(books.state("BTCUSDT", "key-1").orders.size(), 1u);
  EXPECT_EQ(books.state("ETHUSDT", "key-1").orders.at(0).order_id, "2");
  EXPECT_EQ(books.state("SOLUSDT", "key-1").orders.at(0).order_id, "3");
  for (const char* s : {"BTCUSDT", "ETHUSDT", "SOLUSDT"})
    EXPECT_TRUE(books.take_changed(s, "key-1"));
  EXPECT_TRUE(books.state("BTCUSDT", std::nullopt).orders.empty());
  EXPECT_FALSE(books.take_changed("BTCUSDT", std::nullopt));
  EXPECT_TRUE(books.state("BTCUSDT", "key-2").orders.empty());
  EXPECT_FALSE(books.take_changed("BTCUSDT", "key-2"));
  // The uninitialised entry is skipped: nothing created, nothing signalled.
  EXPECT_FALSE(books.book("XRPUSDT", "key-1").slot->lock().value().has_value());
  EXPECT_FALSE(books.take_changed("XRPUSDT", "key-1"));
  EXPECT_TRUE(RedrawSignal::global().take());
}

TEST(AccountRegistryScan, NothingMatchedMeansNoSignal) {
  Books books;
  books.add_uninitialised("BTCUSDT", "key-1");
  apply_account_update(books.registry(), AccountSnapshot{}, "key-1");
  apply_account_update(books.registry(), AccountSnapshot{}, "other");
  EXPECT_FALSE(RedrawSignal::global().take());
}

TEST(AccountViewMerge, MirrorsOrdersPositionAndBalanceThenResetClearsThem) {
  Books books;
  books.add("BTCUSDT", "k");
  AccountSnapshot snap =
      snapshot_with({make_order("10", "BTCUSDT", "sl-aa"), make_order("11", "BTCUSDT", "tp-bb"),
                     make_order("12", "BTCUSDT"), make_order("13", "ETHUSDT")});
  snap.positions["BTCUSDT"] =
      Position{.symbol = "BTCUSDT", .entry_price = d("100"), .size = d("-2")};
  snap.balances["BTC"] = Balance{"BTC", d("1.5"), d("0.5")};
  apply_account_update(books.registry(), snap, "k");
  apply_account_update(books.registry(), snap, "k");  // a repeat tags nothing twice

  const auto& st = books.state("BTCUSDT", "k");
  ASSERT_EQ(st.orders.size(), 3u);
  EXPECT_EQ(st.tagged_order_ids[0], std::vector<std::string>{"10"});
  EXPECT_EQ(st.tagged_order_ids[1], std::vector<std::string>{"11"});
  ASSERT_TRUE(st.position.has_value());
  EXPECT_EQ(st.position->size, d("-2"));
  EXPECT_EQ(st.base_balance, d("2"));
  EXPECT_EQ(st.base_free, d("1.5"));
  EXPECT_TRUE(st.changed);

  reset_account_view(books.registry(), "k");
  EXPECT_TRUE(st.orders.empty());
  EXPECT_FALSE(st.position.has_value());
  EXPECT_EQ(st.base_balance, d("0"));
}

TEST(AccountViewLookups, ClientIdsForOrdersAnswersEveryRequestedId) {
  ManualClock clock;
  ScopedManualClock scoped(clock);
  Books books;
  auto& st = books.add("BTCUSDT", "k");
  st.orders.push_back(make_order("1", "BTCUSDT", "sl-abc"));
  st.orders.push_back(make_order("3", "BTCUSDT"));
  st.unconfirmed.push_back(placement(make_order("4", "BTCUSDT", "tp-4"), clock.wall_now()));
  st.unconfirmed.push_back(
      placement(make_order("5", "BTCUSDT", "x-5"), clock.wall_now() - TimeDelta::seconds(3)));
  auto& other = books.add("BTCUSDT", "k2");
  other.orders.push_back(make_order("2", "BTCUSDT", "sl-other-account"));

  auto ids = client_ids_for_orders(books.registry(), "k", "BTCUSDT", {"1", "2", "3", "4", "5"});
  const std::map<std::string, std::optional<std::string>> expected = {{"1", "sl-abc"},
                                                                      {"2", std::nullopt},
                                                                      {"3", std::nullopt},
                                                                      {"4", "tp-4"},
                                                                      {"5", std::nullopt}};
  EXPECT_EQ(ids, expected);
  EXPECT_FALSE(books.take_changed("BTCUSDT", "k"));  // lookups signal nothing

  auto by_symbol = conditional_client_ids_by_symbol(
      books.registry(), "k", {{"BTCUSDT", {"1", "3", "4"}}, {"ETHUSDT", {"1"}}});
  const std::map<std::string, std::map<std::string, std::string>> expected_by_symbol = {
      {"BTCUSDT", {{"1", "sl-abc"}, {"4", "tp-4"}}}, {"ETHUSDT", {}}};
  EXPECT_EQ(by_symbol, expected_by_symbol);
}

TEST(AccountViewLookups, RegularOrderIdsListOpenOrdersThenLivePlacements) {
  ManualClock clock;
  ScopedManualClock scoped(clock);
  Books books;
  auto& st = books.add("BTCUSDT", "k");
  st.orders = {make_order("a", "BTCUSDT"), make_order("b", "BTCUSDT", "tr-1"),
               make_order("c", "BTCUSDT", "sl")};
  st.unconfirmed.push_back(placement(make_order("d", "BTCUSDT"), clock.wall_now(), true));
  st.unconfirmed.push_back(placement(make_order("e", "BTCUSDT", "lb-2"), clock.wall_now()));
  clock.advance(TimeDelta::seconds(10));  // "d" is in flight: it lives 35 s
  EXPECT_EQ(regular_order_ids(books.registry(), "k", "BTCUSDT"),
            (std::vector<std::string>{"a", "c", "d"}));
  clock.advance(TimeDelta::seconds(30));
  EXPECT_EQ(regular_order_ids(books.registry(), "k", "BTCUSDT"),
            (std::vector<std::string>{"a", "c"}));
}

TEST(AccountViewHandoff, OrderHandoffDrainsOnce) {
  Books books;
  books.add("BTCUSDT", "k").orphaned_conditional_ids = {"1", "2"};
  books.add("ETHUSDT", "k");
  auto first = drain_order_handoff(books.registry(), "k");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].first, "BTCUSDT");
  EXPECT_EQ(first[0].second, (std::vector<std::string>{"1", "2"}));
  EXPECT_TRUE(books.take_changed("ETHUSDT", "k"));
  EXPECT_TRUE(drain_order_handoff(books.registry(), "k").empty());
}

// Two panes show one symbol of the account: both books change, and what is drained or listed
// from them names each order once.
TEST(AccountViewHandoff, TwoPanesOfOneSymbolGiveEachOrderOnce) {
  Books books;
  auto& first = books.add("BTCUSDT", "k", "BTC", 1);
  auto& second = books.add("BTCUSDT", "k", "BTC", 2);
  first.orphaned_conditional_ids = {"1", "2"};
  second.orphaned_conditional_ids = {"2", "3"};
  for (auto* st : {&first, &second}) {
    st->conditional_resizes.emplace_back("7", order_book::ConditionalRegistration{.qty = d("3")});
  }
  apply_account_update(books.registry(),
                       snapshot_with({make_order("5", "BTCUSDT"), make_order("6", "BTCUSDT")}),
                       "k");
  EXPECT_EQ(first.orders.size(), 2u);
  EXPECT_EQ(second.orders.size(), 2u);
  EXPECT_EQ(regular_order_ids(books.registry(), "k", "BTCUSDT"),
            (std::vector<std::string>{"5", "6"}));
  first.tagged_order_ids[0] = {"8"};
  second.tagged_order_ids[0] = {"8"};
  EXPECT_EQ(conditional_order_ids_of_kind(books.registry(), "BTCUSDT", "k", OrderIdKind::StopLoss),
            std::vector<std::string>{"8"});

  const auto orphans = drain_order_handoff(books.registry(), "k");
  ASSERT_EQ(orphans.size(), 1u);
  EXPECT_EQ(orphans[0].second, (std::vector<std::string>{"1", "2", "3"}));
  const auto resizes = drain_conditional_handoff(books.registry(), "k");
  ASSERT_EQ(resizes.size(), 1u);
  ASSERT_EQ(resizes[0].second.size(), 1u);
  EXPECT_EQ(resizes[0].second[0].first, "7");
  EXPECT_TRUE(first.conditional_resizes.empty() && second.conditional_resizes.empty());
}

TEST(AccountViewHandoff, ConditionalHandoffTakesTheIdsOutOfTheViewButKeepsAnchors) {
  Books books;
  auto& st = books.add("BTCUSDT", "k");
  st.orders = {make_order("1", "BTCUSDT", "sl-1"), make_order("2", "BTCUSDT")};
  st.unconfirmed.push_back(placement(make_order("1", "BTCUSDT", "sl-1"), utc_now()));
  st.tagged_order_ids[0] = {"1", "9"};
  st.conditional_orders["1"] =
      order_book::ConditionalRegistration{.client_id = "sl-1", .qty = d("1")};
  st.trailing_stops["1"] = order_book::TrailingStop{d("1"), d("100"), 1};
  st.conditional_resizes.emplace_back("1", order_book::ConditionalRegistration{.qty = d("3")});

  auto drained = drain_conditional_handoff(books.registry(), "k");
  ASSERT_EQ(drained.size(), 1u);
  EXPECT_EQ(drained[0].first, "BTCUSDT");
  ASSERT_EQ(drained[0].second.size(), 1u);
  EXPECT_EQ(drained[0].second[0].second.qty, d("3"));
  ASSERT_EQ(st.orders.size(), 1u);
  EXPECT_EQ(st.orders[0].order_id, "2");
  EXPECT_TRUE(st.unconfirmed.empty());
  EXPECT_TRUE(st.conditional_orders.empty());
  EXPECT_EQ(st.tagged_order_ids[0], std::vector<std::string>{"9"});
  EXPECT_TRUE(st.trailing_stops.contains("1"));
  EXPECT_TRUE(drain_conditional_handoff(books.registry(), "k").empty());
}

}  // namespace
}  // namespace vantrell::core::account
