#include <gtest/gtest.h>

#include "base/serde/serde.h"
#include "exchanges/binance/ws/commands.h"
#include "exchanges/binance/ws/ws.h"

namespace vantrell::exchanges::binance {
namespace {

JsonValue json(std::string_view text) {
  return *JsonValue::parse(text);
}

constexpr std::string_view kDocKey =
    "vmPUZE6mv9SD5VNHk4HlWFsOr6aKE2zvsw0MuIgwCIPy6utIco14y7Ju91duEh8A";
constexpr std::string_view kDocSecret =
    "NhqPtmdSJYdKjVHjA7PZj4Mge3R5YNiP1e3UZjInClVN65XAbvqqM6A7H5fATj0j";

// Binance's documented WebSocket API signing example.
TEST(BinanceWsApiSigning, DocumentedKnownAnswer) {
  auto params = json(R"({"symbol":"BTCUSDT","side":"SELL","type":"LIMIT","timeInForce":"GTC",)"
                     R"("quantity":"0.01000000","price":"52000.00","newOrderRespType":"ACK",)"
                     R"("recvWindow":100})");
  EXPECT_EQ(ws_api_signing_text(params, kDocKey, 1645423376532),
            "apiKey=vmPUZE6mv9SD5VNHk4HlWFsOr6aKE2zvsw0MuIgwCIPy6utIco14y7Ju91duEh8A"
            "&newOrderRespType=ACK&price=52000.00&quantity=0.01000000&recvWindow=100&side=SELL"
            "&symbol=BTCUSDT&timeInForce=GTC&timestamp=1645423376532&type=LIMIT");
  auto s = sign_ws_api_params(params, kDocKey, kDocSecret, 1645423376532);
  EXPECT_EQ(s.signature, "cc15477742bd704c29492d96c7ead9414dfd8e0ec4a00f947bb5bb454ddbd08a");

  WsApiRequest request{"4885f793-e5ad-4c3b-8f6c-55d891472b71", WsApiMethod::OrderPlace, params};
  auto signed_request = sign_ws_api_request(request, kDocKey, kDocSecret, 1645423376532);
  EXPECT_EQ(write_ws_api_request(signed_request),
            R"({"id":"4885f793-e5ad-4c3b-8f6c-55d891472b71","method":"order.place","params":{)"
            R"("apiKey":"vmPUZE6mv9SD5VNHk4HlWFsOr6aKE2zvsw0MuIgwCIPy6utIco14y7Ju91duEh8A",)"
            R"("newOrderRespType":"ACK","price":"52000.00","quantity":"0.01000000",)"
            R"("recvWindow":100,"side":"SELL",)"
            R"("signature":"cc15477742bd704c29492d96c7ead9414dfd8e0ec4a00f947bb5bb454ddbd08a",)"
            R"("symbol":"BTCUSDT","timeInForce":"GTC","timestamp":1645423376532,"type":"LIMIT"}})");
}

TEST(BinanceWsApiSigning, SignedTextRules) {
  struct Case {
    const char* params;
    const char* text;
  };
  const Case cases[] = {
      {R"({"a":true,"b":1.5,"c":[1]})", "a=true&apiKey=K&b=1.5&c=&timestamp=7"},
      {R"({"Z":"z","a":"x"})", "Z=z&a=x&apiKey=K&timestamp=7"},
      {R"({"n":null,"s":"v w"})", "apiKey=K&s=v w&timestamp=7"},
      {R"({"apiKey":"old","timestamp":1})", "apiKey=K&timestamp=7"},
      {"null", "apiKey=K&timestamp=7"},
      {"{}", "apiKey=K&timestamp=7"},
      {R"({"orderId":-12,"signature":"old"})", "apiKey=K&orderId=-12&timestamp=7"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ws_api_signing_text(json(c.params), "K", 7), c.text) << c.params;
  }

  auto with_null = sign_ws_api_request(
      {"1", WsApiMethod::OrderCancel, json(R"({"n":null,"apiKey":"old"})")}, "K", "S", 7);
  EXPECT_EQ(to_json(with_null.params).substr(0, 27), R"({"apiKey":"K","n":null,"sig)");
  auto from_null =
      sign_ws_api_request({"1", WsApiMethod::OrderCancel, JsonValue::null()}, "K", "S", 7);
  EXPECT_EQ(from_null.params.keys(),
            (std::vector<std::string>{"apiKey", "signature", "timestamp"}));
}

TEST(BinanceWsCommands, WireForms) {
  EXPECT_EQ(write_ws_api_request(ws_api_ping_request()),
            R"({"id":"ping","method":"ping","params":{}})");
  auto ping = user_data_stream_ping_request("key1");
  EXPECT_EQ(ping.id.size(), 36u);
  EXPECT_EQ(
      write_ws_api_request(ping),
      R"({"id":")" + ping.id + R"(","method":"userDataStream.ping","params":{"apiKey":"key1"}})");
  EXPECT_NE(user_data_stream_ping_request("key1").id, ping.id);

  EXPECT_EQ(write_stream_command({StreamMethod::Subscribe, {"btcusdt@depth@100ms"}, std::nullopt}),
            R"({"method":"SUBSCRIBE","params":["btcusdt@depth@100ms"],"id":null})");
  EXPECT_EQ(write_stream_command({StreamMethod::Unsubscribe, {"a\"b", "c"}, 7}),
            R"({"method":"UNSUBSCRIBE","params":["a\"b","c"],"id":7})");

