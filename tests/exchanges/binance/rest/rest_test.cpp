#include <gtest/gtest.h>

#include "base/serde/codecs/json_value.h"
#include "base/time/clock.h"
#include "base/time/time.h"
#include "exchanges/binance/records/ws_api.h"
#include "exchanges/binance/rest/account.h"
#include "exchanges/binance/rest/market.h"
#include "exchanges/binance/rest/orders.h"
#include "exchanges/binance/rest/signing.h"
#include "tests/exchanges/binance/rest/binance_fixture.h"

namespace vantrell::exchanges::binance {
namespace {

using test::SignatureCheck;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Binance's documented HMAC examples (spot and USD-M futures REST).
TEST(BinanceSigning, DocumentedKnownAnswers) {
  EXPECT_EQ(exchange_core::hmac_sha256_hex("NhqPtmdSJYdKjVHjA7PZj4Mge3R5YNiP1e3UZjInClVN65XAbvqqM6A7H5fATj0j",
                            "symbol=LTCBTC&side=BUY&type=LIMIT&timeInForce=GTC&quantity=1&price=0.1"
                            "&recvWindow=5000&timestamp=1499827319559"),
            "c8db56825ae71d6d79447849e617115f4a920fa2acdcab2b053c4b2838bd6b71");
  EXPECT_EQ(exchange_core::hmac_sha256_hex("2b5eb11e18796d12d88f13dc27dbbd02c2cc51ff7059765ed9821957d82bb4d9",
                            "symbol=BTCUSDT&side=BUY&type=LIMIT&quantity=1&price=9000"
                            "&timeInForce=GTC&recvWindow=5000&timestamp=1591702613943"),
            "3c661234138461fcc7a7d8746c6558c9842d4e10870d2ecbedf7777cad694af9");

  // The same request built through the query writer: pairs in order, timestamp, signature.
  auto url = build_url("https://api.example.test", "/api/v3/order",
                       {{"symbol", "LTCBTC"},
                        {"side", "BUY"},
                        {"type", "LIMIT"},
                        {"timeInForce", "GTC"},
                        {"quantity", "1"},
                        {"price", "0.1"},
                        {"recvWindow", "5000"}});
  ASSERT_TRUE(url);
  url->set_query(exchange_core::signed_query(
      url->query().value_or(""), "NhqPtmdSJYdKjVHjA7PZj4Mge3R5YNiP1e3UZjInClVN65XAbvqqM6A7H5fATj0j",
      1499827319559));
  EXPECT_EQ(url->to_string(),
            "https://api.example.test/api/v3/order?symbol=LTCBTC&side=BUY&type=LIMIT"
            "&timeInForce=GTC&quantity=1&price=0.1&recvWindow=5000&timestamp=1499827319559"
            "&signature=c8db56825ae71d6d79447849e617115f4a920fa2acdcab2b053c4b2838bd6b71");
}

// Outside text in a query is percent-encoded as RFC 3986 does, which is what Binance's own
// examples sign (the blank as %20, "~" kept, "*" encoded).
TEST(BinanceSigning, PercentEncodingAndUrls) {
  const std::pair<const char*, const char*> cases[] = {
      {"BTCUSDT", "BTCUSDT"},
      {"a b", "a%20b"},
      {"-._~", "-._~"},
      {"*", "%2A"},
      {"BTC/USDT", "BTC%2FUSDT"},
      {"a&b=c", "a%26b%3Dc"},
      {"+", "%2B"},
      {"\xd0\x96", "%D0%96"},
      {"", ""},
  };
  for (auto [in, out] : cases) {
    auto url = build_url("https://h.test", "/api/v3/depth", {{"symbol", in}});
    ASSERT_TRUE(url);
    EXPECT_EQ(url->query(), std::string("symbol=") + out) << in;
  }

  auto url = build_url("https://h.test:8443/ignored?x=1", "/api/v3/depth", {{"symbol", "A B"}});
  ASSERT_TRUE(url);
  EXPECT_EQ(url->to_string(), "https://h.test:8443/api/v3/depth?symbol=A%20B");
  auto bad = build_url("not a url", "/api/v3/time", {});
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().to_string(), "relative URL without a base");
}

// Binance's names for the one order form: the regular names, the algo service's names, and an
// order that closes the whole position (Binance refuses quantity and reduceOnly beside it).
TEST(BinanceOrderForm, PairsInOrderForEachForm) {
  using P = QueryParams;
  OrderForm limit;
  limit.symbol = "BTCUSDT";
  limit.type = "LIMIT";
  limit.quantity = Decimal::from_str("1").value();
  limit.price = Decimal::from_str("2.50").value();
  limit.time_in_force = "GTC";
  EXPECT_EQ(order_form_params(limit), (P{{"symbol", "BTCUSDT"},
                                         {"side", "BUY"},
                                         {"type", "LIMIT"},
                                         {"quantity", "1"},
                                         {"price", "2.50"},
                                         {"timeInForce", "GTC"}}));
  limit.reduce_only = false;
  limit.position_side = exchange_core::FormPositionSide::Short;
  const auto pairs = order_form_params(limit);
  EXPECT_EQ(pairs[pairs.size() - 3], (P::value_type{"reduceOnly", "false"}));
  EXPECT_EQ(pairs.back(), (P::value_type{"positionSide", "SHORT"}));

  OrderForm stop;
  stop.symbol = "BTCUSDT";
  stop.side = exchange_core::FormSide::Sell;
  stop.type = "STOP_MARKET";
  stop.quantity = Decimal::from_str("0.010").value();
  stop.trigger_price = Decimal::from_str("90").value();
  stop.activation_price = Decimal::from_str("95").value();
  stop.reduce_only = true;
  stop.client_order_id = "sl-1";
  EXPECT_EQ(order_form_params(stop), (P{{"symbol", "BTCUSDT"},
                                        {"side", "SELL"},
                                        {"type", "STOP_MARKET"},
                                        {"quantity", "0.010"},
                                        {"stopPrice", "90"},
                                        {"activationPrice", "95"},
                                        {"reduceOnly", "true"},
                                        {"newClientOrderId", "sl-1"}}));
  stop.activation_price.reset();
  stop.close_position = true;
  EXPECT_EQ(algo_order_form_params(stop), (P{{"algoType", "CONDITIONAL"},
                                             {"symbol", "BTCUSDT"},
                                             {"side", "SELL"},
                                             {"type", "STOP_MARKET"},
                                             {"triggerPrice", "90"},
                                             {"closePosition", "true"},
                                             {"clientAlgoId", "sl-1"}}));
}

TEST(BinanceErrorText, ConnectorTexts) {
  records::ServerResponse reply{-2011, "Unknown order sent."};
  BinanceError error(::vantrell::exchanges::binance::binance_error::Binance{records::server_error_text(reply)});
  EXPECT_EQ(error.to_string(), "Binance Error: -2011. Msg: Unknown order sent.");
  EXPECT_EQ(BinanceError(exchange_core::cases::UserDataStreamExpired{}).to_string(),
            "User data stream expired");
  EXPECT_EQ(BinanceError(exchange_core::cases::EmptyResponse{}).to_string(), "Empty response");
}

class BinanceRest : public ::testing::Test, public test_binance::BinanceRestFixture {};

TEST_F(BinanceRest, SignedRequestWithoutParametersSendsTimestampThenSignature) {
  sim.script("GET", "/api/v3/openOrders",
             test::CannedResponse{.body = R"([{"symbol":"BTCUSDT","orderId":7,"price":"1",)"
                                          R"("origQty":"2","executedQty":"0","status":"NEW",)"
                                          R"("side":"SELL","time":1}])"});
  BinanceAuth a = auth();
  auto orders = run(fetch_spot_open_orders(a));
  ASSERT_TRUE(orders) << orders.error().to_string();
  ASSERT_EQ(orders->size(), 1u);
  EXPECT_EQ((*orders)[0].orderId, 7u);

  auto requests = sim.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_THAT(test::query_keys(requests[0].query), ElementsAre("timestamp", "signature"));
  EXPECT_EQ(test::query_value(requests[0].query, "signature")->size(), 64u);
  EXPECT_EQ(sim.check(requests[0]), SignatureCheck::Valid);
  EXPECT_TRUE(requests[0].body.empty());
  EXPECT_FALSE(requests[0].header("Content-Type").has_value());
}

TEST_F(BinanceRest, CancelKeepsParameterOrderAndSignsTheEncodedForm) {
  sim.script("DELETE", "/api/v3/order",
             test::CannedResponse{.body = R"({"symbol":"BTC USDT","orderId":123,"price":"1",)"
                                          R"("origQty":"2","executedQty":"0",)"
                                          R"("status":"CANCELED","side":"BUY","time":1})"});
  BinanceAuth a = auth();
  auto order = run(cancel_spot_order(a, "BTC USDT", 123));
  ASSERT_TRUE(order) << order.error().to_string();
  EXPECT_EQ(order->status, records::BinanceOrderStatus::Canceled);

  auto r = sim.requests().at(0);
  EXPECT_EQ(r.method, "DELETE");
  EXPECT_THAT(test::query_keys(r.query),
              ElementsAre("symbol", "orderId", "timestamp", "signature"));
  EXPECT_EQ(test::query_value(r.query, "symbol"), "BTC%20USDT");
  EXPECT_EQ(test::query_value(r.query, "orderId"), "123");
  EXPECT_EQ(sim.check(r), SignatureCheck::Valid);
  EXPECT_EQ(r.header("X-MBX-APIKEY"), std::string(test::kSimApiKey));
}

TEST_F(BinanceRest, MeasuredOffsetStampsSignedRequests) {
  ManualClock clock(*DateTime::from_timestamp_millis(1'700'000'000'000), {});
  ScopedManualClock scoped(clock);
  sim.script_server_time(1'700'000'002'000);  // the server runs 2 s ahead
  sim.script("GET", "/fapi/v2/account",
             test::CannedResponse{.body = R"({"assets":[{"asset":"USDT","walletBalance":"10.50",)"
                                          R"("availableBalance":"9"}],"positions":[]})"});

  auto started = run(start_auth(
      BinanceMarket::Futures, std::string(test::kSimApiKey), std::string(test::kSimApiSecret),
      cache, exchange_core::TimeSyncSettings{.attempts = 5, .period = std::nullopt}));
  ASSERT_TRUE(started) << started.error().to_string();
  EXPECT_EQ(started->time_sync->offset(), TimeDelta::milliseconds(2000));
  auto time_requests = sim.requests();
  ASSERT_EQ(time_requests.size(), 5u);
  EXPECT_EQ(time_requests[0].path, "/fapi/v1/time");
  EXPECT_FALSE(time_requests[0].header("X-MBX-APIKEY").has_value());

  auto account = run(fetch_futures_account(*started));
  ASSERT_TRUE(account) << account.error().to_string();
  EXPECT_EQ(account->assets.at(0).walletBalance, *Decimal::from_str("10.5"));
  auto r = sim.requests().back();
  EXPECT_EQ(test::query_value(r.query, "timestamp"), "1700000002000");
  EXPECT_EQ(sim.check(r), SignatureCheck::Valid);
}

TEST_F(BinanceRest, FailedTimeSyncFailsTheSignIn) {
  sim.script("GET", "/api/v3/time", test::CannedResponse{.status = 503, .body = "down"});
  auto started =
      run(start_auth(BinanceMarket::Spot, "k", "s", cache,
                     exchange_core::TimeSyncSettings{.attempts = 2, .period = std::nullopt}));
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error().to_string(), "No successful time measurements obtained");
}

