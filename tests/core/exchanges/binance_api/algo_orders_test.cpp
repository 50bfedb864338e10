// Futures conditional orders on the algo service against the REST simulator: the signed query
// of a placement, the record of an accepted order, replace-on-repeat (new order first, older
// ones cancelled after), refusals, the algo cancels with their "already gone" fallback, the
// futures cancel-all and the position-close clean-up.
#include "core/exchanges/binance_api/algo_orders.h"

#include <gtest/gtest.h>

#include "core/account/conditional.h"
#include "tests/core/exchanges/binance_api/orders_fixture.h"

namespace vantrell::core::exchanges::binance_api {
namespace {

using namespace test_orders;
using Keys = std::vector<std::string>;

trading::PlaceOrder futures_stop(std::string client_id = "sl-1") {
  trading::PlaceOrder o;
  o.client_id = std::move(client_id);
  o.pair = {"BTC", "USDT"};
  o.qty = d("0.010");
  o.side = order_book::Side::Sell;
  o.order_type = order_book::OrderType::StopMarket;
  o.trigger_price = d("90.00");
  o.reduce_only = true;
  o.market_type = market::MarketType::Futures;
  return o;
}

TEST(BinanceAlgoQuery, ParametersInOrderPerOrderKind) {
  auto query = [](const trading::PlaceOrder& o) {
    return ::vantrell::exchanges::binance::algo_order_form_params(
        algo_order_form(binance_order_params(o)));
  };
  const auto stop = query(futures_stop());
  Keys keys;
  for (const auto& [k, v] : stop) keys.push_back(k);
  EXPECT_EQ(keys, (Keys{"algoType", "symbol", "side", "type", "quantity", "triggerPrice",
                        "reduceOnly", "clientAlgoId"}));
  EXPECT_EQ(stop[0].second, "CONDITIONAL");
  EXPECT_EQ(stop[3].second, "STOP_MARKET");
  EXPECT_EQ(stop[4].second, "0.010");  // the scale it carries

  auto limit = futures_stop();
  limit.order_type = order_book::OrderType::StopLimit;
  limit.price = d("89.5");
  keys.clear();
  for (const auto& [k, v] : query(limit)) keys.push_back(k);
  EXPECT_EQ(keys, (Keys{"algoType", "symbol", "side", "type", "quantity", "price", "triggerPrice",
                        "reduceOnly", "timeInForce", "clientAlgoId"}));

  struct Case {
    const char* offset;
    const char* rate;
  };
  for (const Case c :
       {Case{"0.05", "0.1"}, Case{"7", "5.0"}, Case{"0.25", "0.2"}, Case{"0.35", "0.4"}}) {
    auto trail = futures_stop("tr-1");
    trail.order_type = order_book::OrderType::TrailingStop;
    trail.trail_offset = order_book::TrailOffset::percent(d(c.offset));
    const auto q = query(trail);
    std::map<std::string, std::string> m(q.begin(), q.end());
    EXPECT_EQ(m["callbackRate"], c.rate) << c.offset;
    EXPECT_EQ(m["type"], "TRAILING_STOP_MARKET");
    EXPECT_FALSE(m.contains("price"));
    EXPECT_FALSE(m.contains("triggerPrice"));
  }
}

class BinanceAlgoOrders : public BinanceOrdersFixture {};

TEST_F(BinanceAlgoOrders, AcceptedPlacementTakesTheAlgoId) {
  sim.script("POST", "/fapi/v1/algoOrder",
             test::CannedResponse{.body = test::algo_order_json(123456789, "BTCUSDT", "sl-1")});
  run(run_conditional_placement(algo(), futures_stop()));

  const auto posts = requests("POST", "/fapi/v1/algoOrder");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(sim.check(posts[0]), test::SignatureCheck::Valid);
  EXPECT_EQ(test::query_keys(posts[0].query),
            (Keys{"algoType", "symbol", "side", "type", "quantity", "triggerPrice", "reduceOnly",
                  "clientAlgoId", "timestamp", "signature"}));
  EXPECT_EQ(test::query_value(posts[0].query, "quantity"), "0.010");

  EXPECT_EQ(unconfirmed_ids(), Keys{"123456789"});
  EXPECT_TRUE(algo_ids->contains(123456789));
  ASSERT_NE(open_orders(), nullptr);
  EXPECT_TRUE(open_orders()->contains("123456789"));
  EXPECT_EQ(book().tagged_order_ids[0], Keys{"123456789"});
  EXPECT_TRUE(book().conditional_in_flight.empty());
  EXPECT_TRUE(messages().empty());
}

TEST_F(BinanceAlgoOrders, RepeatPlacesTheNewOrderFirstThenCancelsTheOlderOnes) {
  book().tagged_order_ids[0] = {"555", "777"};
  algo_ids->remember(555);
  sim.script("POST", "/fapi/v1/algoOrder",
             test::CannedResponse{.body = test::algo_order_json(900, "BTCUSDT", "sl-2")});
  // The older algo order is already gone; the regular one is cancelled.
  sim.script_error("DELETE", "/fapi/v1/algoOrder", 400, -2011, "Unknown order sent.");
  sim.script("DELETE", "/fapi/v1/order",
             test::CannedResponse{
                 .body = R"({"symbol":"BTCUSDT","orderId":777,"clientOrderId":"sl-x",)"
                         R"("price":"0","origQty":"0.010","executedQty":"0","status":"CANCELED",)"
                         R"("type":"STOP_MARKET","side":"SELL","time":1,"updateTime":1})"});
  run(run_conditional_placement(algo(), futures_stop("sl-2")));

  const auto all = sim.requests();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].method + " " + all[0].path, "POST /fapi/v1/algoOrder");
  EXPECT_EQ(all[1].method + " " + all[1].path, "DELETE /fapi/v1/algoOrder");
  EXPECT_EQ(test::query_keys(all[1].query), (Keys{"symbol", "algoId", "timestamp", "signature"}));
  EXPECT_EQ(test::query_value(all[1].query, "algoId"), "555");
  EXPECT_EQ(all[2].method + " " + all[2].path, "DELETE /fapi/v1/order");
  EXPECT_EQ(test::query_value(all[2].query, "orderId"), "777");
  EXPECT_FALSE(algo_ids->contains(555));
  EXPECT_TRUE(algo_ids->contains(900));
  EXPECT_EQ(book().tagged_order_ids[0], Keys{"900"});
  EXPECT_TRUE(messages().empty());
}

