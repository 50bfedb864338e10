// Spot OCO lists: finding a resting partner, pairing its prices with the new leg, the list's
// signed query, the pair task (partner cancelled, list placed, legs recorded) and list cancels.
#include "core/exchanges/binance_api/oco.h"

#include <gtest/gtest.h>

#include "core/order_book/orders.h"
#include "tests/core/exchanges/binance_api/orders_fixture.h"

namespace vantrell::core::exchanges::binance_api {
namespace {

using namespace test_orders;
using Keys = std::vector<std::string>;
using trading::OrderIdKind;

trading::PlaceOrder spot_leg(std::string client_id, std::optional<Decimal> price,
                             std::optional<Decimal> trigger) {
  trading::PlaceOrder o;
  o.client_id = std::move(client_id);
  o.pair = {"BTC", "USDT"};
  o.qty = d("0.5");
  o.side = order_book::Side::Sell;
  o.order_type =
      trigger && price ? order_book::OrderType::StopLimit : order_book::OrderType::StopMarket;
  o.price = price;
  o.trigger_price = trigger;
  o.market_type = market::MarketType::Spot;
  return o;
}

account::AccountOrder resting(std::string id, std::string client_id, std::string_view price,
                              std::optional<std::string_view> trigger = std::nullopt) {
  account::AccountOrder o;
  o.order_id = std::move(id);
  o.client_id = std::move(client_id);
  o.symbol = "BTCUSDT";
  o.price = d(price);
  if (trigger) o.trigger_price = d(*trigger);
  return o;
}

class BinanceOco : public BinanceOrdersFixture {};

TEST_F(BinanceOco, PartnerSearchPrefersTheRegisteredIdAndOpenOrders) {
  EXPECT_FALSE(find_oco_partner(*handle.registry, "BTCUSDT", key, OrderIdKind::TakeProfit));
  book().orders.push_back(resting("10", "tp-a", "120"));
  book().orders.push_back(resting("11", "tp-b", "125"));
  order_book::push_unconfirmed_order(book(), resting("tp-local", "tp-c", "130"));
  auto p = find_oco_partner(*handle.registry, "BTCUSDT", key, OrderIdKind::TakeProfit);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->order_id, "10");  // by prefix, open orders first
  book().tagged_order_ids[1] = {"tp-local"};
  p = find_oco_partner(*handle.registry, "BTCUSDT", key, OrderIdKind::TakeProfit);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->order_id, "tp-local");  // the registered id wins
  EXPECT_EQ(p->price.to_string(), "130");
  // A record past its day is no partner.
  book().orders.clear();
  book().unconfirmed[0].added_at = book().unconfirmed[0].added_at - TimeDelta::seconds(86400);
  EXPECT_FALSE(find_oco_partner(*handle.registry, "BTCUSDT", key, OrderIdKind::TakeProfit));
}

TEST(BinanceOcoPlan, PricesOfThePair) {
  const OcoPartner tp_partner{"10", d("120"), std::nullopt};
  // A new stop without a limit price: "STOP_LOSS"; with one: "STOP_LOSS_LIMIT".
  auto pair = plan_oco_pair(spot_leg("sl-new", std::nullopt, d("90")), tp_partner);
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->request.below_type, "STOP_LOSS");
  EXPECT_FALSE(pair->request.below_price);
  EXPECT_EQ(pair->request.below_client_order_id, "sl-new");
  EXPECT_TRUE(pair->request.above_client_order_id->starts_with("tp-"));
  EXPECT_EQ(pair->request.above_client_order_id->size(), 35u);
  EXPECT_EQ(pair->request.above_price->to_string(), "120");
  EXPECT_EQ(pair->partner_id, "10");
  pair = plan_oco_pair(spot_leg("sl-new", d("89"), d("90")), tp_partner);
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->request.below_type, "STOP_LOSS_LIMIT");
  EXPECT_EQ(pair->request.below_price->to_string(), "89");
  EXPECT_EQ(pair->stop.order_type, order_book::OrderType::StopLimit);

  // A new take-profit whose stop partner has no trigger takes the partner's price as the stop
  // price; a partner price of 0 then makes the pair invalid.
  auto tp = spot_leg("tp-new", d("130"), std::nullopt);
  tp.order_type = order_book::OrderType::StopLimit;
  pair = plan_oco_pair(tp, OcoPartner{"20", d("95"), std::nullopt});
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->request.below_stop_price->to_string(), "95");
  EXPECT_EQ(pair->request.above_client_order_id, "tp-new");
  EXPECT_FALSE(plan_oco_pair(tp, OcoPartner{"20", d("0"), std::nullopt}));
  // A take-profit with a price of 0 and no trigger.
  EXPECT_FALSE(
      plan_oco_pair(spot_leg("tp-new", d("0"), std::nullopt), OcoPartner{"20", d("95"), d("95")}));
}