TEST_F(BinanceRest, ReplyFailuresCarryTheShortenedBody) {
  sim.script_error("DELETE", "/api/v3/order", 400, -2011, "Unknown order sent.");
  BinanceAuth a = auth();
  auto refused = run(cancel_spot_order(a, "BTCUSDT", 1));
  ASSERT_FALSE(refused);
  EXPECT_THAT(refused.error().to_string(), HasSubstr("HTTP 400 Bad Request error. Response: "));
  EXPECT_THAT(refused.error().to_string(), HasSubstr("-2011"));

  sim.script("GET", "/api/v3/openOrders", test::CannedResponse{.body = R"({"unexpected":true})"});
  auto unreadable = run(fetch_spot_open_orders(a));
  ASSERT_FALSE(unreadable);
  EXPECT_THAT(unreadable.error().to_string(),
              HasSubstr("Failed to parse JSON response. Response: "));

  // A non-2xx reply that reads as the record is a success.
  sim.script("GET", "/api/v3/ticker/price",
             test::CannedResponse{.status = 418, .body = R"({"price":"5"})"});
  auto price = run(get_ticker_price(BinanceMarket::Spot, cache, "BTCUSDT"));
  ASSERT_TRUE(price);

  // A long body is shortened for the error text.
  sim.script("GET", "/api/v3/depth",
             test::CannedResponse{.status = 500, .body = std::string(1500, 'x')});
  auto big = run(get_depth(BinanceMarket::Spot, cache, "BTCUSDT", 5));
  ASSERT_FALSE(big);
  EXPECT_THAT(big.error().to_string(), HasSubstr("... (1500 bytes total)"));
  EXPECT_LT(big.error().to_string().size(), 1100u);
}

