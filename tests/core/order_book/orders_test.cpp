#include "core/order_book/orders.h"

#include <gtest/gtest.h>

#include "base/log/capture.h"
#include "base/time/clock.h"
#include "core/order_book/sequence.h"
#include "tests/core/order_book/book_fixture.h"

namespace vantrell::core::order_book {
namespace {

using testing::D;
using testing::make_book;

AccountOrder order(std::string id, std::optional<std::string> client_id = std::nullopt,
                   std::string price = "100") {
  AccountOrder o;
  o.order_id = std::move(id);
  o.symbol = "BTCUSDT";
  o.client_id = std::move(client_id);
  o.price = D(price);
  o.qty = D("1");
  return o;
}

UnconfirmedOrder record(AccountOrder o, DateTime at, UnconfirmedKind kind = UnconfirmedKind::Place,
                        bool in_flight = false, AckStage stage = AckStage::New) {
  return UnconfirmedOrder{
      .order = std::move(o), .added_at = at, .kind = kind, .in_flight = in_flight, .stage = stage};
}

std::vector<std::string> ids(const std::vector<AccountOrder>& orders) {
  std::vector<std::string> out;
  for (const auto& o : orders) out.push_back(o.order_id);
  return out;
}

std::vector<std::string> record_ids(const OrderBookState& s) {
  std::vector<std::string> out;
  for (const auto& r : s.unconfirmed) out.push_back(r.order.order_id);
  return out;
}

class OrderRegistryBook : public ::testing::Test {
 protected:
  ManualClock clock;
  ScopedManualClock scoped{clock};
  OrderBookState book = make_book();
};

TEST(UnconfirmedTtl, ByClientIdPrefixAndFlight) {
  struct Case {
    std::optional<std::string> client_id;
    bool in_flight;
    std::int64_t ttl;
  };
  const Case cases[] = {
      {std::nullopt, false, 2}, {std::nullopt, true, 35}, {"sl-1", false, 86400},
      {"tp-1", true, 86400},    {"tr-", false, 86400},    {"lb-9", false, 86400},
      {"ls-9", false, 86400},   {"sl", false, 2},         {"xx-1", true, 35},
      {"SL-1", false, 2},
  };
  for (const auto& c : cases) {
    auto r = record(order("1", c.client_id), DateTime{}, UnconfirmedKind::Place, c.in_flight);
    EXPECT_EQ(unconfirmed_order_ttl(r), c.ttl) << c.client_id.value_or("<none>") << c.in_flight;
  }
}

TEST(UnconfirmedStage, AcknowledgeAndListTransitions) {
  struct Case {
    AckStage from, acknowledged, listed;
  };
  const Case cases[] = {
      {AckStage::New, AckStage::Acknowledged, AckStage::Listed},
      {AckStage::Acknowledged, AckStage::Acknowledged, AckStage::ListedAcknowledged},
      {AckStage::Listed, AckStage::ListedAcknowledged, AckStage::Listed},
      {AckStage::ListedAcknowledged, AckStage::ListedAcknowledged, AckStage::ListedAcknowledged},
  };
  const DateTime t0 = ManualClock().wall_now();
  for (const auto& c : cases) {
    auto a = record(order("1"), t0, UnconfirmedKind::Place, false, c.from);
    acknowledge_unconfirmed(a, t0 + TimeDelta::seconds(9));
    EXPECT_EQ(a.stage, c.acknowledged);
    EXPECT_EQ(a.added_at, t0);  // not in flight: keeps its time
    auto l = record(order("1"), t0, UnconfirmedKind::Place, false, c.from);
    mark_unconfirmed_listed(l);
    EXPECT_EQ(l.stage, c.listed);
  }
  // A record in flight leaves flight and lives the short time from the acknowledgement.
  auto f = record(order("1"), t0, UnconfirmedKind::Place, true);
  acknowledge_unconfirmed(f, t0 + TimeDelta::seconds(30));
  EXPECT_FALSE(f.in_flight);
  EXPECT_EQ(f.added_at, t0 + TimeDelta::seconds(30));
}

TEST_F(OrderRegistryBook, PlacementsShowUntilTheirTimeToLive) {
  const DateTime t = clock.wall_now();
  push_unconfirmed_order(book, order("plain"));
  push_unconfirmed_order_in_flight(book, order("flying"));
  push_unconfirmed_order(book, order("stop", "sl-1"));
  push_unconfirmed_order(book, order("short", "sl"));
  EXPECT_TRUE(book.changed);
  EXPECT_EQ(ids(visible_orders(book, t + TimeDelta::milliseconds(1999))),
            (std::vector<std::string>{"plain", "flying", "stop", "short"}));
  EXPECT_EQ(ids(visible_orders(book, t + TimeDelta::seconds(2))),
            (std::vector<std::string>{"flying", "stop"}));
  EXPECT_EQ(ids(visible_orders(book, t + TimeDelta::seconds(35))),
            (std::vector<std::string>{"stop"}));
  EXPECT_EQ(ids(visible_orders(book, t + TimeDelta::seconds(86400))), std::vector<std::string>{});

  // Confirmed at c, the record in flight lives until c + 2 s.
  clock.advance(TimeDelta::seconds(20));
  ASSERT_TRUE(confirm_unconfirmed_in_book(book, "flying"));
  const DateTime c = clock.wall_now();
  EXPECT_EQ(ids(visible_orders(book, c + TimeDelta::milliseconds(1999))),
            (std::vector<std::string>{"flying", "stop"}));
  remove_expired_unconfirmed(book, c + TimeDelta::seconds(2));
  EXPECT_EQ(record_ids(book), (std::vector<std::string>{"stop"}));
}

TEST_F(OrderRegistryBook, ConfirmRenameAndRemoveOnDuplicateIds) {
  log::LogCapture logs;
  book.unconfirmed.push_back(record(order("a"), clock.wall_now()));
  book.unconfirmed.push_back(record(order("a"), clock.wall_now(), UnconfirmedKind::Cancel));
  book.unconfirmed.push_back(record(order("b"), clock.wall_now()));

  // Confirming twice logs twice and acknowledges the first record only.
  EXPECT_TRUE(confirm_unconfirmed_in_book(book, "a"));
  EXPECT_TRUE(confirm_unconfirmed_in_book(book, "a"));
  EXPECT_EQ(book.unconfirmed[0].stage, AckStage::Acknowledged);
  EXPECT_EQ(book.unconfirmed[1].stage, AckStage::New);
  int confirms = 0;
  for (const auto& e : logs.events()) {
    if (e.message == "Marking unconfirmed order as confirmed") {
      ++confirms;
      EXPECT_EQ(e.target, kOrdersLifecycleLogTarget);
      EXPECT_EQ(e.field_text("id"), "a");
    }
  }
  EXPECT_EQ(confirms, 2);

  // Renaming renames both records, acknowledges the placement only and logs once.
  logs.clear();
  EXPECT_TRUE(rename_unconfirmed_in_book(book, "a", "EX-1"));
  EXPECT_EQ(record_ids(book), (std::vector<std::string>{"EX-1", "EX-1", "b"}));
  EXPECT_EQ(book.unconfirmed[1].stage, AckStage::New);
  EXPECT_EQ(logs.messages(), std::vector<std::string>{"Renaming unconfirmed order to exchange id"});
  auto e = logs.find("Renaming unconfirmed order to exchange id");
  EXPECT_EQ(e->field_text("old_id"), "a");
  EXPECT_EQ(e->field_text("new_id"), "EX-1");

  // Removing takes only the first record with the id.
  EXPECT_TRUE(remove_unconfirmed_in_book(book, "EX-1"));
  ASSERT_EQ(book.unconfirmed.size(), 2u);
  EXPECT_EQ(book.unconfirmed[0].kind, UnconfirmedKind::Cancel);

  // Unknown ids change nothing and log nothing.
  logs.clear();
  EXPECT_FALSE(confirm_unconfirmed_in_book(book, "zz"));
  EXPECT_FALSE(rename_unconfirmed_in_book(book, "zz", "yy"));
  EXPECT_FALSE(remove_unconfirmed_in_book(book, "zz"));
  EXPECT_TRUE(logs.messages().empty());
}

TEST_F(OrderRegistryBook, CancelRecordsHideOrdersUntilRemovedOrExpired) {
  book.orders = {order("1"), order("2", "tp-2"), order("3", "lb-3"), order("4", "cid-4")};
  book.unconfirmed.push_back(record(order("p", "cid-p"), clock.wall_now()));
  const DateTime t = clock.wall_now();

  add_cancel_records_in_book(book, {"1", "p", "none"}, false);
  EXPECT_EQ(record_ids(book), (std::vector<std::string>{"p", "1"}));  // a placement needs flight
  EXPECT_EQ(ids(visible_orders(book, t)), (std::vector<std::string>{"2", "3", "4", "p"}));
  EXPECT_EQ(ids(visible_orders(book, t + TimeDelta::seconds(2))),  // both records expired
            (std::vector<std::string>{"1", "2", "3", "4"}));

  add_cancel_records_in_book(book, {"4", "p"}, true);
  EXPECT_EQ(record_ids(book), (std::vector<std::string>{"p", "1", "4", "p"}));
  EXPECT_EQ(ids(visible_orders(book, t)), (std::vector<std::string>{"2", "3", "p"}));

  // The cancel failed: the order shows again (matched by order id or by client id).
  EXPECT_TRUE(remove_cancel_records_in_book(book, "1", std::nullopt));
  EXPECT_TRUE(remove_cancel_records_in_book(book, "other", std::string("cid-4")));
  EXPECT_FALSE(remove_cancel_records_in_book(book, "2", std::nullopt));
  EXPECT_EQ(ids(visible_orders(book, t)), (std::vector<std::string>{"1", "2", "3", "4", "p"}));
}

TEST_F(OrderRegistryBook, CancelAllSkipsStopLossTakeProfitAndTrailing) {
  book.orders = {order("1", "tp-1"), order("2", "lb-2"), order("3"),      order("4", "sl-4"),
                 order("5", "tr-5"), order("6", "ls-6"), order("7", "sl")};
  log::LogCapture logs;
  add_all_cancel_records_in_book(book);
  EXPECT_EQ(record_ids(book), (std::vector<std::string>{"2", "3", "6", "7"}));
  for (const auto& r : book.unconfirmed) EXPECT_EQ(r.kind, UnconfirmedKind::Cancel);
  EXPECT_TRUE(logs.contains(LogLevel::Info, "Adding all unconfirmed cancel orders (regular only)"));
}

TEST_F(OrderRegistryBook, ListedRecordsAreNotShownWhileAlive) {
  book.unconfirmed.push_back(record(order("a"), clock.wall_now()));
  book.unconfirmed.push_back(
      record(order("b"), clock.wall_now(), UnconfirmedKind::Place, false, AckStage::Listed));
  book.unconfirmed.push_back(record(order("c"), clock.wall_now(), UnconfirmedKind::Place, false,
                                    AckStage::ListedAcknowledged));
  EXPECT_EQ(ids(visible_orders(book, clock.wall_now())), std::vector<std::string>{"a"});
}

TEST_F(OrderRegistryBook, PingMeasuresOnlyItsOwnRequest) {
  EXPECT_TRUE(std::holds_alternative<OrderPingIdle>(book.order_ping));
  start_order_ping(book, "order-1", clock.monotonic_now());
  clock.advance(std::chrono::milliseconds(40));
  EXPECT_FALSE(complete_order_ping(book, "order-2", clock.monotonic_now()));
  ASSERT_TRUE(complete_order_ping(book, "order-1", clock.monotonic_now()));
  const auto& m = std::get<OrderPingMeasured>(book.order_ping);
  EXPECT_EQ(m.response_time, std::chrono::milliseconds(40));
  // A second answer finds nothing pending.
  EXPECT_FALSE(complete_order_ping(book, "order-1", clock.monotonic_now()));

  // A clock that reads earlier than the sent instant measures nothing.
  start_order_ping(book, "order-3", clock.monotonic_now() + std::chrono::seconds(1));
  ASSERT_TRUE(complete_order_ping(book, "order-3", clock.monotonic_now()));
  EXPECT_FALSE(std::get<OrderPingMeasured>(book.order_ping).response_time.has_value());
}

TEST(ConditionalIds, RemoveMovesTheLastIdIntoThePlace) {
  TaggedOrderIds lists;
  lists[0] = {"a", "b", "c"};
  lists[2] = {"b"};
  remove_tagged_order_id(lists, "a");
  EXPECT_EQ(lists[0], (std::vector<std::string>{"c", "b"}));
  remove_tagged_order_id(lists, "b");  // the first list holding it only
  EXPECT_EQ(lists[0], std::vector<std::string>{"c"});
  EXPECT_EQ(conditional_kind_of_id(lists, "b"), ConditionalKind::Trailing);
  EXPECT_FALSE(conditional_ids_contain(lists, "zz"));
}

TEST_F(OrderRegistryBook, PurgeRemovesTheIdEverywhereButKeepsCancels) {
  book.tagged_order_ids[1] = {"x"};
  book.conditional_orders["x"] = ConditionalRegistration{};
  book.trailing_stops["x"] = TrailingStop{};
  book.orders = {order("x"), order("y")};
  book.unconfirmed.push_back(record(order("x"), clock.wall_now()));
  book.unconfirmed.push_back(record(order("x"), clock.wall_now(), UnconfirmedKind::Cancel));
  purge_order_id(book, "x");
  EXPECT_TRUE(book.tagged_order_ids[1].empty());
  EXPECT_TRUE(book.conditional_orders.empty());
  EXPECT_TRUE(book.trailing_stops.empty());
  EXPECT_EQ(ids(book.orders), std::vector<std::string>{"y"});
  ASSERT_EQ(book.unconfirmed.size(), 1u);
  EXPECT_EQ(book.unconfirmed[0].kind, UnconfirmedKind::Cancel);
}

// ---- the after-change step ----------------------------------------------------------------

int g_hook_calls = 0;
void counting_hook(OrderBookState& state) {
  ++g_hook_calls;
  state.book_events.push_back(LargeVolumeEvent{});
}

TEST_F(OrderRegistryBook, AfterChangeRunsTheInstalledHookElseExpiresRecords) {
  book.unconfirmed.push_back(record(order("old"), clock.wall_now() - TimeDelta::seconds(2)));
  book.unconfirmed.push_back(record(order("new"), clock.wall_now()));
  ASSERT_EQ(after_change_hook(), nullptr);
  order_book_after_change(book);
  EXPECT_EQ(record_ids(book), std::vector<std::string>{"new"});
  EXPECT_TRUE(book.changed);

  g_hook_calls = 0;
  book.changed = false;
  for (std::size_t i = 0; i < kMaxBookEvents; ++i) book.book_events.push_back(LargeVolumeEvent{});
  EXPECT_EQ(set_after_change_hook(&counting_hook), nullptr);
  order_book_after_change(book);
  EXPECT_EQ(g_hook_calls, 1);
  EXPECT_EQ(book.book_events.size(), kMaxBookEvents);  // capped after the hook
  EXPECT_TRUE(book.changed);
  EXPECT_EQ(set_after_change_hook(nullptr), &counting_hook);
}

}  // namespace
}  // namespace vantrell::core::order_book
