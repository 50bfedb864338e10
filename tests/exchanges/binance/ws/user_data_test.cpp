// The user-data connections against the Binance simulator.
#include <gtest/gtest.h>

#include "base/async/async.h"
#include "exchanges/binance/rest/account.h"
#include "exchanges/binance/rest/endpoints.h"
#include "exchanges/binance/ws/user_data.h"
#include "tests/exchanges/binance/rest/binance_fixture.h"
#include "tests/support/binance/binance_sim.h"
#include "tests/support/wait.h"

namespace vantrell::exchanges::binance {
namespace {

Decimal dec(std::string_view s) {
  return *Decimal::from_str(s);
}

class BinanceUserData : public ::testing::Test, public test_binance::BinanceRestFixture {
 protected:
  BinanceUserData()
      : ws_scope(BinanceEndpoints{.spot_rest = sim.base_url(),
                                  .futures_rest = sim.base_url(),
                                  .futures_stream = streams.base_url(),
                                  .spot_ws_api = api.base_url(),
                                  .futures_ws_api = api.base_url()}) {}
  test::BinanceStreamSim streams;
  test::BinanceWsApiSim api;
  ScopedBinanceEndpoints ws_scope;
};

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

Awaitable<std::vector<BinanceSpotUserDataStream::Item>> spot_items(BinanceAuth auth,
                                                                   std::size_t count) {
  auto stream = co_await open_spot_user_data_stream(auth);
  if (!stream) co_return std::vector<BinanceSpotUserDataStream::Item>{};
  co_return co_await take(*stream, count);
}

TEST_F(BinanceUserData, SpotSubscriptionAndEvents) {
  BinanceAuth a = auth();
  auto handle = spawn(rt, spot_items(a, 6));
  ASSERT_TRUE(api.wait_for_requests(1));
  auto sub = api.requests().at(0);
  EXPECT_EQ(sub.method, "userDataStream.subscribe.signature");
  EXPECT_TRUE(sub.signature_valid);

  const std::string report =
      R"({"event":{"e":"executionReport","s":"BTCUSDT","c":"x","S":"BUY","o":"LIMIT","q":"2.00000000",)"
      R"("p":"100.5","L":"%L","l":"%l","z":"%z","X":"%X","i":18446744073709551615,"n":"-0.05","N":"%N",)"
      R"("T":1700000000000}})";
  auto fill = [&](std::string L, std::string l, std::string z, std::string X, std::string N) {
    std::string s = report;
    for (auto [k, v] : {std::pair{"%L", L}, {"%l", l}, {"%z", z}, {"%X", X}, {"%N", N}}) {
      s.replace(s.find(k), 2, v);
    }
    return s;
  };
  api.server().broadcast({
      test::WsAction::text(R"({"event":{"e":"someOtherKind","E":1}})"),
      test::WsAction::text(fill("0.00000000", "0", "0.00000000", "NEW", "USDT")),
      test::WsAction::text(fill("100.4", "0.5", "0.5", "PARTIALLY_FILLED", "USDT")),
      test::WsAction::text(fill("100.4", "0.5", "1", "PARTIALLY_FILLED", "BNB")),
      test::WsAction::text(
          R"({"event":{"e":"outboundAccountPosition","B":[{"a":"USDT","f":"0.00000000","l":"1.50000000"}]}})"),
      test::WsAction::text("pong"),
      test::WsAction::text(R"({"id":"x","status":400,"error":{"code":-1,"msg":"abc"}})"),
      test::WsAction::text("ping"),
  });
  auto items = block_on(rt, handle.join());
  ASSERT_TRUE(items && items->has_value());
  auto& got = **items;
  ASSERT_EQ(got.size(), 6u);

  // The events arrive as their records; the adapter reads them into the account.
  const auto& fresh = std::get<records::OrderUpdate>(*got[0]);
  EXPECT_EQ(fresh.price, dec("100.5"));
  EXPECT_EQ(fresh.order_id, 18446744073709551615u);
  EXPECT_EQ(fresh.status, records::BinanceOrderStatus::New);

  const auto& partial = std::get<records::OrderUpdate>(*got[1]);
  EXPECT_EQ(partial.last_price, dec("100.4"));
  EXPECT_EQ(partial.last_qty, dec("0.5"));
  EXPECT_EQ(partial.status, records::BinanceOrderStatus::PartiallyFilled);
  EXPECT_EQ(partial.commission, dec("-0.05"));
  EXPECT_EQ(partial.commission_asset, "USDT");
  EXPECT_EQ(std::get<records::OrderUpdate>(*got[2]).commission_asset, "BNB");

  const auto& balances = std::get<records::AccountUpdate>(*got[3]).balances;
  EXPECT_EQ(balances.at(0).asset, "USDT");
  EXPECT_EQ(balances.at(0).locked, dec("1.5"));

  ASSERT_FALSE(got[4]);
  EXPECT_EQ(got[4].error().to_string(), "Binance Error: -1. Msg: abc");
  ASSERT_FALSE(got[5]);  // "ping" is no message
  EXPECT_NE(got[5].error().to_string().find("ping"), std::string::npos);
}

TEST_F(BinanceUserData, SpotListStatusLegs) {
  records::UserDataWrapper event =
      records::OcoListStatus{"BTCUSDT",
                             7,
                             "OCO",
                             "EXEC_STARTED",
                             "EXECUTING",
                             "list-1",
                             {{"BTCUSDT", 1, "tp-1"}, {"BTCUSDT", 2, "sl-1"}}};
  auto item = spot_user_data_item(event);
  ASSERT_TRUE(item);
  EXPECT_EQ(std::get<records::OcoListStatus>(*item), std::get<records::OcoListStatus>(event));
  EXPECT_FALSE(spot_user_data_item(records::UnknownEvent{}));
}

Awaitable<std::vector<BinanceFuturesUserDataStream::Item>> futures_items(BinanceAuth auth,
                                                                         std::size_t count) {
  auto stream = co_await open_futures_user_data_stream(auth, std::chrono::milliseconds(100));
  if (!stream) co_return std::vector<BinanceFuturesUserDataStream::Item>{};
  co_return co_await take(*stream, count);
}

TEST_F(BinanceUserData, FuturesListenKeyStreamAndKeepAlive) {
  sim.script_listen_key("abc");
  api.fail_next("userDataStream.ping", -1125, "abc");
  BinanceAuth a = auth();
  auto handle = spawn(rt, futures_items(a, 4));
  ASSERT_TRUE(test::wait_until([&] { return streams.server().open_connections() == 1; }));
  EXPECT_EQ(streams.server().handshakes().at(0).target, "/private/ws/abc");
  ASSERT_TRUE(api.wait_for_requests(2));  // the keep-alive at once and after one interval
  streams.push(
      {R"({"e":"listenKeyExpired","E":1,"listenKey":"abc"})", R"({"result":null,"id":"1"})",
       R"({"e":"ACCOUNT_UPDATE","E":1,"a":{"B":[],"P":[]}})",
       R"({"e":"ORDER_TRADE_UPDATE","E":1,"o":{"s":"BTCUSDT","c":"x","S":"SELL","o":"MARKET",)"
       R"("q":"1","p":"0","L":"100","l":"1","z":"1","X":"FILLED","i":5,"T":1700000000000,"rp":"2.5"}})"});
  auto items = block_on(rt, handle.join());
  ASSERT_TRUE(items && items->has_value());
  auto& got = **items;
  ASSERT_EQ(got.size(), 4u);
  std::size_t events = 0;
  std::vector<std::string> errors;
  for (const auto& item : got) {
    if (!item) {
      errors.push_back(item.error().to_string());
      continue;
    }
    ++events;
    if (events == 1) {
      EXPECT_TRUE(std::holds_alternative<records::futures::AccountUpdateEvent>(*item));
    }
    if (events == 2) {
      EXPECT_EQ(std::get<records::futures::OrderTradeEvent>(*item).o.realized_pnl, dec("2.5"));
    }
  }
  EXPECT_EQ(events, 2u);
  // The refused keep-alive and the expired key (the connection stays open but gets nothing
  // more) both reach the owner as errors.
  std::sort(errors.begin(), errors.end());
  EXPECT_EQ(errors, (std::vector<std::string>{"Binance Error: -1125. Msg: abc",
                                              "Binance Error: Listen key expired"}));

  // The keep-alive: "userDataStream.ping" at once, then every interval, unsigned.
  auto pings = api.requests();
  EXPECT_EQ(pings[0].method, "userDataStream.ping");
  EXPECT_NE(pings[0].id, pings[1].id);
  for (const auto& ping : pings) {  // a version-4 UUID, lower-case and hyphenated
    ASSERT_EQ(ping.id.size(), 36u);
    EXPECT_EQ(ping.id[8], '-');
    EXPECT_EQ(ping.id[13], '-');
    EXPECT_EQ(ping.id[14], '4');
    EXPECT_EQ(ping.id[18], '-');
    EXPECT_EQ(ping.id[23], '-');
    EXPECT_EQ(ping.id.find_first_not_of("0123456789abcdef-"), std::string::npos);
  }
  EXPECT_EQ(pings[1].text, R"({"id":")" + pings[1].id +
                               R"(","method":"userDataStream.ping","params":{"apiKey":")" +
                               std::string(test::kSimApiKey) + R"("}})");
  auto key_request = sim.requests().at(0);
  EXPECT_EQ(key_request.method, "POST");
  EXPECT_EQ(key_request.header("X-MBX-APIKEY"), std::string(test::kSimApiKey));
}

TEST_F(BinanceUserData, FuturesOpenFailsWithARefusedListenKey) {
  sim.script_error("POST", "/fapi/v1/listenKey", 401, -2015,
                   "Invalid API-key, IP, or permissions.");
  BinanceAuth a = auth();
  auto stream = block_on(rt, open_futures_user_data_stream(a));
  ASSERT_TRUE(stream);
  ASSERT_FALSE(*stream);
  EXPECT_NE(stream->error().to_string().find("HTTP 401"), std::string::npos);
  EXPECT_EQ(streams.server().accepted_connections(), 0u);
  EXPECT_EQ(api.server().accepted_connections(), 0u);
}

}  // namespace
}  // namespace vantrell::exchanges::binance
