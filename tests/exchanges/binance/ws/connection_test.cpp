// The market and WebSocket API connections against the Binance simulator.
#include <gtest/gtest.h>

#include "base/async/async.h"
#include "base/async/channel.h"
#include "exchanges/binance/rest/account.h"
#include "exchanges/binance/rest/endpoints.h"
#include "exchanges/binance/ws/ws.h"
#include "tests/exchanges/binance/rest/binance_fixture.h"
#include "tests/support/binance/binance_sim.h"
#include "tests/support/wait.h"

namespace vantrell::exchanges::binance {
namespace {

using ::testing::HasSubstr;

class BinanceWsConnection : public ::testing::Test, public test_binance::BinanceRestFixture {
 protected:
  BinanceWsConnection()
      : ws_scope(BinanceEndpoints{.spot_rest = sim.base_url(),
                                  .futures_rest = sim.base_url(),
                                  .spot_stream = streams.base_url(),
                                  .futures_stream = streams.base_url(),
                                  .spot_ws_api = api.base_url(),
                                  .futures_ws_api = api.base_url()}) {}

  test::BinanceStreamSim streams;
  test::BinanceWsApiSim api;
  ScopedBinanceEndpoints ws_scope;
};

// Collects `count` items of a stream (or fewer when it ends).
template <class Stream>
Awaitable<std::vector<typename Stream::Item>> take(Stream& stream, std::size_t count) {
  std::vector<typename Stream::Item> items;
  while (items.size() < count) {
    auto item = co_await stream.next();
    if (!item) break;
    items.push_back(std::move(*item));
  }
  co_return items;
}

Awaitable<std::vector<BinanceMarketStream::Item>> market_items(
    std::string url, std::shared_ptr<exchange_core::ProxyProvider> proxy,
    Receiver<BinanceStreamCommand> rx, std::size_t count) {
  auto stream = co_await binance_ws_connect(std::move(url), std::move(proxy), std::move(rx));
  if (!stream) co_return std::vector<BinanceMarketStream::Item>{};
  co_return co_await take(*stream, count);
}

Awaitable<std::vector<BinanceWsApiStream::Item>> api_items(std::string url, BinanceAuth auth,
                                                           Receiver<WsApiRequest> rx,
                                                           std::size_t count) {
  std::optional<Receiver<WsApiRequest>> commands(std::move(rx));
  auto stream = co_await binance_ws_api_connect(std::move(url), auth, std::move(commands));
  if (!stream) co_return std::vector<BinanceWsApiStream::Item>{};
  co_return co_await take(*stream, count);
}

TEST_F(BinanceWsConnection, MarketStreamSubscribesAndReadsEveryShape) {
  auto [tx, rx] = channel<BinanceStreamCommand>();
  auto handle = spawn(rt, market_items(futures_public_stream_url(), provider, std::move(rx), 8));
  tx.send(BinanceStreamCommand{StreamMethod::Subscribe, {"btcusdt@depth@100ms"}, std::nullopt});
  ASSERT_TRUE(streams.server().wait_for_messages(1));
  EXPECT_EQ(streams.server().handshakes().at(0).target, "/public/ws");
  EXPECT_EQ(streams.commands().at(0),
            R"({"method":"SUBSCRIBE","params":["btcusdt@depth@100ms"],"id":null})");
  std::vector<std::string> updates = {
      test::depth_update_json("BTCUSDT", 10, 12, 9, {{"100.5", "1"}}, {}),
      test::depth_update_json("BTCUSDT", 13, 15, 12, {}, {{"101", "0"}}),
      test::depth_update_json("BTCUSDT", 16, 18, 15, {}, {}),
  };
  // The second update goes missing (a gap); the first is replayed afterwards (stale).
  streams.push_depth_sequence(updates, 1, {0});
  streams.push({test::agg_trade_json("BTCUSDT", "100.1", "0.5", 1700000000000, true, 1, 3),
                test::kline_json("BTCUSDT", 1700000000000, 1700000059999, "1", "2", "0.5", "1.5",
                                 "10", false),
                test::book_ticker_json("BTCUSDT", "100", "1", "101", "2"),
                test::mark_price_json("BTCUSDT", 1700000000000, "100.2", "100.1"),
                R"({"id":null,"status":400,"error":{"code":-1121,"msg":"Invalid symbol."}})",
                "not json"});
  auto items = block_on(rt, handle.join());
  ASSERT_TRUE(items && items->has_value());
  auto& got = **items;
  ASSERT_EQ(got.size(), 8u);
  ASSERT_TRUE(got[0]);
  const auto& first = std::get<records::OrderBookUpdate>(*got[0]);
  EXPECT_EQ(first.final_update_id, 12u);
  const auto& after_gap = std::get<records::OrderBookUpdate>(*got[1]);
  EXPECT_EQ(after_gap.previous_final_update_id, 15u);  // does not link to 12: the gap shows
  EXPECT_EQ(std::get<records::OrderBookUpdate>(*got[2]).final_update_id, 12u);  // the replay
  EXPECT_EQ(got[3]->index(), 2u);                                               // MarketAggTrade
  EXPECT_EQ(got[4]->index(), 4u);                                               // KlineEvent
  EXPECT_EQ(got[5]->index(), 3u);                                               // BookTicker
  EXPECT_EQ(got[6]->index(), 5u);                                               // MarkPriceUpdate
  ASSERT_FALSE(got[7]);
  EXPECT_EQ(got[7].error().to_string(), "Binance Error: -1121. Msg: Invalid symbol.");
}

TEST_F(BinanceWsConnection, UnparsableUrlFailsBeforeConnecting) {
  auto [tx, rx] = channel<BinanceStreamCommand>();
  auto r = block_on(rt, binance_ws_connect("not a url", provider, std::move(rx)));
  ASSERT_TRUE(r);
  ASSERT_FALSE(*r);
  EXPECT_EQ(r->error().to_string(), "relative URL without a base");
}

TEST_F(BinanceWsConnection, WsApiSignsCommandsAndRepliesMatchById) {
  api.withhold("order.cancel");
  api.fail_next("openOrders.cancelAll", -2011, "Unknown order sent.");
  auto [tx, rx] = channel<WsApiRequest>();
  BinanceAuth a = auth();
  // pong, order.place, cancelAll (the cancel's reply is withheld)
  auto handle = spawn(rt, api_items(spot_ws_api_url(), a, std::move(rx), 3));
  auto place_params = *JsonValue::parse(
      R"({"symbol":"BTCUSDT","side":"BUY","type":"LIMIT","timeInForce":"GTC","quantity":"0.5",)"
      R"("price":"100.10","newClientOrderId":"lb-1","reduceOnly":null})");
  tx.send(WsApiRequest{"place-1", WsApiMethod::OrderPlace, place_params});
  tx.send(WsApiRequest{"cancel-1", WsApiMethod::OrderCancel,
                       *JsonValue::parse(R"({"symbol":"BTCUSDT","orderId":77})")});
  tx.send(WsApiRequest{"all-1", WsApiMethod::OpenOrdersCancelAll,
                       *JsonValue::parse(R"({"symbol":"BTCUSDT"})")});
  auto items = block_on(rt, handle.join());
  ASSERT_TRUE(items && items->has_value());
  auto& got = **items;
  ASSERT_EQ(got.size(), 3u);

  std::map<std::string, const PrivateResponse*> by_id;
  for (const auto& item : got) {
    ASSERT_TRUE(item);
    by_id[item->id.value_or("")] = &*item;
  }
  ASSERT_TRUE(by_id.count("ping"));
  EXPECT_TRUE(std::holds_alternative<Pong>(*by_id["ping"]->data));
  ASSERT_TRUE(by_id.count("place-1"));
  const auto& order = std::get<records::OrderResponse>(*by_id["place-1"]->data);
  EXPECT_EQ(order.symbol, "BTCUSDT");
  EXPECT_EQ(order.status, records::BinanceOrderStatus::New);
  ASSERT_TRUE(by_id.count("all-1"));
  ASSERT_FALSE(by_id["all-1"]->data);
  EXPECT_EQ(by_id["all-1"]->data.error().to_string(),
            "Binance Error: -2011. Msg: Unknown order sent.");
  EXPECT_FALSE(by_id.count("cancel-1"));

  auto requests = api.requests();
  ASSERT_GE(requests.size(), 4u);
  for (const auto& r : requests) {
    if (r.method == "ping") {
      EXPECT_EQ(r.text, R"({"id":"ping","method":"ping","params":{}})");
    } else {
      EXPECT_TRUE(r.signature_valid) << r.text;
      EXPECT_THAT(r.text, HasSubstr(R"("apiKey":")" + std::string(test::kSimApiKey)));
      EXPECT_THAT(r.text, ::testing::Not(HasSubstr(std::string(test::kSimApiSecret))));
    }
  }
}

TEST_F(BinanceWsConnection, UserDataSubscriptionIsSignedWithKeyAndTimestampOnly) {
  auto [tx, rx] = channel<WsApiRequest>();
  BinanceAuth a = auth();
  api.withhold("ping");
  auto handle = spawn(rt, api_items(spot_ws_api_url(), a, std::move(rx), 1));
  tx.send(user_data_subscribe_request());
  ASSERT_TRUE(api.wait_for_requests(2));
  bool seen = false;
  for (const auto& r : api.requests()) {
    if (r.method != "userDataStream.subscribe.signature") continue;
    seen = true;
    EXPECT_TRUE(r.signature_valid);
    auto parsed = JsonValue::parse(r.text);
    ASSERT_TRUE(parsed);
    const JsonValue* params = parsed->find("params");
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->keys(), (std::vector<std::string>{"apiKey", "signature", "timestamp"}));
  }
  EXPECT_TRUE(seen);
  handle.abort();
}

TEST_F(BinanceWsConnection, CredentialsCheck) {
  sim.script("GET", "/api/v3/openOrders", test::CannedResponse{.body = "[]"});
  sim.script("GET", "/fapi/v2/account",
             test::CannedResponse{.body = R"({"assets":[],"positions":[]})"});
  BinanceAuth a = auth();
  // A silent WebSocket API passes after the wait.
  api.go_silent();
  auto silent =
      block_on(rt, verify_credentials(BinanceMarket::Spot, a, std::chrono::milliseconds(200)));
  ASSERT_TRUE(silent);
  EXPECT_TRUE(*silent) << silent->error().to_string();
  EXPECT_EQ(api.server().accepted_connections(), 1u);
  api.go_silent(false);
  // The pong as first item passes.
  auto answered = block_on(rt, verify_credentials(BinanceMarket::Spot, a));
  ASSERT_TRUE(answered);
  EXPECT_TRUE(*answered);
  EXPECT_EQ(api.server().handshakes().back().target, "/ws-api/v3");
  auto futures = block_on(rt, verify_credentials(BinanceMarket::Futures, a));
  ASSERT_TRUE(futures);
  EXPECT_TRUE(*futures);
  EXPECT_EQ(api.server().handshakes().back().target, "/ws-fapi/v1");
  for (const auto& r : sim.requests()) EXPECT_EQ(sim.check(r), test::SignatureCheck::Valid);
}

TEST_F(BinanceWsConnection, RefusedKeyFailsTheCheckWithoutAWebSocket) {
  sim.script_error("GET", "/fapi/v2/account", 401, -2015, "Invalid API-key, IP, or permissions.");
  BinanceAuth a = auth();
  auto refused = block_on(rt, verify_credentials(BinanceMarket::Futures, a));
  ASSERT_TRUE(refused);
  ASSERT_FALSE(*refused);
  EXPECT_THAT(refused->error().to_string(), HasSubstr("HTTP 401 Unauthorized error"));
  EXPECT_THAT(refused->error().to_string(), HasSubstr("-2015"));
  EXPECT_EQ(api.server().accepted_connections(), 0u);
}

TEST(BinanceEndpointTable, SixAddresses) {
  ScopedBinanceEndpoints scope{BinanceEndpoints{}};
  EXPECT_EQ(spot_stream_url(), "wss://stream.binance.com:9443/ws");
  EXPECT_EQ(futures_public_stream_url(), "wss://fstream.binance.com/public/ws");
  EXPECT_EQ(futures_market_stream_url(), "wss://fstream.binance.com/market/ws");
  EXPECT_EQ(spot_ws_api_url(), "wss://ws-api.binance.com:443/ws-api/v3");
  EXPECT_EQ(futures_ws_api_url(), "wss://ws-fapi.binance.com/ws-fapi/v1");
  EXPECT_EQ(futures_private_stream_url("k"), "wss://fstream.binance.com/private/ws/k");
}

}  // namespace
}  // namespace vantrell::exchanges::binance

