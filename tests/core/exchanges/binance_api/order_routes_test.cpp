// BinanceApi's order operations against the simulator: which road each order and cancel takes
// (order channel, OCO list, algo service), the futures cancel-all's answer, the leverage
// brackets and the position-close clean-up.
#include <gtest/gtest.h>

#include "base/serde/codecs/json_value.h"
#include "base/serde/serde.h"
#include "core/exchanges/api/pending_async.h"
#include "core/exchanges/binance_api/adapter.h"
#include "tests/core/exchanges/binance_api/orders_fixture.h"
#include "tests/support/wait.h"

namespace vantrell::core::exchanges::binance_api {
namespace {

using namespace test_orders;
using namespace std::chrono_literals;
using Keys = std::vector<std::string>;

class BinanceOrderRoutes : public BinanceOrdersFixture {
 protected:
  std::unique_ptr<BinanceApi> make(MarketType market, bool with_session = true) {
    auto api = std::make_unique<BinanceApi>(
        market, std::vector<Symbol>{Symbol{"BTCUSDT", {"BTC", "USDT"}, d("0.01"), d("0.001")}},
        cache, std::make_shared<exchange_core::FixedProxyProvider>(std::nullopt));
    if (!with_session) return api;
    BinanceSession session;
    session.api_key = key;
    session.auth = auth;
    session.user_data = user_data;
    session.algo_ids = algo_ids;
    session.oco_lists = lists;
    api->install_session(std::move(session));
    api->order_channel(key)->set_sender([this](WsApiRequest r) {
      std::lock_guard lock(sent_mutex);
      sent.push_back(std::move(r));
      return true;
    });
    // The adapter's own registry gets the fixture's book.
    api->registry().registry->add(account::book_key("BTCUSDT", key), account::BookEntry{placed});
    return api;
  }
  template <class T>
  ApiResult<T> wait(std::function<Pending<T>()> start) {
    std::optional<Pending<T>> pending;
    on_runtime([&] { pending.emplace(start()); });
    return run(std::move(*pending).wait());
  }
  bool wait_for_sim(std::size_t count) { return sim.server().wait_for_requests(count); }
  std::vector<std::string> ws_methods() {
    Keys out;
    for (const auto& r : sent_requests()) out.emplace_back(ws_api_method_text(r.method));
    return out;
  }
  std::vector<std::string> adapter_messages(BinanceApi& api) {
    Keys out;
    for (auto& e : api.take_pending_events()) out.push_back(e.message);
    return out;
  }
  trading::PlaceOrder order(order_book::OrderType type, std::optional<std::string> client_id,
                            MarketType market) {
    trading::PlaceOrder o;
    o.client_id = std::move(client_id);
    o.pair = {"BTC", "USDT"};
    o.qty = d("0.5");
    o.side = order_book::Side::Sell;
    o.order_type = type;
    o.market_type = market;
    if (type == order_book::OrderType::Limit) o.price = d("100");
    if (type == order_book::OrderType::StopMarket) o.trigger_price = d("90");
    return o;
  }
};

TEST_F(BinanceOrderRoutes, SpotCancelRoutesListLegsToTheirList) {
  book().orders.push_back(account::AccountOrder{.order_id = "11", .symbol = "BTCUSDT"});
  book().orders.push_back(account::AccountOrder{.order_id = "123", .symbol = "BTCUSDT"});
  lists->record(7, {"11", "12"});
  sim.script("DELETE", "/api/v3/orderList",
             test::CannedResponse{.body = test::oco_list_json(7, "BTCUSDT", {{11, "tp-a"}})});
  auto api = make(MarketType::Spot);
  on_runtime([&] {
    api->cancel_orders(key, OrderContext{.symbol = "BTCUSDT"}, {"11", "12", "123", "x-local"});
  });
  ASSERT_TRUE(wait_for_sim(1));
  const auto lists_cancelled = requests("DELETE", "/api/v3/orderList");
  ASSERT_EQ(lists_cancelled.size(), 1u);
  EXPECT_EQ(test::query_value(lists_cancelled[0].query, "orderListId"), "7");
  const auto ws = sent_requests();
  ASSERT_EQ(ws.size(), 1u);  // the numeric regular id only
  EXPECT_EQ(to_json(ws[0].params), R"({"orderId":123,"symbol":"BTCUSDT"})");
  auto own = api->registry().registry->find(account::book_key("BTCUSDT", key))->slot->lock();
  Keys hidden;
  for (const auto& u : own.value()->unconfirmed) hidden.push_back(u.order.order_id);
  EXPECT_EQ(hidden, Keys{"123"});  // the list's legs are not marked
}

TEST_F(BinanceOrderRoutes, FuturesCancelRoutesKnownAlgoOrdersToTheAlgoService) {
  algo_ids->remember(555);
  sim.script("DELETE", "/fapi/v1/algoOrder",
             test::CannedResponse{.body = R"({"algoId":555,"code":"200","msg":"success"})"});
  auto api = make(MarketType::Futures);
  on_runtime([&] { api->cancel_orders(key, OrderContext{.symbol = "BTCUSDT"}, {"555", "777"}); });
  ASSERT_TRUE(wait_for_sim(1));
  ASSERT_TRUE(test::wait_until([&] { return !algo_ids->contains(555); }, 5s));
  EXPECT_EQ(test::query_value(requests("DELETE", "/fapi/v1/algoOrder")[0].query, "algoId"), "555");
  const auto ws = sent_requests();
  ASSERT_EQ(ws.size(), 1u);
  EXPECT_EQ(to_json(ws[0].params), R"({"orderId":777,"symbol":"BTCUSDT"})");
}

TEST_F(BinanceOrderRoutes, FuturesPlacementRoads) {
  sim.script("POST", "/fapi/v1/algoOrder",
             test::CannedResponse{.body = test::algo_order_json(31, "BTCUSDT", "sl-1")});
  auto api = make(MarketType::Futures);
  on_runtime([&] {
    api->place_order(key, order(order_book::OrderType::Limit, std::nullopt, MarketType::Futures));
    api->place_order(key, order(order_book::OrderType::StopMarket, "sl-1", MarketType::Futures));
    api->place_oco_order(key, OcoOrder{.symbol = "BTCUSDT"});
  });
  EXPECT_EQ(ws_methods(), Keys{"order.place"});
  ASSERT_TRUE(wait_for_sim(1));
  EXPECT_EQ(requests("POST", "/fapi/v1/algoOrder").size(), 1u);
  ASSERT_TRUE(test::wait_until([&] { return algo_ids->contains(31); }, 5s));
  EXPECT_EQ(adapter_messages(*api), Keys{"OCO orders supported only on Binance Spot"});
}

TEST_F(BinanceOrderRoutes, SpotStopWithARestingTakeProfitBecomesOneList) {
  book().orders.push_back(account::AccountOrder{
      .client_id = "tp-a", .order_id = "991", .symbol = "BTCUSDT", .price = d("120")});
  sim.script(
      "DELETE", "/api/v3/order",
      test::CannedResponse{.body = R"({"symbol":"BTCUSDT","orderId":991,"status":"CANCELED"})"});
  sim.script("POST", "/api/v3/orderList/oco",
             test::CannedResponse{
                 .body = test::oco_list_json(8, "BTCUSDT", {{601, "tp-b"}, {602, "sl-new"}})});
  auto api = make(MarketType::Spot);
  on_runtime([&] {
    api->place_order(key, order(order_book::OrderType::StopMarket, "sl-new", MarketType::Spot));
  });
  ASSERT_TRUE(wait_for_sim(2));
  EXPECT_TRUE(ws_methods().empty());
  const auto list = requests("POST", "/api/v3/orderList/oco");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(test::query_value(list[0].query, "abovePrice"), "120");
  EXPECT_EQ(test::query_value(list[0].query, "belowStopPrice"), "90");
  EXPECT_EQ(test::query_value(list[0].query, "belowClientOrderId"), "sl-new");
  ASSERT_TRUE(test::wait_until([&] { return lists->list_of("602").has_value(); }, 5s));

  // Without a partner a stop goes over the order channel. (The list's task may still walk the
  // registry: the registry's own lock guards the removal.)
  api->registry().registry->remove(account::book_key("BTCUSDT", key).subscriber);
  on_runtime([&] {
    api->place_order(key, order(order_book::OrderType::StopMarket, "sl-2", MarketType::Spot));
  });
  EXPECT_EQ(ws_methods(), Keys{"order.place"});
}

TEST_F(BinanceOrderRoutes, ExplicitSpotListIsSignedOverItsEncodedQuery) {
  sim.script("POST", "/api/v3/orderList/oco",
             test::CannedResponse{
                 .body = test::oco_list_json(12, "BTCUSDT", {{701, "tp-x"}, {702, "sl-y"}})});
  auto api = make(MarketType::Spot);
  on_runtime([&] {
    api->place_oco_order(key, OcoOrder{.symbol = "BTCUSDT",
                                       .pair = {"BTC", "USDT"},
                                       .side = order_book::Side::Sell,
                                       .qty = d("0.50"),
                                       .price = "120.5",
                                       .stop_price = "95",
                                       .stop_limit_price = "94.9",
                                       // Characters Binance allows that the form encodes.
                                       .tp_client_id = "tp-1:/x"});
  });
  ASSERT_TRUE(wait_for_sim(1));
  const auto list = requests("POST", "/api/v3/orderList/oco");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(sim.check(list[0]), test::SignatureCheck::Valid);
  EXPECT_EQ(test::query_keys(list[0].query),
            (Keys{"symbol", "side", "quantity", "aboveType", "abovePrice", "aboveClientOrderId",
                  "belowType", "belowPrice", "belowStopPrice", "belowClientOrderId",
                  "belowTimeInForce", "timestamp", "signature"}));
  EXPECT_EQ(test::query_value(list[0].query, "quantity"), "0.50");
  EXPECT_EQ(test::query_value(list[0].query, "aboveClientOrderId"), "tp-1%3A%2Fx");
  ASSERT_TRUE(test::wait_until([&] { return lists->list_of("702") == 12; }, 5s));
  EXPECT_TRUE(adapter_messages(*api).empty());

  // A price that does not read never leaves.
  on_runtime([&] {
    api->place_oco_order(key, OcoOrder{.symbol = "BTCUSDT", .qty = d("1"), .price = "x"});
  });
  EXPECT_EQ(adapter_messages(*api), Keys{"Invalid OCO price: x"});
}

// The explicit list keeps the leg client ids it is given; one without gets a fresh id of its
// kind.
TEST_F(BinanceOrderRoutes, ExplicitSpotListKeepsTheLegIdsItIsGiven) {
  sim.script("POST", "/api/v3/orderList/oco",
             test::CannedResponse{
                 .body = test::oco_list_json(13, "BTCUSDT", {{801, "tp-mine"}, {802, "sl-x"}})});
  auto api = make(MarketType::Spot);
  on_runtime([&] {
    api->place_oco_order(key, OcoOrder{.symbol = "BTCUSDT",
                                       .side = order_book::Side::Sell,
                                       .qty = d("1"),
                                       .price = "120",
                                       .stop_price = "95",
                                       .tp_client_id = "tp-mine"});
  });
  ASSERT_TRUE(wait_for_sim(1));
  const auto list = requests("POST", "/api/v3/orderList/oco");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(test::query_value(list[0].query, "aboveClientOrderId"), "tp-mine");
  EXPECT_TRUE(test::query_value(list[0].query, "belowClientOrderId").value_or("").starts_with("sl-"));
}

// The interface's list cancel: the whole list by its id on spot; a list already gone is
// silent, another failure is shown; futures has no lists and sends nothing.
TEST_F(BinanceOrderRoutes, CancelOcoOrderCancelsTheWholeList) {
  sim.server().add_route(test::HttpRoute{
      "DELETE",
      "/api/v3/orderList",
      std::nullopt,
      {test::CannedResponse{.body = test::oco_list_json(12, "BTCUSDT", {{9, "tp-x"}})},
       test::binance_error_response(400, -2011, "Unknown order list sent."),
       test::binance_error_response(400, -1000, "An unknown error occured.")}});
  auto futures = make(MarketType::Futures);
  on_runtime([&] { futures->cancel_oco_order(key, "BTCUSDT", 12); });
  auto api = make(MarketType::Spot);
  for (std::size_t i = 1; i <= 3; ++i) {
    on_runtime([&] { api->cancel_oco_order(key, "BTCUSDT", 12); });
    ASSERT_TRUE(wait_for_sim(i));
  }
  const auto all = requests("DELETE", "/api/v3/orderList");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(sim.check(all[0]), test::SignatureCheck::Valid);
  EXPECT_EQ(test::query_keys(all[0].query),
            (Keys{"symbol", "orderListId", "timestamp", "signature"}));
  EXPECT_EQ(test::query_value(all[0].query, "orderListId"), "12");
  Keys shown;
  ASSERT_TRUE(test::wait_until(
      [&] {
        for (auto& m : adapter_messages(*api)) shown.push_back(std::move(m));
        return !shown.empty();
      },
      5s));
  EXPECT_EQ(shown, Keys{"Binance Error: -1000. Msg: An unknown error occured."});
  EXPECT_TRUE(adapter_messages(*futures).empty());
  EXPECT_TRUE(requests("DELETE", "/fapi/v1/orderList").empty());
}

// Spot has no STOP_MARKET: a stop without a take-profit or stop-loss kind goes out as spot's
// own stop type with its trigger.
TEST_F(BinanceOrderRoutes, SpotStopWithoutAKindTakesSpotStopTypes) {
  auto api = make(MarketType::Spot);
  auto stop_limit = order(order_book::OrderType::StopMarket, std::nullopt, MarketType::Spot);
  stop_limit.order_type = order_book::OrderType::StopLimit;
  stop_limit.price = d("89");
  on_runtime([&] {
    api->place_order(key, order(order_book::OrderType::StopMarket, std::nullopt, MarketType::Spot));
    api->place_order(key, stop_limit);
  });
  const auto ws = sent_requests();
  ASSERT_EQ(ws.size(), 2u);
  EXPECT_EQ(ws[0].params.find("type")->as_string(), "STOP_LOSS");
  EXPECT_EQ(ws[0].params.find("stopPrice")->as_string(), "90");
  EXPECT_EQ(ws[1].params.find("type")->as_string(), "STOP_LOSS_LIMIT");
  EXPECT_EQ(ws[1].params.find("price")->as_string(), "89");
  EXPECT_EQ(ws[1].params.find("stopPrice")->as_string(), "90");
}

TEST_F(BinanceOrderRoutes, LeverageBrackets) {
  sim.script(
      "GET", "/fapi/v1/leverageBracket",
      test::CannedResponse{
          .body = "[" + test::leverage_brackets_entry_json("BTCUSDT", {{125, "50000"}}) + "," +
                  test::leverage_brackets_entry_json("ETHUSDT", {{100, "10000"}, {50, "250000"}}) +
                  "]"});
  auto futures = make(MarketType::Futures);
  auto tiers = wait<std::vector<LeverageBracket>>([&] {
    return futures->get_leverage_brackets(key, SymbolPair{"ETH", "USDT"});
  });
  ASSERT_TRUE(tiers.has_value()) << tiers.error().to_string();
  ASSERT_EQ(tiers->size(), 2u);
  EXPECT_EQ((*tiers)[0].max_leverage, 100u);
  EXPECT_EQ((*tiers)[1].notional_cap.to_string(), "250000");
  EXPECT_EQ((*tiers)[1].maint_margin_ratio.to_string(), "0.0065");
  const auto get = requests("GET", "/fapi/v1/leverageBracket");
  ASSERT_EQ(get.size(), 1u);
  EXPECT_EQ(test::query_keys(get[0].query), (Keys{"symbol", "timestamp", "signature"}));
  EXPECT_EQ(test::query_value(get[0].query, "symbol"), "ETHUSDT");

  auto none = wait<std::vector<LeverageBracket>>([&] {
    return futures->get_leverage_brackets("nobody", SymbolPair{"ETH", "USDT"});
  });
  EXPECT_EQ(none.error().to_string(), "API key not found");
  auto spot = make(MarketType::Spot);
  auto refused = wait<std::vector<LeverageBracket>>([&] {
    return spot->get_leverage_brackets(key, SymbolPair{"ETH", "USDT"});
  });
  EXPECT_EQ(refused.error().to_string(), "Leverage is not supported for spot");
  EXPECT_EQ(requests("GET", "/fapi/v1/leverageBracket").size(), 1u);
}

TEST_F(BinanceOrderRoutes, EmptyBracketListIsAnError) {
  sim.script("GET", "/fapi/v1/leverageBracket", test::CannedResponse{.body = "[]"});
  auto futures = make(MarketType::Futures);
  auto empty = wait<std::vector<LeverageBracket>>([&] {
    return futures->get_leverage_brackets(key, SymbolPair{"BTC", "USDT"});
  });
  ASSERT_FALSE(empty.has_value());
  EXPECT_EQ(empty.error().to_string(), "Empty response");
}

TEST_F(BinanceOrderRoutes, LeverageOfTheLastEntryAndSpotRefusal) {
  sim.server().add_route(
      test::HttpRoute{"GET",
                      "/fapi/v1/symbolConfig",
                      std::nullopt,
                      {test::CannedResponse{.body = R"([{"symbol":"BTCUSDT","leverage":10},)"
                                                    R"({"symbol":"BTCUSDT","leverage":"20"}])"},
                       test::CannedResponse{.body = "[]"}}});
  auto futures = make(MarketType::Futures);
  auto leverage = wait<std::uint32_t>([&] {
    return futures->fetch_leverage(key, SymbolPair{"BTC", "USDT"});
  });
  ASSERT_TRUE(leverage.has_value()) << leverage.error().to_string();
  EXPECT_EQ(*leverage, 20u);
  auto empty = wait<std::uint32_t>([&] {
    return futures->fetch_leverage(key, SymbolPair{"BTC", "USDT"});
  });
  EXPECT_EQ(empty.error().to_string(), "Empty response");

  auto spot = make(MarketType::Spot);
  EXPECT_EQ(wait<void>([&] {
              return spot->set_leverage("nobody", SymbolPair{"BTC", "USDT"}, 5);
            })
                .error()
                .to_string(),
            "API key not found");
  EXPECT_EQ(wait<void>([&] {
              return spot->set_leverage(key, SymbolPair{"BTC", "USDT"}, 5);
            })
                .error()
                .to_string(),
            "Leverage is not supported for spot");
  EXPECT_EQ(requests("POST", "/fapi/v1/leverage").size(), 0u);
}

TEST_F(BinanceOrderRoutes, SpotCancelAllHidesTheRegularOrdersAndAnswersWithTheReply) {
  book().orders.push_back(account::AccountOrder{.order_id = "5", .symbol = "BTCUSDT"});
  book().orders.push_back(
      account::AccountOrder{.client_id = "sl-a", .order_id = "6", .symbol = "BTCUSDT"});
  auto api = make(MarketType::Spot);
  // The result is the exchange's answer to the request: a list of what it cancelled, "nothing
  // open" (-2011), or a refusal.
  const std::pair<std::string_view, std::optional<std::string_view>> answers[] = {
      {R"("result":[])", std::nullopt},
      {R"("error":{"code":-2011,"msg":"Unknown order sent."})", std::nullopt},
      {R"("error":{"code":-1121,"msg":"Invalid symbol."})",
       "Binance Error: -1121. Msg: Invalid symbol."},
  };
  for (std::size_t i = 0; i < std::size(answers); ++i) {
    std::optional<Pending<void>> pending;
    on_runtime([&] { pending.emplace(api->cancel_all(key, "BTCUSDT")); });
    ASSERT_EQ(sent_requests().size(), i + 1);
    const WsApiRequest request = sent_requests()[i];
    EXPECT_EQ(ws_api_method_text(request.method), "openOrders.cancelAll");
    EXPECT_EQ(to_json(request.params), R"({"symbol":"BTCUSDT"})");
    // The regular order hides while it travels, the stop stays.
    const Keys hidden = unconfirmed_ids();
    EXPECT_EQ(std::count(hidden.begin(), hidden.end(), "5"), static_cast<long>(i + 1));
    EXPECT_EQ(std::count(hidden.begin(), hidden.end(), "6"), 0);
    auto reply = from_json<::vantrell::exchanges::binance::records::WsResponse>(
        R"({"id":")" + request.id + R"(",)" + std::string(answers[i].first) + "}");
    ASSERT_TRUE(reply);
    api->order_channel(key)->on_reply(*reply);
    auto result = run(std::move(*pending).wait());
    if (answers[i].second) {
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(result.error().to_string(), *answers[i].second);
    } else {
      EXPECT_TRUE(result.has_value()) << result.error().to_string();
    }
  }
  EXPECT_TRUE(adapter_messages(*api).empty());  // the result carries the refusal

  // A connection that ends first leaves the answer unknown.
  std::optional<Pending<void>> pending;
  on_runtime([&] { pending.emplace(api->cancel_all(key, "BTCUSDT")); });
  api->order_channel(key)->clear_sender();
  auto lost = run(std::move(*pending).wait());
  ASSERT_FALSE(lost.has_value());
  EXPECT_EQ(lost.error().to_string(), kCancelAllUnanswered);
  auto down = wait<void>([&] { return api->cancel_all(key, "BTCUSDT"); });
  ASSERT_FALSE(down.has_value());
  EXPECT_EQ(down.error().to_string(),
            "Binance: order channel is not connected, the cancel was not sent");
}

TEST_F(BinanceOrderRoutes, FuturesCancelAllAnswersWithTheExchangeResult) {
  sim.server().add_route(
      test::HttpRoute{"DELETE",
                      "/fapi/v1/allOpenOrders",
                      std::nullopt,
                      {test::CannedResponse{.body = test::status_json(200, "done")},
                       test::binance_error_response(400, -1121, "Invalid symbol.")}});
  auto api = make(MarketType::Futures);
  EXPECT_TRUE(wait<void>([&] { return api->cancel_all(key, "BTCUSDT"); }).has_value());
  auto failed = wait<void>([&] { return api->cancel_all(key, "BTCUSDT"); });
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error().to_string(), "Binance Error: -1121. Msg: Invalid symbol.");
}

TEST_F(BinanceOrderRoutes, PositionCloseCleanupCancelsTheQueuedOrders) {
  book().orphaned_conditional_ids = {"42", "sl-local"};
  auto api = make(MarketType::Spot);
  on_runtime([&] { api->start_position_close_cleanup(key); });
  ASSERT_TRUE(test::wait_until([&] { return sent_requests().size() == 1; }, 5s));
  EXPECT_EQ(to_json(sent_requests()[0].params), R"({"orderId":42,"symbol":"BTCUSDT"})");
  auto own = api->registry().registry->find(account::book_key("BTCUSDT", key))->slot->lock();
  EXPECT_TRUE(own.value()->orphaned_conditional_ids.empty());
}

}  // namespace
}  // namespace vantrell::core::exchanges::binance_api