TEST_F(BinanceAlgoOrders, RefusalRemovesTheRecordAndTellsTheUser) {
  sim.server().add_route(test::HttpRoute{
      "POST",
      "/fapi/v1/algoOrder",
      std::nullopt,
      {test::binance_error_response(400, -2021, "Order would immediately trigger."),
       test::CannedResponse{.body = test::algo_order_json(42, "BTCUSDT", "sl-1")}}});
  run(run_conditional_placement(algo(), futures_stop()));
  EXPECT_TRUE(unconfirmed_ids().empty());
  EXPECT_EQ(messages(), Keys{"Binance Error: -2021. Msg: Order would immediately trigger."});
  EXPECT_TRUE(book().conditional_in_flight.empty());
  // The kind is free again: the next click goes out.
  run(run_conditional_placement(algo(), futures_stop()));
  EXPECT_EQ(unconfirmed_ids(), Keys{"42"});
}

TEST_F(BinanceAlgoOrders, UnansweredPlacementIsLookedUpNotFailed) {
  sim.script("POST", "/fapi/v1/algoOrder",
             test::CannedResponse{.status = 503, .body = "upstream timeout"});
  sim.script(
      "GET", "/fapi/v1/openAlgoOrders",
      test::CannedResponse{.body = "[" + test::algo_order_json(77, "BTCUSDT", "sl-1") + "]"});
  run(run_conditional_placement(algo(), futures_stop()));
  EXPECT_EQ(unconfirmed_ids(), Keys{"77"});
  EXPECT_TRUE(algo_ids->contains(77));
  EXPECT_TRUE(messages().empty());
  const auto gets = requests("GET", "/fapi/v1/openAlgoOrders");
  ASSERT_EQ(gets.size(), 1u);
  EXPECT_EQ(test::query_keys(gets[0].query), (Keys{"timestamp", "signature"}));
}

TEST_F(BinanceAlgoOrders, SameKindInFlightIsSkipped) {
  book().conditional_in_flight.insert(order_book::ConditionalKind::StopLoss);
  run(run_conditional_placement(algo(), futures_stop()));
  EXPECT_TRUE(sim.requests().empty());
  EXPECT_TRUE(unconfirmed_ids().empty());
}