namespace vantrell::exchanges::binance {
namespace {

TEST_F(BinanceWsConnection, WrongSecretIsCaughtByTheSimulator) {
  sim.script("GET", "/api/v3/openOrders", test::CannedResponse{.body = "[]"});
  BinanceAuth wrong = auth();
  wrong.api_secret = "not-the-secret";
  ASSERT_TRUE(block_on(rt, fetch_spot_open_orders(wrong)));
  EXPECT_EQ(sim.check(sim.requests().back()), test::SignatureCheck::BadSignature);

  auto [tx, rx] = channel<WsApiRequest>();
  api.withhold("ping");
  auto handle = spawn(rt, api_items(spot_ws_api_url(), wrong, std::move(rx), 1));
  tx.send(WsApiRequest{"place-2", WsApiMethod::OrderPlace,
                       *JsonValue::parse(R"({"symbol":"BTCUSDT","side":"BUY","type":"MARKET"})")});
  auto items = block_on(rt, handle.join());
  ASSERT_TRUE(items && items->has_value());
  ASSERT_EQ((*items)->size(), 1u);
  const auto& refused = (**items)[0];
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->id, "place-2");
  ASSERT_FALSE(refused->data);
  EXPECT_EQ(refused->data.error().to_string(),
            "Binance Error: -1022. Msg: Signature for this request is not valid.");
}

TEST_F(BinanceWsConnection, RttVariantSendsPingFrames) {
  auto [tx, rx] = channel<BinanceStreamCommand>();
  auto slot = std::make_shared<std::atomic<std::uint64_t>>(0);
  auto stream =
      block_on(rt, binance_ws_connect_with_rtt(spot_stream_url(), provider, std::move(rx), slot));
  ASSERT_TRUE(stream && *stream);
  EXPECT_EQ(streams.server().handshakes().at(0).target, "/ws");
  ASSERT_TRUE(test::wait_until([&] {
    for (const auto& r : streams.server().received()) {
      if (r.kind == test::WsReceived::Kind::Ping) return true;
    }
    return false;
  }));
}

}  // namespace
}  // namespace vantrell::exchanges::binance