TEST_F(BinanceRest, KeyWithALineBreakIsRefusedBeforeSending) {
  BinanceAuth a = auth("key\nX-Injected: 1");
  auto r = run(fetch_spot_open_orders(a));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().to_string(), "failed to parse header value");
  EXPECT_TRUE(sim.requests().empty());
}

struct QueryCase {
  const char* name;
  std::function<Awaitable<bool>(std::shared_ptr<exchange_core::ProxyClientCache>)> call;
  const char* path;
  const char* query;
};

template <class T>
Awaitable<bool> done(BinanceResult<T> call) {
  auto r = co_await std::move(call);
  co_return r.has_value();
}

TEST_F(BinanceRest, MarketDataQueries) {
  sim.script("GET", "/api/v3/klines", test::CannedResponse{.body = "[]"});
  sim.script("GET", "/fapi/v1/klines", test::CannedResponse{.body = "[]"});
  sim.script("GET", "/api/v3/depth",
             test::CannedResponse{.body = test::depth_snapshot_json(1, {}, {})});
  sim.script("GET", "/fapi/v1/depth",
             test::CannedResponse{.body = test::depth_snapshot_json(1, {}, {})});
  sim.script("GET", "/api/v3/aggTrades", test::CannedResponse{.body = "[]"});
  sim.script("GET", "/fapi/v1/ticker/24hr", test::CannedResponse{.body = "[]"});
  sim.script("GET", "/fapi/v2/ticker/price",
             test::CannedResponse{.body = R"({"symbol":"X","price":"1","time":1})"});
  using C = std::shared_ptr<exchange_core::ProxyClientCache>;
  const KlineInterval m15{15, IntervalUnit::Minute};
  const QueryCase cases[] = {
      {"spot klines",
       [&](C c) { return done(get_klines(BinanceMarket::Spot, c, "BTCUSDT", m15, {}, {}, {})); },
       "/api/v3/klines", "symbol=BTCUSDT&interval=15m&limit=1000"},
      {"futures klines with end",
       [&](C c) {
         return done(get_klines(BinanceMarket::Futures, c, "BTCUSDT", {1, IntervalUnit::Month}, {},
                                {}, 1700000000000));
       },
       "/fapi/v1/klines", "symbol=BTCUSDT&interval=1M&limit=1500&endTime=1700000000000"},
      {"klines with start",
       [&](C c) {
         return done(
             get_klines(BinanceMarket::Spot, c, "ETHUSDT", {4, IntervalUnit::Hour}, 10, -5, {}));
       },
       "/api/v3/klines", "symbol=ETHUSDT&interval=4h&limit=10&startTime=-5"},
      {"spot snapshot", [&](C c) { return done(spot_depth_snapshot(c, "BTCUSDT")); },
       "/api/v3/depth", "symbol=BTCUSDT&limit=5000"},
      {"futures snapshot", [&](C c) { return done(futures_depth_snapshot(c, "BTCUSDT")); },
       "/fapi/v1/depth", "symbol=BTCUSDT&limit=1000"},
      {"depth", [&](C c) { return done(get_depth(BinanceMarket::Futures, c, "BTCUSDT", 500)); },
       "/fapi/v1/depth", "symbol=BTCUSDT&limit=500"},
      {"agg trades capped",
       [&](C c) { return done(get_agg_trades(BinanceMarket::Spot, c, "BTCUSDT", 5000)); },
       "/api/v3/aggTrades", "symbol=BTCUSDT&limit=1000"},
      {"agg trades zero",
       [&](C c) { return done(get_agg_trades(BinanceMarket::Spot, c, "BTCUSDT", 0)); },
       "/api/v3/aggTrades", "symbol=BTCUSDT&limit=0"},
      {"tickers", [&](C c) { return done(get_ticker_24h(BinanceMarket::Futures, c)); },
       "/fapi/v1/ticker/24hr", ""},
      {"price", [&](C c) { return done(get_ticker_price(BinanceMarket::Futures, c, "BTC/USDT")); },
       "/fapi/v2/ticker/price", "symbol=BTC%2FUSDT"},
  };
  std::size_t seen = 0;
  for (const auto& c : cases) {
    EXPECT_TRUE(run(c.call(cache))) << c.name;
    auto requests = sim.requests();
    ASSERT_EQ(requests.size(), ++seen) << c.name;
    EXPECT_EQ(requests.back().path, c.path) << c.name;
    EXPECT_EQ(requests.back().query, c.query) << c.name;
    EXPECT_FALSE(requests.back().header("X-MBX-APIKEY").has_value()) << c.name;
  }
  EXPECT_EQ(interval_text({1, IntervalUnit::Year}), "1unknown");
  EXPECT_EQ(interval_text({30, IntervalUnit::Second}), "30s");
}