TEST(BinanceOcoPlan, ExplicitPairKeepsTakeProfitAboveForBothSides) {
  OcoOrder order;
  order.pair = {"BTC", "USDT"};
  order.side = order_book::Side::Buy;
  order.qty = d("1");
  order.price = "90";
  order.stop_price = "110";
  auto r = oco_request_from(order);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->symbol, "BTCUSDT");
  EXPECT_EQ(r->above_type, "LIMIT_MAKER");
  EXPECT_EQ(r->below_type, "STOP_LOSS");
  EXPECT_FALSE(r->list_client_order_id);
  const auto params = ::vantrell::exchanges::binance::oco_order_params(*r);
  Keys keys;
  for (const auto& [k, v] : params) keys.push_back(k);
  EXPECT_EQ(keys,
            (Keys{"symbol", "side", "quantity", "aboveType", "abovePrice", "aboveClientOrderId",
                  "belowType", "belowStopPrice", "belowClientOrderId"}));
  order.stop_price = "abc";
  EXPECT_EQ(oco_request_from(order).error(), "Invalid OCO stop price: abc");
}

TEST_F(BinanceOco, PairTaskCancelsThePartnerThenPlacesTheList) {
  book().orders.push_back(resting("991", "tp-old", "120"));
  sim.script_error("DELETE", "/api/v3/order", 400, -2011, "Unknown order sent.");
  sim.script("POST", "/api/v3/orderList/oco",
             test::CannedResponse{
                 .body = test::oco_list_json(7, "BTCUSDT", {{501, "tp-fresh"}, {502, "sl-new"}})});
  auto pair = plan_oco_pair(spot_leg("sl-new", d("89"), d("90")),
                            OcoPartner{"991", d("120"), std::nullopt});
  ASSERT_TRUE(pair);
  run(run_oco_pair(oco(), *pair));

  const auto all = sim.requests();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].method + " " + all[0].path, "DELETE /api/v3/order");
  EXPECT_EQ(test::query_keys(all[0].query), (Keys{"symbol", "orderId", "timestamp", "signature"}));
  EXPECT_EQ(test::query_value(all[0].query, "orderId"), "991");
  EXPECT_EQ(all[1].method + " " + all[1].path, "POST /api/v3/orderList/oco");
  EXPECT_EQ(sim.check(all[1]), test::SignatureCheck::Valid);
  EXPECT_EQ(test::query_keys(all[1].query),
            (Keys{"symbol", "side", "quantity", "aboveType", "abovePrice", "aboveClientOrderId",
                  "belowType", "belowPrice", "belowStopPrice", "belowClientOrderId",
                  "belowTimeInForce", "timestamp", "signature"}));
  EXPECT_EQ(test::query_value(all[1].query, "belowTimeInForce"), "GTC");

  // The partner left the book; both legs are open orders and unconfirmed records.
  Keys orders;
  for (const auto& o : book().orders) orders.push_back(o.order_id);
  EXPECT_TRUE(orders.empty());
  EXPECT_EQ(unconfirmed_ids(), (Keys{"501", "502"}));
  ASSERT_NE(open_orders(), nullptr);
  EXPECT_EQ(open_orders()->at("501").order_type, order_book::OrderType::Limit);
  EXPECT_EQ(open_orders()->at("502").trigger_price->to_string(), "90");
  EXPECT_EQ(lists->list_of("501"), 7);
  EXPECT_EQ(lists->list_of("502"), 7);
  EXPECT_TRUE(messages().empty());
}

