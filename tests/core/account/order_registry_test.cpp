#include "core/account/order_registry.h"

#include <gtest/gtest.h>

#include "base/log/capture.h"
#include "base/time/clock.h"
#include "core/account/account_views.h"
#include "core/order_book/orders.h"
#include "core/order_book/sequence.h"
#include "tests/core/account/fixture.h"

namespace vantrell::core::account {
namespace {

using order_book::AckStage;
using order_book::OrderPingMeasured;
using order_book::OrderPingPending;
using order_book::UnconfirmedKind;
using testing::Books;
using testing::d;

trading::PlaceOrder request(std::optional<std::string> client_id = std::nullopt) {
  trading::PlaceOrder o;
  o.client_id = std::move(client_id);
  o.pair = {"BTC", "USDT"};
  o.price = d("100");
  o.qty = d("2");
  o.side = order_book::Side::Sell;
  return o;
}

std::vector<std::string> shown(const OrderBookState& st, DateTime now) {
  std::vector<std::string> out;
  for (const auto& o : order_book::visible_orders(st, now)) out.push_back(o.order_id);
  return out;
}

class OrderRegistry : public ::testing::Test {
 protected:
  OrderRegistry() {
    books.add("BTCUSDT", std::nullopt);  // a book without the user's orders
    books.add("BTCUSDT", "other");
    books.add_uninitialised("XRPUSDT", "k");
  }