TEST_F(BinanceRest, ListenKeyLifecycle) {
  sim.script_listen_key("listen-abc");
  BinanceAuth a = auth();
  auto key = run(create_futures_listen_key(a));
  ASSERT_TRUE(key) << key.error().to_string();
  EXPECT_EQ(key->listenKey, "listen-abc");
  EXPECT_TRUE(run(keep_alive_futures_listen_key(a)));
  EXPECT_TRUE(run(close_futures_listen_key(a)));
  auto requests = sim.requests();
  ASSERT_EQ(requests.size(), 3u);
  const char* methods[] = {"POST", "PUT", "DELETE"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(requests[i].method, methods[i]);
    EXPECT_EQ(requests[i].path, "/fapi/v1/listenKey");
    EXPECT_EQ(requests[i].header("X-MBX-APIKEY"), std::string(test::kSimApiKey));
    EXPECT_EQ(sim.check(requests[i]), SignatureCheck::Unsigned);
  }
  EXPECT_EQ(futures_private_stream_url("listen-abc"),
            binance_endpoints().futures_stream + "/private/ws/listen-abc");
}

TEST_F(BinanceRest, RefusedListenKey) {
  sim.script_error("POST", "/fapi/v1/listenKey", 401, -2015,
                   "Invalid API-key, IP, or permissions.");
  BinanceAuth a = auth();
  auto refused = run(create_futures_listen_key(a));
  ASSERT_FALSE(refused);
  EXPECT_THAT(refused.error().to_string(), HasSubstr("HTTP 401 Unauthorized error"));

  test::BinanceRestSim ok_status;
  ScopedBinanceEndpoints scope(BinanceEndpoints{.futures_rest = ok_status.base_url()});
  ok_status.script("POST", "/fapi/v1/listenKey",
                   test::CannedResponse{.body = R"({"code":-2015,"msg":"no"})"});
  auto unreadable = run(create_futures_listen_key(a));
  ASSERT_FALSE(unreadable);
  const auto* http = unreadable.error().get_if<exchange_core::cases::HttpClient>();
  ASSERT_NE(http, nullptr);
  const auto* parse = http->error.get_if<exchange_core::HttpClientError::ParseError>();
  ASSERT_NE(parse, nullptr);
  EXPECT_THAT(parse->error, HasSubstr("missing field `listenKey`"));
}

}  // namespace
}  // namespace vantrell::exchanges::binance