TEST_F(BinanceAlgoOrders, AlgoCancelsFallBackWhenTheOrderIsGone) {
  for (std::uint64_t id : {1, 2, 3}) {
    algo_ids->remember(id);
    book().orders.push_back(
        account::AccountOrder{.order_id = std::to_string(id), .symbol = "BTCUSDT"});
  }
  sim.server().add_route(test::HttpRoute{
      "DELETE",
      "/fapi/v1/algoOrder",
      std::nullopt,
      {test::binance_error_response(400, -2011, "Unknown order sent."),
       test::CannedResponse{.body = R"({"algoId":2,"code":"200","msg":"success"})"},
       test::binance_error_response(400, -1021, "Timestamp outside of recvWindow.")}});
  account::add_unconfirmed_cancel_orders(handle, key, "BTCUSDT", {"1", "2", "3"});
  run(run_algo_cancels(algo(), "BTCUSDT", {1, 2, 3}));

  EXPECT_FALSE(algo_ids->contains(1));
  EXPECT_FALSE(algo_ids->contains(2));
  EXPECT_TRUE(algo_ids->contains(3));
  const auto ws = sent_requests();
  ASSERT_EQ(ws.size(), 1u);  // the regular cancel of the order that was no algo order
  EXPECT_EQ(ws[0].method, WsApiMethod::OrderCancel);
  EXPECT_EQ(to_json(ws[0].params), R"({"orderId":1,"symbol":"BTCUSDT"})");
  Keys left;
  for (const auto& o : book().orders) left.push_back(o.order_id);
  EXPECT_EQ(left, Keys{"3"});
  // The failed cancel shows its order again; the done ones stay hidden until they expire.
  EXPECT_EQ(unconfirmed_ids(), (Keys{"1", "2"}));
  EXPECT_EQ(messages(), Keys{"Binance Error: -1021. Msg: Timestamp outside of recvWindow."});
}

TEST_F(BinanceAlgoOrders, FuturesCancelAllCountsOnlyAConfirmedAnswer) {
  sim.server().add_route(test::HttpRoute{
      "DELETE",
      "/fapi/v1/allOpenOrders",
      std::nullopt,
      {test::CannedResponse{
           .body = test::status_json(200, "The operation of cancel all open order is done.")},
       test::CannedResponse{.body = test::status_json(0, "")},
       test::binance_error_response(400, -2011, "Unknown order sent.")}});
  EXPECT_TRUE(run(cancel_all_futures_orders(auth, "BTCUSDT")).has_value());
  EXPECT_TRUE(run(cancel_all_futures_orders(auth, "BTCUSDT")).has_value());
  auto failed = run(cancel_all_futures_orders(auth, "BTCUSDT"));
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error(), "Binance Error: -2011. Msg: Unknown order sent.");
  const auto all = requests("DELETE", "/fapi/v1/allOpenOrders");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(test::query_keys(all[0].query), (Keys{"symbol", "timestamp", "signature"}));
  EXPECT_EQ(sim.check(all[0]), test::SignatureCheck::Valid);
}

TEST_F(BinanceAlgoOrders, PositionCloseCleanup) {
  algo_ids->remember(17);
  algo_ids->remember(18);
  sim.server().add_route(
      test::HttpRoute{"DELETE",
                      "/fapi/v1/algoOrder",
                      std::nullopt,
                      {test::binance_error_response(400, -4046, "No need to change."),
                       test::binance_error_response(400, -1000, "An unknown error occured.")}});
  CleanupGroups groups{{"BTCUSDT", {"+17", "", "-17", "1x", "99999999999999999999", "42", "18"}}};
  run(run_position_close_cancels(algo(), true, groups));
  const auto deletes = requests("DELETE", "/fapi/v1/algoOrder");
  ASSERT_EQ(deletes.size(), 2u);
  EXPECT_EQ(test::query_value(deletes[0].query, "algoId"), "17");
  EXPECT_FALSE(algo_ids->contains(17));  // -4046: already gone
  EXPECT_TRUE(algo_ids->contains(18));   // a real failure leaves it
  const auto ws = sent_requests();
  ASSERT_EQ(ws.size(), 1u);
  EXPECT_EQ(to_json(ws[0].params), R"({"orderId":42,"symbol":"BTCUSDT"})");
  EXPECT_TRUE(messages().empty());

  // Spot has no algo orders: its algo cancel fails at once, nothing is sent.
  connected = false;
  run(run_position_close_cancels(algo(), false, CleanupGroups{{"BTCUSDT", {"18", "43"}}}));
  EXPECT_EQ(requests("DELETE", "/fapi/v1/algoOrder").size(), 2u);
  EXPECT_TRUE(algo_ids->contains(18));
  EXPECT_EQ(sent_requests().size(), 1u);
}

}  // namespace
}  // namespace vantrell::core::exchanges::binance_api