TEST_F(BinanceOco, FailedListIsReportedAndLocalPartnerNotCancelled) {
  order_book::push_unconfirmed_order(book(), resting("tp-local", "tp-local", "120"));
  sim.script_error("POST", "/api/v3/orderList/oco", 400, -1013, "Filter failure: PRICE_FILTER");
  auto pair = plan_oco_pair(spot_leg("sl-new", std::nullopt, d("90")),
                            OcoPartner{"tp-local", d("120"), std::nullopt});
  ASSERT_TRUE(pair);
  run(run_oco_pair(oco(), *pair));
  EXPECT_TRUE(requests("DELETE", "/api/v3/order").empty());  // a client id is not cancelled
  EXPECT_TRUE(unconfirmed_ids().empty());                    // but leaves the book
  EXPECT_EQ(messages(), Keys{"Binance Error: -1013. Msg: Filter failure: PRICE_FILTER"});
}

TEST_F(BinanceOco, FailedPartnerCancelIsShownAndTheListStillGoes) {
  book().orders.push_back(resting("991", "tp-old", "120"));
  sim.script_error("DELETE", "/api/v3/order", 400, -1021, "Timestamp outside recvWindow.");
  sim.script("POST", "/api/v3/orderList/oco",
             test::CannedResponse{
                 .body = test::oco_list_json(8, "BTCUSDT", {{601, "tp-fresh"}, {602, "sl-new"}})});
  auto pair = plan_oco_pair(spot_leg("sl-new", std::nullopt, d("90")),
                            OcoPartner{"991", d("120"), std::nullopt});
  ASSERT_TRUE(pair);
  run(run_oco_pair(oco(), *pair));
  EXPECT_EQ(requests("DELETE", "/api/v3/order").size(), 1u);
  EXPECT_EQ(requests("POST", "/api/v3/orderList/oco").size(), 1u);
  EXPECT_EQ(messages(), Keys{"Binance Error: -1021. Msg: Timestamp outside recvWindow."});
  EXPECT_EQ(lists->list_of("602"), 8);
}

TEST_F(BinanceOco, GroupCancelGoesOnAfterAFailure) {
  lists->record(1, {"a"});
  lists->record(2, {"b"});
  lists->record(3, {"c"});
  sim.server().add_route(test::HttpRoute{
      "DELETE",
      "/api/v3/orderList",
      std::nullopt,
      {test::binance_error_response(400, -1000, "An unknown error occured."),
       test::binance_error_response(400, -2011, "Unknown order list sent."),
       test::CannedResponse{.body = test::oco_list_json(3, "BTCUSDT", {{9, "tp-x"}})}}});
  run(cancel_oco_groups(oco(), "BTCUSDT", {1, 2, 3}));
  const auto all = requests("DELETE", "/api/v3/orderList");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(test::query_keys(all[0].query),
            (Keys{"symbol", "orderListId", "timestamp", "signature"}));
  EXPECT_EQ(test::query_value(all[2].query, "orderListId"), "3");
  EXPECT_EQ(messages(), Keys{"Binance Error: -1000. Msg: An unknown error occured."});
  EXPECT_EQ(lists->list_of("a"), 1);  // still standing
  EXPECT_FALSE(lists->list_of("b"));
  EXPECT_FALSE(lists->list_of("c"));
}

TEST(BinanceOcoLists, ListStatusEvents) {
  OcoLists lists;
  user_data::OcoStatus status{"BTCUSDT",    5,  "OCO", "EXEC_STARTED", "EXECUTING",
                              std::nullopt, {{"BTCUSDT", 1, "tp-a"}, {"BTCUSDT", 2, "sl-b"}}};
  lists.apply(status);
  EXPECT_EQ(lists.list_of("2"), 5);
  status.list_status_type = "ALL_DONE";
  lists.apply(status);
  EXPECT_EQ(lists.size(), 0u);
}

}  // namespace
}  // namespace vantrell::core::exchanges::binance_api