namespace vantrell::exchanges::binance {
namespace {

TEST_F(BinanceRest, FuturesOpenOrdersAndFills) {
  sim.script("GET", "/fapi/v1/openOrders", test::CannedResponse{.body = "[]"});
  sim.script("GET", "/fapi/v1/userTrades",
             test::CannedResponse{
                 .body = R"([{"orderId":18446744073709551615,"symbol":"BTCUSDT",)"
                         R"("price":"100","qty":"0.5","quoteQty":"50",)"
                         R"("realizedPnl":"-1.5","commission":"-0.0120",)"
                         R"("commissionAsset":"USDT","side":"SELL","time":1700000000000,)"
                         R"("buyer":false},{"orderId":2,"symbol":"BTCUSDT","price":1,)"
                         R"("qty":1,"quoteQty":1,"realizedPnl":0,"side":"BUY","time":1}])"});
  BinanceAuth a = auth();
  auto orders = run(fetch_futures_open_orders(a));
  ASSERT_TRUE(orders);
  EXPECT_TRUE(orders->empty());

  auto fills = run(fetch_user_trades_window(a, "BTCUSDT", 1000, 2000));
  ASSERT_TRUE(fills) << fills.error().to_string();
  ASSERT_EQ(fills->size(), 2u);
  EXPECT_EQ((*fills)[0].orderId, 18446744073709551615u);
  EXPECT_EQ((*fills)[0].commission.to_string(), "-0.0120");
  EXPECT_EQ((*fills)[0].commissionAsset, "USDT");
  EXPECT_TRUE((*fills)[1].commission.is_zero());
  EXPECT_TRUE((*fills)[1].commissionAsset.empty());

  auto requests = sim.requests();
  EXPECT_THAT(test::query_keys(requests[1].query),
              ElementsAre("symbol", "startTime", "endTime", "limit", "timestamp", "signature"));
  EXPECT_EQ(test::query_value(requests[1].query, "limit"), "1000");
  EXPECT_EQ(sim.check(requests[1]), SignatureCheck::Valid);

  auto recent = run(fetch_user_trades(a, "BTCUSDT"));
  ASSERT_TRUE(recent);
  EXPECT_THAT(test::query_keys(sim.requests().back().query),
              ElementsAre("symbol", "limit", "timestamp", "signature"));
}

TEST_F(BinanceRest, FillWithoutQuoteQtyFailsTheWholeReply) {
  sim.script("GET", "/fapi/v1/userTrades",
             test::CannedResponse{.body = R"([{"orderId":2,"symbol":"B","price":1,"qty":1,)"
                                          R"("realizedPnl":0,"side":"BUY","time":1}])"});
  BinanceAuth a = auth();
  auto r = run(fetch_user_trades(a, "B"));
  ASSERT_FALSE(r);
  EXPECT_THAT(r.error().to_string(), HasSubstr("Failed to parse JSON response"));
}

TEST_F(BinanceRest, OcoListParameters) {
  sim.script(
      "POST", "/api/v3/orderList/oco",
      test::CannedResponse{
          .body =
              R"({"orderListId":9,"contingencyType":"OCO",)"
              R"("listStatusType":"EXEC_STARTED","listOrderStatus":"EXECUTING",)"
              R"("symbol":"BTCUSDT","orders":[{"symbol":"BTCUSDT","orderId":1,)"
              R"("clientOrderId":"tp-1"},{"symbol":"BTCUSDT","orderId":2,"clientOrderId":"sl-1"}]})"});
  OcoOrderRequest request;
  request.symbol = "BTCUSDT";
  request.side = records::BinanceSide::Sell;
  request.quantity = *Decimal::from_str("0.50");
  request.above_type = "LIMIT_MAKER";
  request.above_price = *Decimal::from_str("110.00");
  request.below_type = "STOP_LOSS_LIMIT";
  request.below_price = *Decimal::from_str("89");
  request.below_stop_price = *Decimal::from_str("90");
  request.time_in_force = TimeInForce::Gtc;
  EXPECT_THAT(oco_order_params(request),
              ElementsAre(std::pair<std::string, std::string>{"symbol", "BTCUSDT"},
                          std::pair<std::string, std::string>{"side", "SELL"},
                          std::pair<std::string, std::string>{"quantity", "0.50"},
                          std::pair<std::string, std::string>{"aboveType", "LIMIT_MAKER"},
                          std::pair<std::string, std::string>{"abovePrice", "110.00"},
                          std::pair<std::string, std::string>{"belowType", "STOP_LOSS_LIMIT"},
                          std::pair<std::string, std::string>{"belowPrice", "89"},
                          std::pair<std::string, std::string>{"belowStopPrice", "90"},
                          std::pair<std::string, std::string>{"belowTimeInForce", "GTC"}));
  request.time_in_force.reset();
  EXPECT_EQ(oco_order_params(request).size(), 8u);

  BinanceAuth a = auth();
  auto reply = run(post_oco_order_list(a, request));
  ASSERT_TRUE(reply) << reply.error().to_string();
  EXPECT_EQ(reply->orderListId, 9);
  EXPECT_EQ(reply->transactionTime, 0);
  EXPECT_FALSE(reply->listClientOrderId.has_value());
  ASSERT_EQ(reply->orders.size(), 2u);
  auto r = sim.requests().back();
  EXPECT_EQ(r.method, "POST");
  EXPECT_TRUE(r.body.empty());
  EXPECT_EQ(sim.check(r), SignatureCheck::Valid);
}

}  // namespace
}  // namespace vantrell::exchanges::binance

