#include "core/account/conditional.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>

#include "base/log/capture.h"
#include "base/time/clock.h"
#include "core/account/book_view.h"
#include "tests/core/account/fixture.h"

namespace vantrell::core::account {
namespace {

using order_book::AckStage;
using order_book::OrderType;
using order_book::Side;
using order_book::UnconfirmedKind;
using testing::Books;
using testing::d;
using trading::TrailOffset;

PlaceOrder request(std::optional<std::string> client_id, OrderType type = OrderType::StopMarket,
                   Side side = Side::Sell) {
  PlaceOrder o;
  o.client_id = std::move(client_id);
  o.pair = {"BTC", "USDT"};
  o.qty = d("1");
  o.side = side;
  o.order_type = type;
  o.trigger_price = d("90");
  return o;
}

UnconfirmedOrder placement(std::string id, std::optional<std::string> client_id, DateTime at) {
  UnconfirmedOrder r;
  r.order.order_id = std::move(id);
  r.order.client_id = std::move(client_id);
  r.added_at = at;
  return r;
}

TEST(ConditionalInFlightMark, SecondMarkIsRefusedUntilCleared) {
  Books books;
  books.add("BTCUSDT", "k");
  books.add("BTCUSDT", "other");
  auto& reg = books.registry();
  EXPECT_TRUE(mark_conditional_in_flight(reg, "BTCUSDT", "k", OrderIdKind::StopLoss));
  EXPECT_FALSE(mark_conditional_in_flight(reg, "BTCUSDT", "k", OrderIdKind::StopLoss));
  EXPECT_TRUE(mark_conditional_in_flight(reg, "BTCUSDT", "k", OrderIdKind::TakeProfit));
  EXPECT_TRUE(mark_conditional_in_flight(reg, "BTCUSDT", "other", OrderIdKind::StopLoss));
  EXPECT_TRUE(books.take_changed("BTCUSDT", "k"));
  clear_conditional_in_flight(reg, "BTCUSDT", "k", OrderIdKind::StopLoss);
  EXPECT_TRUE(mark_conditional_in_flight(reg, "BTCUSDT", "k", OrderIdKind::StopLoss));
  // No initialised book: nothing to guard, the placement may proceed.
  EXPECT_TRUE(mark_conditional_in_flight(reg, "ETHUSDT", "k", OrderIdKind::StopLoss));
  EXPECT_TRUE(mark_conditional_in_flight(reg, "ETHUSDT", "k", OrderIdKind::StopLoss));
}

TEST(ConditionalInFlightMark, GuardLogsTheDuplicateAndClearsWhenDropped) {
  Books books;
  books.add("BTCUSDT", "k");
  log::LogCapture logs;
  {
    auto first =
        ConditionalInFlight::acquire(books.handle.registry, "BTCUSDT", "k", OrderIdKind::Trailing);
    ASSERT_TRUE(first.has_value());
    auto moved = std::move(*first);
    first.reset();  // a moved-from guard clears nothing
    EXPECT_TRUE(books.state("BTCUSDT", "k").conditional_in_flight.contains(OrderIdKind::Trailing));
    EXPECT_FALSE(
        ConditionalInFlight::acquire(books.handle.registry, "BTCUSDT", "k", OrderIdKind::Trailing));
    auto e = logs.find("Skip duplicate conditional click — placement in flight");
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->target, "vantrell_core::exchanges::common::conditional_orders");
    EXPECT_EQ(e->field_text("symbol"), "BTCUSDT");
  }
  EXPECT_TRUE(books.state("BTCUSDT", "k").conditional_in_flight.empty());
}

TEST(ConditionalInFlightMark, TwoRacingClicksGetOneGuard) {
  Books books;
  books.add("BTCUSDT", "k");
  constexpr int kRounds = 300;
  std::atomic<int> winners{0};
  std::barrier sync(2);
  std::barrier done(2, []() noexcept {});
  std::vector<int> per_round(kRounds, 0);
  std::mutex m;
  auto click = [&] {
    for (int round = 0; round < kRounds; ++round) {
      sync.arrive_and_wait();
      auto guard = ConditionalInFlight::acquire(books.handle.registry, "BTCUSDT", "k",
                                                OrderIdKind::StopLoss);
      if (guard) {
        ++winners;
        std::lock_guard lock(m);
        ++per_round[round];
      }
      done.arrive_and_wait();  // both clicks have decided before either guard is dropped
    }
  };
  std::thread a(click);
  std::thread b(click);
  a.join();
  b.join();
  EXPECT_EQ(winners.load(), kRounds);
  for (int n : per_round) EXPECT_EQ(n, 1);
  EXPECT_TRUE(books.state("BTCUSDT", "k").conditional_in_flight.empty());
}

TEST(ConditionalRegistry, RegisteringTwiceKeepsTheIdOnceAndTheLatestRequest) {
  Books books;
  auto& st = books.add("BTCUSDT", "k");
  auto& reg = books.registry();
  register_conditional_order(reg, "BTCUSDT", "k", "77", request("tp-1"));
  auto second = request("tp-1");
  second.qty = d("2");
  second.market_type = market::MarketType::Spot;
  second.trigger_above = true;
  second.trail_offset = TrailOffset::abs(d("3"));
  register_conditional_order(reg, "BTCUSDT", "k", "77", second);
  EXPECT_EQ(st.tagged_order_ids[1], std::vector<std::string>{"77"});
  // The whole request is kept, so that it can be placed again.
  const auto& kept = st.conditional_orders.at("77");
  EXPECT_EQ(kept.qty, d("2"));
  EXPECT_EQ(kept.pair, second.pair);
  EXPECT_EQ(kept.market_type, market::MarketType::Spot);
  EXPECT_TRUE(kept.trigger_above);
  EXPECT_EQ(kept.trail_offset, TrailOffset::abs(d("3")));
  EXPECT_EQ(conditional_order_ids_of_kind(reg, "BTCUSDT", "k", OrderIdKind::TakeProfit),
            std::vector<std::string>{"77"});
  EXPECT_EQ(collect_conditional_ids(reg, "k", "BTCUSDT", OrderIdKind::TakeProfit),
            std::vector<std::string>{"77"});
  EXPECT_TRUE(collect_conditional_ids(reg, "k", "BTCUSDT", OrderIdKind::StopLoss).empty());
  // A request without a kind is kept, but listed under no kind.
  register_conditional_order(reg, "BTCUSDT", "k", "78", request("web-1"));
  EXPECT_TRUE(st.conditional_orders.contains("78"));
  EXPECT_FALSE(conditional_ids_contain(st.tagged_order_ids, "78"));
}

TEST(ConditionalRegistry, PercentTrailingStopsGetAnAnchorAtTheMid) {
  Books books;
  auto& st = books.add("BTCUSDT", "k");
  st.best_bid = d("99");
  st.best_ask = d("101");
  auto abs = request("tr-a", OrderType::TrailingStop);
  abs.trail_offset = TrailOffset::abs(d("5"));
  register_conditional_order(books.registry(), "BTCUSDT", "k", "1", abs);
  EXPECT_FALSE(st.trailing_stops.contains("1"));
  auto pct = request("tr-p", OrderType::TrailingStop, Side::Buy);
  pct.trail_offset = TrailOffset::percent(d("1.5"));
  register_conditional_order(books.registry(), "BTCUSDT", "k", "2", pct);
  const auto& a = st.trailing_stops.at("2");
  EXPECT_EQ(a.offset_percent, d("1.5"));
  EXPECT_EQ(a.extreme, d("100"));
  EXPECT_EQ(a.direction, 0);
  EXPECT_EQ(st.tagged_order_ids[2], (std::vector<std::string>{"1", "2"}));
}

TEST(TrailingAnchor, FollowsTheExtremeOfItsSide) {
  Books books;
  auto& st = books.add("BTCUSDT", "k");
  st.best_bid = d("89");
  st.best_ask = d("91");  // mid 90
  auto& reg = books.registry();
  auto move = [&](std::string_view id, Side side, const char* offset,
                  std::optional<const char*> price) {
    std::optional<Decimal> p;
    if (price) p = d(*price);
    update_trailing_anchor(reg, "BTCUSDT", "k", id, side, d(offset), p);
    return st.trailing_stops.at(std::string(id));
  };
  EXPECT_EQ(move("s", Side::Sell, "1", "100").extreme, d("100"));
  EXPECT_EQ(move("s", Side::Sell, "1", "105").extreme, d("105"));
  EXPECT_EQ(move("s", Side::Sell, "1", "103").extreme, d("105"));
  EXPECT_EQ(move("s", Side::Sell, "2", std::nullopt).extreme, d("105"));  // mid 90 is lower
  EXPECT_EQ(st.trailing_stops.at("s").offset_percent, d("2"));

  EXPECT_EQ(move("b", Side::Buy, "1", "100").extreme, d("100"));
  EXPECT_EQ(move("b", Side::Buy, "1", "95").extreme, d("95"));
  EXPECT_EQ(move("b", Side::Buy, "1", "97").extreme, d("95"));

  // Offset zero: ignored. The other side: a fresh anchor.
  EXPECT_EQ(move("b", Side::Buy, "0", "50").offset_percent, d("1"));
  EXPECT_EQ(move("b", Side::Buy, "0", "50").extreme, d("95"));
  auto flipped = move("b", Side::Sell, "3", "80");
  EXPECT_EQ(flipped.extreme, d("80"));
  EXPECT_EQ(flipped.direction, 1);
  EXPECT_TRUE(books.take_changed("BTCUSDT", "k"));
  // An ignored update on an unknown id creates nothing but still signals.
  update_trailing_anchor(reg, "BTCUSDT", "k", "none", Side::Sell, d("0"), d("1"));
  EXPECT_FALSE(st.trailing_stops.contains("none"));
  EXPECT_TRUE(books.take_changed("BTCUSDT", "k"));
}

TEST(TrailingAnchor, MidOverflowSkipsTheAnchorWithALogLine) {
  Books books;
  auto& st = books.add("BTCUSDT", "k");
  st.best_bid = Decimal::max_value();
  st.best_ask = Decimal::max_value();
  log::LogCapture logs;
  update_trailing_anchor(books.registry(), "BTCUSDT", "k", "1", Side::Sell, d("1"), std::nullopt);
  EXPECT_FALSE(st.trailing_stops.contains("1"));
  EXPECT_TRUE(logs.contains(LogLevel::Warn, "Trailing anchor skipped: mid price overflowed"));
}

TEST(ConditionalForget, KindDropsItsIdsAndItsPrefixedRecords) {
  Books books;
  auto& st = books.add("BTCUSDT", "k");
  const DateTime now = utc_now();
  st.tagged_order_ids[2] = {"t1"};
  st.tagged_order_ids[0] = {"s1"};
  st.conditional_orders["t1"] = {};
  st.trailing_stops["t1"] = {d("1"), d("100"), 1};
  st.orders.push_back(AccountOrder{.client_id = "tr-1", .order_id = "t1"});
  st.orders.push_back(AccountOrder{.client_id = "sl-1", .order_id = "s1"});
  st.unconfirmed.push_back(placement("t1", "tr-1", now));
  st.unconfirmed.push_back(placement("never-registered", "tr-9", now));
  st.unconfirmed.push_back(placement("s1", "sl-1", now));
  forget_conditional_orders_of_kind(books.registry(), "BTCUSDT", "k", OrderIdKind::Trailing);
  EXPECT_TRUE(st.tagged_order_ids[2].empty());
  EXPECT_EQ(st.tagged_order_ids[0], std::vector<std::string>{"s1"});
  EXPECT_FALSE(st.conditional_orders.contains("t1"));
  EXPECT_FALSE(st.trailing_stops.contains("t1"));
  ASSERT_EQ(st.orders.size(), 1u);
  EXPECT_EQ(st.orders[0].order_id, "s1");
  ASSERT_EQ(st.unconfirmed.size(), 1u);
  EXPECT_EQ(st.unconfirmed[0].order.order_id, "s1");

  forget_order_id(books.registry(), "BTCUSDT", "k", "s1");
  EXPECT_TRUE(st.tagged_order_ids[0].empty());
  EXPECT_TRUE(st.orders.empty());
  EXPECT_TRUE(st.unconfirmed.empty());
}

TEST(ConditionalPurge, RemovesOnlyStaleIdsOfTheGivenKinds) {
  ManualClock clock;
  ScopedManualClock scoped(clock);
  Books books;
  auto& a = books.add("BTCUSDT", "k");
  a.tagged_order_ids[0] = {"s1", "s2", "s3", "shared"};
  a.tagged_order_ids[1] = {"t1"};
  a.unconfirmed.push_back(placement("s2", "sl-2", clock.wall_now()));  // still being placed
  auto& reg = books.registry();

  EXPECT_EQ(purge_stale_conditional_orders(reg, "BTCUSDT", "k", {OrderIdKind::StopLoss}, {"s3"}),
            (std::vector<std::string>{"s1", "shared"}));
  EXPECT_EQ(a.tagged_order_ids[0], (std::vector<std::string>{"s3", "s2"}));
  EXPECT_EQ(a.tagged_order_ids[1], std::vector<std::string>{"t1"});

  // A kind in flight keeps every id.
  a.conditional_in_flight.insert(OrderIdKind::StopLoss);
  EXPECT_TRUE(
      purge_stale_conditional_orders(reg, "BTCUSDT", "k", {OrderIdKind::StopLoss}, {}).empty());
  a.conditional_in_flight.clear();
  // The placement expires after a day; then the empty live set removes every StopLoss id.
  clock.advance(TimeDelta::seconds(86400));
  EXPECT_EQ(purge_stale_conditional_orders(reg, "BTCUSDT", "k", {OrderIdKind::StopLoss}, {}),
            (std::vector<std::string>{"s2", "s3"}));
  EXPECT_EQ(a.tagged_order_ids[1], std::vector<std::string>{"t1"});
}

TEST(ConditionalPurge, AnIdListedTwiceIsRemovedEverywhereAndReportedOnce) {
  Books books;
  auto& st = books.add("BTCUSDT", "k");
  st.tagged_order_ids[0] = {"x", "y"};
  st.tagged_order_ids[1] = {"x"};
  auto removed =
      purge_stale_conditional_orders(books.registry(), "BTCUSDT", "k", {OrderIdKind::StopLoss}, {});
  EXPECT_EQ(removed, (std::vector<std::string>{"x", "y"}));
  EXPECT_TRUE(st.tagged_order_ids[0].empty());
  EXPECT_TRUE(st.tagged_order_ids[1].empty());
  EXPECT_TRUE(books.take_changed("BTCUSDT", "k"));
}

TEST(PlacedOrders, ConfirmShowsTheOrderAndStartsTheProbe) {
  Books books;
  auto& st = books.add("BTCUSDT", "k");
  log::LogCapture logs;
  auto req = request("sl-abc", OrderType::StopMarket);
  req.price.reset();
  confirm_placed_order(books.handle, req, 123456789u, "k", "BTCUSDT");
  ASSERT_EQ(st.unconfirmed.size(), 1u);
  const auto& r = st.unconfirmed[0];
  EXPECT_EQ(r.order.order_id, "123456789");
  EXPECT_EQ(r.order.symbol, "BTCUSDT");
  EXPECT_EQ(r.order.price, d("0"));
  EXPECT_EQ(r.order.trigger_price, d("90"));
  EXPECT_EQ(r.order.client_id, "sl-abc");
  EXPECT_EQ(r.kind, UnconfirmedKind::Place);
  EXPECT_EQ(r.stage, AckStage::New);
  EXPECT_FALSE(r.in_flight);
  auto* probe = std::get_if<order_book::OrderPingPending>(&st.order_ping);
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->request_id, "123456789");
  auto e = logs.find("Adding unconfirmed order");
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->level, LogLevel::Info);
  EXPECT_EQ(e->target, "vantrell_core::order_book::orders_lifecycle");
  EXPECT_TRUE(e->field_text("order")->starts_with(
      "AccountOrder { client_id: Some(\"sl-abc\"), order_id: \"123456789\", symbol: \"BTCUSDT\""));

  confirm_unconfirmed_order(books.handle, std::nullopt, "123456789", "k");
  EXPECT_EQ(st.unconfirmed[0].stage, AckStage::Acknowledged);
  EXPECT_TRUE(std::holds_alternative<order_book::OrderPingMeasured>(st.order_ping));
  auto c = logs.find("Marking unconfirmed order as confirmed");
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->field_text("id"), "123456789");
}

TEST(PlacedOrders, HandleWithoutUnconfirmedRecordsOnlyProbes) {
  Books books;
  auto& st = books.add("BTCUSDT", "k");
  books.handle.unconfirmed_enabled = false;
  confirm_placed_order(books.handle, request(std::nullopt), std::string_view("X-1"), "k",
                       "BTCUSDT");
  EXPECT_TRUE(st.unconfirmed.empty());
  EXPECT_TRUE(std::holds_alternative<order_book::OrderPingPending>(st.order_ping));
  EXPECT_TRUE(books.take_changed("BTCUSDT", "k"));
}

}  // namespace
}  // namespace vantrell::core::account
