#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>

#include "base/async/async.h"
#include "base/async/channel.h"
#include "base/async/runtime.h"
#include "base/serde/serde.h"
#include "exchanges/bybit/rest/endpoints.h"
#include "exchanges/bybit/ws/ws.h"
#include "tests/support/bybit/bybit_sim.h"

namespace vantrell::exchanges::bybit {
namespace {

struct WsFixture {
  template <class T>
  T run(Awaitable<T> task) {
    auto r = block_on(rt, std::move(task));
    if (!r) std::abort();
    return std::move(*r);
  }
  Runtime rt{RuntimeOptions{.worker_threads = 2, .blocking_threads = 2}};
  test::BybitWsSim pub{{.kind = test::BybitWsSim::Kind::Public,
                        .refused_topics = {"orderbook.1000.NOPE"}}};
  test::BybitWsSim priv{{.kind = test::BybitWsSim::Kind::Private}};
  test::BybitWsSim trade{{.kind = test::BybitWsSim::Kind::Trade}};
  ScopedBybitEndpoints scope{BybitEndpoints{.ws_public = pub.url("/v5/public/"),
                                            .ws_private = priv.url("/v5/private"),
                                            .ws_trade = trade.url("/v5/trade")}};
  BybitCredentials creds{std::string(test::kBybitKey), std::string(test::kBybitSecret)};
};

TEST(BybitWs, PublicAddressesKeepTheBasePath) {
  ScopedBybitEndpoints scope(BybitEndpoints{.ws_public = "wss://stream.example/v5/public/"});
  EXPECT_EQ(public_url(true), "wss://stream.example/v5/public/linear");
  EXPECT_EQ(public_url(false), "wss://stream.example/v5/public/spot");
  ScopedBybitEndpoints bad(BybitEndpoints{.ws_public = "not a url"});
  EXPECT_FALSE(public_url(true));
}

TEST(BybitWs, LoginFrameKnownAnswer) {
  // HMAC-SHA256("GET/realtime1662350400000") with the secret "YYYYYYYYYY", computed with
  // openssl dgst.
  auto frame = records::write_request(signed_login({"XXXXXXXXXX", "YYYYYYYYYY"}, 1662350400000));
  EXPECT_EQ(frame,
            R"({"op":"auth","args":["XXXXXXXXXX",1662350400000,"9c4c0629fddfee26ca0da50a7fed51968fce6935d34b02e772d3bd0c34327bd1"]})");
}

TEST(BybitWs, PublicSubscriptionAndFrames) {
  WsFixture f;
  auto result = f.run([&]() -> Awaitable<std::vector<std::string>> {
    auto [tx, rx] = channel<records::WsRequest>();
    auto stream = co_await connect_public(true, nullptr, std::move(rx), nullptr);
    if (!stream) co_return std::vector<std::string>{stream.error().to_string()};
    tx.send(records::new_request(records::RequestOp::Subscribe, {"orderbook.1000.BTCUSDT"}));
    tx.send(records::new_request(records::RequestOp::Subscribe, {"orderbook.1000.NOPE"}));
    std::vector<std::string> seen;
    while (seen.size() < 3) {
      auto item = co_await stream->next();
      if (!item || !*item) break;
      if (auto* op = std::get_if<records::Operation>(&**item)) {
        if (op->op != records::OperationOp::Subscribe) continue;
        seen.push_back(op->accepted() ? "accepted" : "refused");
        if (seen.size() == 2) {
          f.pub.push({test::bybit_depth_json("BTCUSDT", true, 7, {{"1", "2"}}, {})});
        }
      } else if (auto* data = std::get_if<records::PublicDataExt>(&**item)) {
        seen.push_back("book " + std::to_string(std::get<records::OrderBook>(data->data).u));
      }
    }
    co_return seen;
  }());
  EXPECT_EQ(result, (std::vector<std::string>{"accepted", "refused", "book 7"}));
}

TEST(BybitWs, PrivateLoginAcceptedOrRefused) {
  WsFixture f;
  auto login = [&](BybitCredentials creds) -> Awaitable<std::string> {
    auto [tx, rx] = channel<records::WsRequest>();
    auto stream = co_await connect_private(creds, nullptr, nullptr, std::move(rx));
    if (!stream) co_return stream.error().to_string();
    tx.send(login_request());
    auto item = co_await stream->next();
    if (!item || !*item) co_return std::string("ended");
    auto* op = std::get_if<records::Operation>(&**item);
    if (!op) co_return std::string("other");
    co_return op->accepted() ? std::string("ok") : "refused: " + op->ret_msg.value_or("");
  };
  EXPECT_EQ(f.run(login(f.creds)), "ok");
  EXPECT_EQ(f.run(login({f.creds.api_key, "wrong"})), "refused: Signature is invalid");
  EXPECT_EQ(f.priv.logins(), 1u);
  std::vector<std::string> ops;
  for (const auto& r : f.priv.requests()) {
    if (r.op != "ping") ops.push_back(r.op);
  }
  EXPECT_EQ(ops, (std::vector<std::string>{"auth", "auth"}));
}

TEST(BybitWs, TradeCommandsCarryAStampedHeaderAndGetReplies) {
  WsFixture f;
  auto replies = f.run([&]() -> Awaitable<std::vector<std::string>> {
    auto [tx, rx] = channel<records::WsRequest>();
    auto stream = co_await connect_trade(f.creds, nullptr, nullptr, std::move(rx));
    std::vector<std::string> out;
    if (!stream) co_return std::vector<std::string>{stream.error().to_string()};
    tx.send(login_request());
    auto args = *JsonValue::parse(
        R"({"category":"linear","symbol":"BTCUSDT","side":"Buy","orderType":"Limit","qty":"1","price":"100","orderLinkId":"c1"})");
    tx.send(trade_command(records::RequestOp::OrderCreate, "r1", args));
    tx.send(trade_command(records::RequestOp::OrderCancel, "r2",
                          *JsonValue::parse(R"({"category":"linear","symbol":"BTCUSDT","orderId":"999"})")));
    while (out.size() < 3) {
      auto item = co_await stream->next();
      if (!item || !*item) break;
      if (auto* op = std::get_if<records::Operation>(&**item)) {
        if (op->op != records::OperationOp::Auth) continue;
        out.push_back(op->accepted() ? "login" : "login refused");
      } else if (auto* reply = std::get_if<records::TradeResponse>(&**item)) {
        out.push_back(describe_reply(*reply));
      }
    }
    co_return out;
  }());
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(replies[0], "login");
  EXPECT_EQ(replies[1],
            R"(TradeResponse { req_id: Some("r1"), ret_code: 0, ret_msg: "OK", op: OrderCreate, data: Order(OrderData { order_id: "1000" }) })");
  EXPECT_EQ(replies[2],
            R"(TradeResponse { req_id: Some("r2"), ret_code: 110001, ret_msg: "order not exists or too late to cancel", op: OrderCancel, data: Empty })");
  std::optional<JsonValue> create;
  for (const auto& r : f.trade.requests()) {
    if (r.op == "order.create") create = *JsonValue::parse(r.text);
  }
  ASSERT_TRUE(create);
  ASSERT_TRUE(create->find("header"));
  const JsonValue* stamp = create->find("header")->find("X-BAPI-TIMESTAMP");
  ASSERT_TRUE(stamp);
  EXPECT_GT(std::stoll(stamp->as_string()), 1'600'000'000'000LL);
}

}  // namespace
}  // namespace vantrell::exchanges::bybit