namespace vantrell::exchanges::binance {
namespace {

TEST_F(BinanceRest, SimulatorScriptsReadAsTheConnectorsRecords) {
  sim.script_account({{"USDT", "100.5"}, {"BTC", "0.25"}});
  sim.script_orders("BTCUSDT", 31);
  sim.script_open_orders("[]");
  sim.script_exchange_info({{"BTCUSDT", "USDT"}});
  BinanceAuth a = auth();
  auto account = run(fetch_futures_account(a));
  ASSERT_TRUE(account) << account.error().to_string();
  ASSERT_EQ(account->assets.size(), 2u);
  EXPECT_EQ(account->assets[1].availableBalance, *Decimal::from_str("0.25"));
  auto cancelled = run(cancel_spot_order(a, "BTCUSDT", 31));
  ASSERT_TRUE(cancelled) << cancelled.error().to_string();
  EXPECT_EQ(cancelled->orderId, 31u);
  EXPECT_EQ(cancelled->status, records::BinanceOrderStatus::Canceled);
  auto orders = run(fetch_futures_open_orders(a));
  ASSERT_TRUE(orders);
  auto info = run(send_request<JsonValue>(HttpMethod::Get,
                                          *build_url(sim.base_url(), "/fapi/v1/exchangeInfo", {}),
                                          std::nullopt, cache));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->find("symbols")->items().at(0).find("baseAsset")->as_string(), "BTC");
  for (const auto& r : sim.requests()) {
    if (r.path != "/fapi/v1/exchangeInfo") {
      EXPECT_EQ(sim.check(r), SignatureCheck::Valid) << r.path;
    }
  }
}

}  // namespace
}  // namespace vantrell::exchanges::binance