  ManualClock clock;
  ScopedManualClock scoped{clock};
  Books books;
  OrderBookState& st = books.add("BTCUSDT", "k", "BTC");
  OrderBookState& st2 = books.add("ETHUSDT", "k", "ETH");
};

TEST_F(OrderRegistry, PlacementLifecycleWithRenameToTheExchangeId) {
  log::LogCapture logs;
  const Uuid uuid = Uuid::new_v4();
  add_unconfirmed_order(books.handle, request("cid-1"), uuid, "k");

  ASSERT_EQ(st.unconfirmed.size(), 1u);
  const auto& r = st.unconfirmed[0];
  EXPECT_EQ(r.order.order_id, uuid.to_string());
  EXPECT_EQ(r.order.symbol, "BTCUSDT");
  EXPECT_EQ(r.order.client_id, "cid-1");
  EXPECT_EQ(r.order.side, order_book::Side::Sell);
  EXPECT_EQ(r.kind, UnconfirmedKind::Place);
  EXPECT_FALSE(r.in_flight);
  EXPECT_EQ(std::get<OrderPingPending>(st.order_ping).request_id, uuid.to_string());
  EXPECT_TRUE(books.take_changed("BTCUSDT", "k"));
  EXPECT_TRUE(RedrawSignal::global().take());
  // Only the account's book of the symbol.
  EXPECT_TRUE(st2.unconfirmed.empty());
  EXPECT_TRUE(books.state("BTCUSDT", "other").unconfirmed.empty());
  EXPECT_TRUE(books.state("BTCUSDT", std::nullopt).unconfirmed.empty());
  EXPECT_FALSE(books.take_changed("BTCUSDT", std::nullopt));
  EXPECT_TRUE(logs.contains(LogLevel::Info, "Adding unconfirmed order"));

  clock.advance(std::chrono::milliseconds(120));
  rename_unconfirmed_order(books.handle, "BTCUSDT", uuid.to_string(), "778899", "k");
  EXPECT_EQ(st.unconfirmed[0].order.order_id, "778899");
  EXPECT_EQ(st.unconfirmed[0].stage, AckStage::Acknowledged);
  EXPECT_EQ(std::get<OrderPingMeasured>(st.order_ping).response_time,
            std::chrono::milliseconds(120));
  EXPECT_EQ(shown(st, clock.wall_now()), std::vector<std::string>{"778899"});

  // The exchange reports it: the acknowledged record gives way to the exchange's order.
  AccountSnapshot snap;
  AccountOrder listed = st.unconfirmed[0].order;
  snap.orders["BTCUSDT"]["778899"] = listed;
  apply_account_update(books.registry(), snap, "k");
  EXPECT_TRUE(st.unconfirmed.empty());
  EXPECT_EQ(shown(st, clock.wall_now()), std::vector<std::string>{"778899"});
}

TEST_F(OrderRegistry, FailureRemovesAndSilenceExpires) {
  const Uuid a = Uuid::new_v4();
  const Uuid b = Uuid::new_v4();
  add_unconfirmed_order(books.handle, request(), a, "k");
  add_unconfirmed_order_in_flight(books.handle, request(), b, "k");
  EXPECT_TRUE(st.unconfirmed[1].in_flight);

  remove_unconfirmed_order(books.handle, std::nullopt, a.to_string(), "k");
  ASSERT_EQ(st.unconfirmed.size(), 1u);
  EXPECT_EQ(st.unconfirmed[0].order.order_id, b.to_string());

  // In flight for 35 s; once confirmed, 2 s from the confirmation.
  clock.advance(TimeDelta::seconds(30));
  EXPECT_EQ(shown(st, clock.wall_now()), std::vector<std::string>{b.to_string()});
  confirm_unconfirmed_order(books.handle, std::nullopt, b.to_string(), "k");
  const DateTime c = clock.wall_now();
  EXPECT_EQ(shown(st, c + TimeDelta::milliseconds(1999)), std::vector<std::string>{b.to_string()});
  EXPECT_TRUE(shown(st, c + TimeDelta::seconds(2)).empty());
  // Never confirmed: gone after 35 s, removed by the next change of the book.
  const Uuid e = Uuid::new_v4();
  add_unconfirmed_order_in_flight(books.handle, request(), e, "k");
  clock.advance(TimeDelta::seconds(35));
  order_book::order_book_after_change(st);
  EXPECT_TRUE(st.unconfirmed.empty());
}

TEST_F(OrderRegistry, ForSymbolReplacesTheSymbolAndIsTheKey) {
  add_unconfirmed_order_for_symbol(books.handle, request(), Uuid::new_v4(), "k", "ETHUSDT");
  EXPECT_TRUE(st.unconfirmed.empty());
  ASSERT_EQ(st2.unconfirmed.size(), 1u);
  EXPECT_EQ(st2.unconfirmed[0].order.symbol, "ETHUSDT");
}

TEST_F(OrderRegistry, WithoutTrackingOnlyThePingAndTheSignalsHappen) {
  books.handle.unconfirmed_enabled = false;
  log::LogCapture logs;
  const Uuid uuid = Uuid::new_v4();
  add_unconfirmed_order(books.handle, request(), uuid, "k");
  EXPECT_TRUE(st.unconfirmed.empty());
  EXPECT_TRUE(std::holds_alternative<OrderPingPending>(st.order_ping));
  EXPECT_TRUE(books.take_changed("BTCUSDT", "k"));
  EXPECT_TRUE(RedrawSignal::global().take());

  confirm_unconfirmed_order(books.handle, std::nullopt, uuid.to_string(), "k");
  EXPECT_TRUE(std::holds_alternative<OrderPingMeasured>(st.order_ping));
  EXPECT_TRUE(books.take_changed("BTCUSDT", "k"));
  EXPECT_TRUE(RedrawSignal::global().take());

  // The removals do nothing at all.
  remove_unconfirmed_order(books.handle, std::nullopt, uuid.to_string(), "k");
  remove_unconfirmed_cancel_order(books.handle, "BTCUSDT", "x", std::nullopt, "k");
  EXPECT_FALSE(books.take_changed("BTCUSDT", "k"));
  EXPECT_FALSE(RedrawSignal::global().take());
  EXPECT_TRUE(logs.messages().empty());
}

TEST_F(OrderRegistry, CancelPingIsCompletedByTheCancelAnswer) {
  AccountOrder open;
  open.order_id = "O1";
  open.symbol = "BTCUSDT";
  st.orders = {open};
  const Uuid uuid = Uuid::new_v4();
  add_unconfirmed_order(books.handle, request(), uuid, "k");
  const std::string cancel = add_unconfirmed_cancel_orders(books.handle, "k", "BTCUSDT", {"O1"});
  EXPECT_EQ(std::get<OrderPingPending>(st.order_ping).request_id, cancel);
  EXPECT_NE(cancel, uuid.to_string());
  EXPECT_EQ(shown(st, clock.wall_now()), std::vector<std::string>{uuid.to_string()});

  // A confirm of the earlier placement does not complete the cancel's ping...
  confirm_unconfirmed_order(books.handle, std::nullopt, uuid.to_string(), "k");
  EXPECT_TRUE(std::holds_alternative<OrderPingPending>(st.order_ping));
  // ...the cancel's answer does, and the record keeps hiding the order.
  clock.advance(std::chrono::milliseconds(80));
  settle_unconfirmed_cancel(books.handle, "k", "BTCUSDT", cancel, "O1", std::nullopt,
                            CancelAnswer::Cancelled);
  EXPECT_EQ(std::get<OrderPingMeasured>(st.order_ping).response_time,
            std::chrono::milliseconds(80));
  EXPECT_EQ(shown(st, clock.wall_now()), std::vector<std::string>{uuid.to_string()});

  const std::string all = add_all_unconfirmed_cancel_orders(books.handle, "k", "BTCUSDT");
  complete_order_request(books.handle, "k", std::nullopt, all);
  EXPECT_TRUE(std::holds_alternative<OrderPingMeasured>(st.order_ping));
}

TEST_F(OrderRegistry, OrderDoesNotExistIsNotASuccessfulCancel) {
  AccountOrder open;
  open.order_id = "O1";
  open.symbol = "BTCUSDT";
  open.client_id = "cid-9";
  st.orders = {open};
  for (const CancelAnswer answer : {CancelAnswer::NotFound, CancelAnswer::Failed}) {
    const std::string id =
        add_unconfirmed_cancel_orders_in_flight(books.handle, "k", "BTCUSDT", {"O1"});
    EXPECT_TRUE(shown(st, clock.wall_now()).empty());
    settle_unconfirmed_cancel(books.handle, "k", "BTCUSDT", id, "O1", open.client_id, answer);
    // The exchange still lists the order: it shows again, not reported as cancelled.
    EXPECT_EQ(shown(st, clock.wall_now()), std::vector<std::string>{"O1"});
    EXPECT_TRUE(st.unconfirmed.empty());
    EXPECT_TRUE(std::holds_alternative<OrderPingMeasured>(st.order_ping));
  }
}

}  // namespace
}  // namespace vantrell::core::account