  auto sub = sign_ws_api_request(user_data_subscribe_request(), "K", "S", 7);
  EXPECT_EQ(ws_api_method_name(sub.method), "userDataStream.subscribe.signature");
  EXPECT_EQ(sub.params.keys(), (std::vector<std::string>{"apiKey", "signature", "timestamp"}));
  EXPECT_EQ(sub.id.size(), 36u);
}

TEST(BinanceWsCommands, QueueCancelAll) {
  auto [tx, rx] = channel<WsApiRequest>();
  ASSERT_TRUE(queue_cancel_all(tx, "BTCUSDT"));
  ASSERT_TRUE(queue_cancel_all(tx, "BTCUSDT"));
  auto first = rx.try_recv();
  auto second = rx.try_recv();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(ws_api_method_name(first->method), "openOrders.cancelAll");
  EXPECT_EQ(to_json(first->params), R"({"symbol":"BTCUSDT"})");
  EXPECT_NE(first->id, second->id);
  { auto gone = std::move(rx); }
  auto closed = queue_cancel_all(tx, "ETHUSDT");
  ASSERT_FALSE(closed);
  EXPECT_EQ(to_json(closed.error().value.params), R"({"symbol":"ETHUSDT"})");
}

std::optional<PrivateResponse> reply(std::string_view text) {
  auto parsed = from_json<records::WsResponse>(text);
  if (!parsed) return std::nullopt;
  auto handled = map_ws_api_reply(std::move(*parsed));
  if (auto* r = std::get_if<PrivateResponse>(&handled)) return std::move(*r);
  return std::nullopt;
}

TEST(BinanceWsApiReplies, MappedByShapeAndId) {
  auto pong = reply(R"({"id":"ping","status":200,"result":{}})");
  ASSERT_TRUE(pong);
  EXPECT_TRUE(std::holds_alternative<Pong>(*pong->data));
  // Another result answers its request; without an id there is nobody to tell.
  auto ack = reply(R"({"id":"other","status":200,"result":[]})");
  ASSERT_TRUE(ack);
  EXPECT_TRUE(std::holds_alternative<Acknowledged>(*ack->data));
  EXPECT_FALSE(reply(R"({"status":200,"result":{}})"));

  auto order =
      reply(R"({"id":"ping","result":{"symbol":"BTCUSDT","orderId":12,"status":"NEW","x":1}})");
  ASSERT_TRUE(order);
  EXPECT_EQ(std::get<records::OrderResponse>(*order->data).order_id, 12u);
  // An order result that does not read as one is no order answer.
  for (const char* text : {R"({"id":"a","result":{"symbol":"BTCUSDT","orderId":12}})",
                           R"({"id":"a","result":["BTCUSDT",12,"NEW"]})"}) {
    auto other = reply(text);
    ASSERT_TRUE(other) << text;
    EXPECT_TRUE(std::holds_alternative<Acknowledged>(*other->data)) << text;
  }

  auto error = reply(R"({"id":null,"status":400,"error":{"code":-1013,"msg":"bad"}})");
  ASSERT_TRUE(error);
  EXPECT_FALSE(error->id);
  ASSERT_FALSE(error->data);
  EXPECT_EQ(error->data.error().to_string(), "Binance Error: -1013. Msg: bad");
}

}  // namespace
}  // namespace vantrell::exchanges::binance
