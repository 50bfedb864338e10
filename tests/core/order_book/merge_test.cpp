#include "core/order_book/merge.h"

#include <gtest/gtest.h>

#include "base/log/capture.h"
#include "base/time/clock.h"
#include "core/order_book/orders.h"
#include "tests/core/order_book/book_fixture.h"

namespace vantrell::core::order_book {
namespace {

using testing::D;
using testing::make_book;

AccountOrder order(std::string id, std::optional<std::string> client_id = std::nullopt,
                   std::string price = "100", OrderType type = OrderType::Limit) {
  AccountOrder o;
  o.order_id = std::move(id);
  o.symbol = "BTCUSDT";
  o.client_id = std::move(client_id);
  o.price = D(price);
  o.qty = D("1");
  o.order_type = type;
  return o;
}

AccountOrder stop(std::string id, std::optional<std::string> client_id, bool reduce_only = false) {
  AccountOrder o = order(std::move(id), std::move(client_id), "0", OrderType::StopMarket);
  o.trigger_price = D("90");
  o.reduce_only = reduce_only;
  return o;
}

UnconfirmedOrder record(AccountOrder o, DateTime at, UnconfirmedKind kind = UnconfirmedKind::Place,
                        bool in_flight = false, AckStage stage = AckStage::New) {
  return UnconfirmedOrder{
      .order = std::move(o), .added_at = at, .kind = kind, .in_flight = in_flight, .stage = stage};
}

AccountSnapshot snapshot_of(std::initializer_list<AccountOrder> orders) {
  AccountSnapshot s;
  for (const auto& o : orders) s.orders[o.symbol][o.order_id] = o;
  return s;
}

Position position(std::string size) {
  return Position{.symbol = "BTCUSDT", .entry_price = D("100"), .size = D(size)};
}

std::vector<std::string> ids(const std::vector<AccountOrder>& orders) {
  std::vector<std::string> out;
  for (const auto& o : orders) out.push_back(o.order_id);
  return out;
}

std::vector<std::pair<std::string, AckStage>> records(const OrderBookState& s) {
  std::vector<std::pair<std::string, AckStage>> out;
  for (const auto& r : s.unconfirmed) out.emplace_back(r.order.order_id, r.stage);
  return out;
}

class AccountMerge : public ::testing::Test {
 protected:
  DateTime now() const { return clock.wall_now(); }
  void merge(const AccountSnapshot& s) { merge_account_orders(book, s); }

  ManualClock clock;
  ScopedManualClock scoped{clock};
  OrderBookState book = make_book();
};

TEST_F(AccountMerge, SymbolMissingFromTheSnapshotKeepsOnlyRegisteredConditionalOrders) {
  book.orders = {order("a"), order("s", "sl-1"), order("t", "tp-1")};
  book.tagged_order_ids[0] = {"s"};
  book.tagged_order_ids[1] = {"t"};
  book.conditional_orders["s"] = ConditionalRegistration{.client_id = "sl-1"};
  AccountSnapshot other;
  other.orders["ETHUSDT"]["e"] = order("e");
  merge(other);
  // "t" is tagged but nobody registered it: the exchange no longer lists it, so it is gone.
  EXPECT_EQ(ids(book.orders), std::vector<std::string>{"s"});
  EXPECT_EQ(book.tagged_order_ids[0], std::vector<std::string>{"s"});
  EXPECT_TRUE(book.tagged_order_ids[1].empty());
}

TEST_F(AccountMerge, ConditionalPlacementIsTakenOverByItsClientId) {
  AccountOrder placed = order("2f1c-uuid", "tp-x", "0", OrderType::StopMarket);
  placed.trigger_price = D("120");
  push_unconfirmed_order(book, placed);
  ASSERT_EQ(visible_orders(book, now()).size(), 1u);

  AccountOrder reported = placed;
  reported.order_id = "E1";
  merge(snapshot_of({reported}));
  EXPECT_EQ(book.tagged_order_ids[1], std::vector<std::string>{"E1"});
  EXPECT_TRUE(book.unconfirmed.empty());
  EXPECT_EQ(ids(visible_orders(book, now())), std::vector<std::string>{"E1"});
}

TEST_F(AccountMerge, PlacementsWithTheReportedContentsAreListed) {
  book.unconfirmed.push_back(record(order("u1"), now()));                       // same contents
  book.unconfirmed.push_back(record(order("u2", std::nullopt, "101"), now()));  // other price
  book.unconfirmed.push_back(record(order("u3", std::nullopt, "50"), now(), UnconfirmedKind::Place,
                                    false, AckStage::Acknowledged));
  AccountOrder triggered = order("u4");
  triggered.trigger_price = D("99");  // a trigger price makes the contents differ
  book.unconfirmed.push_back(record(triggered, now()));

  merge(snapshot_of({order("E9")}));
  const std::vector<std::pair<std::string, AckStage>> expected = {
      {"u1", AckStage::Listed},
      {"u2", AckStage::New},
      {"u4", AckStage::New},
  };
  // u3 was acknowledged and the exchange does not list u3: its order task is done with it.
  EXPECT_EQ(records(book), expected);
  EXPECT_EQ(ids(visible_orders(book, now())), (std::vector<std::string>{"E9", "u2", "u4"}));

  // Listing happens for fresh orders only: a repeat of the same report lists nothing new.
  book.unconfirmed.push_back(record(order("u5"), now()));
  merge(snapshot_of({order("E9")}));
  EXPECT_EQ(book.unconfirmed.back().stage, AckStage::New);
}

TEST_F(AccountMerge, ConfirmedRecordsLeaveByKind) {
  const auto acked = [&](AccountOrder o) {
    return record(std::move(o), now(), UnconfirmedKind::Place, false, AckStage::Acknowledged);
  };
  book.unconfirmed.push_back(acked(order("r1", "cid-1", "50")));  // regular, not listed
  book.unconfirmed.push_back(acked(order("c1", "sl-1", "50")));   // conditional, not listed
  book.unconfirmed.push_back(acked(order("c2", "lb-2", "50")));   // conditional, listed below
  merge(snapshot_of({order("c2", "lb-2", "51")}));
  EXPECT_EQ(records(book),
            (std::vector<std::pair<std::string, AckStage>>{{"c1", AckStage::Acknowledged}}));
}

TEST_F(AccountMerge, TriggerDataIsKeptFromTheOldListOrTheLivePlacement) {
  AccountOrder old_stop = stop("s1", std::nullopt);
  old_stop.order_type = OrderType::StopLimit;
  book.orders = {old_stop};
  AccountOrder placed = stop("uuid-2", "cid-2");
  placed.order_type = OrderType::TrailingStop;
  placed.trigger_price = D("95");
  book.unconfirmed.push_back(
      record(placed, now(), UnconfirmedKind::Place, false, AckStage::Acknowledged));

  AccountOrder s1 = order("s1", std::nullopt, "0");  // reported without its trigger
  AccountOrder e2 = order("E2", "cid-2", "0");       // matched to the record by client id
  AccountOrder e3 = order("E3", std::nullopt, "0");  // nothing to take from
  merge(snapshot_of({s1, e2, e3}));
  ASSERT_EQ(ids(book.orders), (std::vector<std::string>{"E2", "E3", "s1"}));
  EXPECT_EQ(book.orders[0].trigger_price, D("95"));
  EXPECT_EQ(book.orders[0].order_type, OrderType::TrailingStop);
  EXPECT_FALSE(book.orders[1].trigger_price.has_value());
  EXPECT_EQ(book.orders[2].trigger_price, D("90"));
  EXPECT_EQ(book.orders[2].order_type, OrderType::StopLimit);
}

TEST_F(AccountMerge, CancelRecordStaysWhileTheExchangeStillListsTheOrder) {
  book.orders = {order("1"), order("2")};
  book.unconfirmed.push_back(record(order("1"), now(), UnconfirmedKind::Cancel));
  // An in-flight cancel of a placement the exchange has not reported yet.
  book.unconfirmed.push_back(record(order("p", "cid-p"), now(), UnconfirmedKind::Cancel, true));

  // The exchange still lists order 1 (its cancel is on its way): it stays hidden.
  merge(snapshot_of({order("1"), order("2")}));
  EXPECT_EQ(book.unconfirmed.size(), 2u);
  EXPECT_EQ(ids(visible_orders(book, now())), std::vector<std::string>{"2"});

  // The exchange dropped order 1: the cancel is done; the in-flight one waits for its order.
  merge(snapshot_of({order("2")}));
  ASSERT_EQ(book.unconfirmed.size(), 1u);
  EXPECT_EQ(book.unconfirmed[0].order.order_id, "p");
  EXPECT_EQ(ids(visible_orders(book, now())), std::vector<std::string>{"2"});

  // A cancel whose answer never came: the order shows again once the record expires.
  book.unconfirmed.push_back(record(order("2"), now(), UnconfirmedKind::Cancel));
  clock.advance(TimeDelta::seconds(2));
  merge(snapshot_of({order("2")}));
  EXPECT_EQ(ids(visible_orders(book, now())), std::vector<std::string>{"2"});
}

TEST_F(AccountMerge, ClosedPositionOrphansItsConditionalOrders) {
  book.position = position("0.5");
  book.tagged_order_ids[0] = {"sl1"};
  book.tagged_order_ids[1] = {"tp1"};
  book.conditional_orders["sl1"] = ConditionalRegistration{.client_id = "sl-a"};
  book.conditional_orders["tp1"] = ConditionalRegistration{.client_id = "tp-b"};
  book.unconfirmed.push_back(record(order("u-sl", "sl-c"), now()));
  book.unconfirmed.push_back(record(order("u-tr", "tr-d"), now()));
  book.unconfirmed.push_back(record(order("u-lb", "lb-e"), now()));
  AccountOrder tagged_stop = stop("sl1", std::nullopt);
  AccountOrder prefixed_stop = stop("x2", "tp-f");
  AccountOrder reduce_stop = stop("x3", std::nullopt, true);
  AccountOrder entry_stop = stop("x4", std::nullopt);  // opens a position on a breakout
  AccountOrder limit = order("x5", std::nullopt, "77");

  merge(snapshot_of({tagged_stop, prefixed_stop, reduce_stop, entry_stop, limit}));
  EXPECT_EQ(book.orphaned_conditional_ids, (std::vector<std::string>{"sl1", "tp1", "x2"}));
  for (const auto& list : book.tagged_order_ids) EXPECT_TRUE(list.empty());
  EXPECT_TRUE(book.conditional_orders.empty());
  EXPECT_FALSE(book.position.has_value());
  EXPECT_EQ(ids(book.orders), (std::vector<std::string>{"x4", "x5"}));
  EXPECT_EQ(records(book),
            (std::vector<std::pair<std::string, AckStage>>{{"u-lb", AckStage::New}}));
}

TEST_F(AccountMerge, PositionSizeChangesQueueResizes) {
  struct Case {
    const char* from;
    std::optional<const char*> to;
    bool resized;
  };
  const Case cases[] = {
      {"0.5", "1.0", true},  {"0.5", "-0.5", false}, {"0.5", "0.50", false},
      {"-0.5", "0.7", true}, {"0", "0.3", true},
  };
  for (const auto& c : cases) {
    OrderBookState b = make_book();
    b.position = position(c.from);
    b.tagged_order_ids[0] = {"sl1"};
    b.tagged_order_ids[3] = {"lb1"};
    b.conditional_orders["sl1"] =
        ConditionalRegistration{.client_id = "sl-a",
                                .qty = D("0.5"),
                                .pair = {"BTC", "USDT"},
                                .market_type = market::MarketType::Futures,
                                .trigger_above = true,
                                .trail_offset = TrailOffset::percent(D("1"))};
    b.conditional_orders["lb1"] = ConditionalRegistration{.client_id = "lb-b", .qty = D("0.5")};
    AccountSnapshot s;
    if (c.to) s.positions["BTCUSDT"] = position(*c.to);
    merge_account_orders(b, s);
    if (!c.resized) {
      EXPECT_TRUE(b.conditional_resizes.empty()) << c.from << " -> " << c.to.value_or("none");
      continue;
    }
    ASSERT_EQ(b.conditional_resizes.size(), 1u) << c.from;
    const auto& [id, reg] = b.conditional_resizes[0];
    EXPECT_EQ(id, "sl1");
    EXPECT_EQ(reg.qty, D(*c.to).abs());
    EXPECT_EQ(reg.pair.base, "BTC");
    EXPECT_TRUE(reg.trigger_above);
    EXPECT_EQ(reg.trail_offset, TrailOffset::percent(D("1")));
    EXPECT_EQ(b.conditional_orders.at("sl1").qty, D("0.5"));  // the registration itself stays
  }
}

TEST_F(AccountMerge, BaseBalanceAndAfterChange) {
  AccountSnapshot s;
  s.balances["BTC"] = Balance{"BTC", D("1.5"), D("0.25")};
  s.balances["USDT"] = Balance{"USDT", D("1000"), D("0")};
  book.unconfirmed.push_back(record(order("old"), now() - TimeDelta::seconds(2)));
  book.changed = false;
  merge(s);
  EXPECT_EQ(book.base_balance, D("1.75"));
  EXPECT_EQ(book.base_free, D("1.5"));
  EXPECT_TRUE(book.unconfirmed.empty());  // the after-change step expired it
  EXPECT_TRUE(book.changed);

  merge(AccountSnapshot{});
  EXPECT_EQ(book.base_balance, D("0"));
  EXPECT_EQ(book.base_free, D("0"));

  // A sum past the decimal range shows the free part and is logged, never a crash.
  log::LogCapture logs;
  const Decimal max = D("79228162514264337593543950335");
  s.balances["BTC"] = Balance{"BTC", max, max};
  merge(s);
  EXPECT_EQ(book.base_balance, max);
  EXPECT_TRUE(logs.contains(LogLevel::Warn, "Balance sum overflowed"));
}

}  // namespace
}  // namespace vantrell::core::order_book
