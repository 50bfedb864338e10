#include <gtest/gtest.h>

#include <fmt/format.h>

#include "exchanges/bybit/rest/account.h"
#include "exchanges/bybit/rest/market.h"
#include "exchanges/exchange-core/rest/time_sync.h"
#include "tests/exchanges/bybit/rest/bybit_fixture.h"

namespace vantrell::exchanges::bybit {
namespace {

using test_bybit::BybitRestFixture;
using test::BybitSignCheck;

std::optional<std::string> header(const exchange_core::HttpHeaders& h, std::string_view name) {
  for (auto& [k, v] : h) {
    if (k == name) return v;
  }
  return std::nullopt;
}

// Known answers: the documented example's query and a body, with key "XXXXXXXXXX" and secret
// "YYYYYYYYYY" (HMAC-SHA256 computed independently with openssl dgst).
TEST(BybitSigning, KnownAnswersAndHeaderOrder) {
  BybitCredentials creds{"XXXXXXXXXX", "YYYYYYYYYY"};
  auto q = bybit_signed_headers("category=option&symbol=BTC-29JUL22-25000-C", creds,
                                1658384314791);
  ASSERT_TRUE(q);
  EXPECT_EQ(header(*q, "X-BAPI-SIGN"),
            "37813c67fafb3017e92354eb88f218e7e52a98f9f5eb74cfcf0b21f17edb143b");
  std::vector<std::string> names;
  for (auto& [k, v] : *q) names.push_back(k);
  EXPECT_EQ(names, (std::vector<std::string>{"X-BAPI-API-KEY", "X-BAPI-TIMESTAMP", "X-BAPI-SIGN",
                                             "X-BAPI-RECV-WINDOW", "Content-Type"}));
  EXPECT_EQ(header(*q, "X-BAPI-TIMESTAMP"), "1658384314791");
  EXPECT_EQ(header(*q, "X-BAPI-RECV-WINDOW"), "5000");

  auto body = JsonValue::parse(R"({"symbol":"BTCUSDT","category":"linear"})");
  EXPECT_EQ(body_text(*body), R"({"category":"linear","symbol":"BTCUSDT"})");
  auto b = bybit_signed_headers(body_text(*body), creds, 1658384314791);
  EXPECT_EQ(header(*b, "X-BAPI-SIGN"),
            "f97fc13a398c15f51a24aea3a5031955b737c503ba670214a5208fa3245ee303");
  EXPECT_FALSE(bybit_signed_headers("", BybitCredentials{"key\n", "s"}, 1));
}

TEST(BybitRest, SignedAndPublicRequestsAsTheSimulatorChecksThem) {
  BybitRestFixture f;
  f.sim.script_result("GET", "/v5/account/wallet-balance",
                      R"({"list":[{"coin":[{"coin":"USDT","usdValue":"1","walletBalance":"2","locked":"0","unrealisedPnl":"0"},
                          {"coin":"BTC","usdValue":1,"walletBalance":2,"locked":0,"unrealisedPnl":0}]},
                          {"coin":[{"coin":"ETH","usdValue":"1","walletBalance":"2","locked":"0","unrealisedPnl":"0"}]}]})");
  auto balances = f.run(get_wallet_balance(f.client()));
  ASSERT_TRUE(balances) << balances.error().to_string();
  ASSERT_EQ(balances->size(), 3u);
  EXPECT_EQ((*balances)[2].coin, "ETH");
  auto req = f.sim.requests_to("/v5/account/wallet-balance");
  ASSERT_EQ(req.size(), 1u);
  EXPECT_EQ(req[0].query, "accountType=UNIFIED");
  EXPECT_EQ(f.sim.check(req[0]), BybitSignCheck::Valid);

  f.sim.script_result("GET", "/v5/market/tickers", R"({"list":[{"symbol":"A"},{"symbol":"B"}]})");
  auto ticker = f.run(get_ticker(f.public_client(), true, "BTCUSDT"));
  ASSERT_TRUE(ticker);
  EXPECT_EQ(ticker->symbol, "B");
  auto t = f.sim.requests_to("/v5/market/tickers");
  EXPECT_EQ(t[0].query, "category=linear&symbol=BTCUSDT");
  EXPECT_EQ(f.sim.check(t[0]), BybitSignCheck::Unsigned);
  EXPECT_EQ(t[0].header("Content-Type"), std::nullopt);

  // A refused key, and a key that could split the request.
  auto refused = f.run(get_wallet_balance(f.client("other-key")));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().to_string(), "Bybit Error: 10003. Msg: API key is invalid.");
  const auto before = f.sim.requests().size();
  auto bad = f.run(get_wallet_balance(f.client("key\nX-Evil: 1")));
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().to_string(), "failed to parse header value");
  EXPECT_EQ(f.sim.requests().size(), before);
}

TEST(BybitRest, EnvelopeRuleDecidesTheOutcome) {
  BybitRestFixture f;
  struct Case {
    unsigned status;
    std::string body;
    std::string expected_prefix;
  };
  const std::vector<Case> cases = {
      {403, "<html>blocked</html>", "HTTP 403 Forbidden error. Response: <html>blocked</html>"},
      {200, "not json", "Failed to parse JSON response. Response: not json"},
      {401, test::bybit_envelope(10003, "API key is invalid.", "{}"),
       "Bybit Error: 10003. Msg: API key is invalid."},
      {200, test::bybit_envelope(0, "OK", "{}"), "Bybit Error: 0. Msg: OK"},
      {200, test::bybit_envelope(0, "OK", "null"), "Bybit Error: 0. Msg: OK"},
      {200, R"({"retCode":0,"retMsg":"OK"})", "Failed to parse JSON response."},
      {500, R"({"retCode":0,"retMsg":"OK"})", "HTTP 500 Internal Server Error error."},
  };
  for (const auto& c : cases) {
    f.sim.handle("GET", "/v5/market/tickers", [c](const test::RecordedRequest&) {
      return test::CannedResponse{.status = c.status, .body = c.body};
    });
    auto r = f.run(get_tickers(f.public_client(), false));
    ASSERT_FALSE(r) << c.body;
    EXPECT_TRUE(r.error().to_string().starts_with(c.expected_prefix))
        << c.body << " -> " << r.error().to_string();
  }
}

TEST(BybitRest, PagedListsWalkEveryPageOrFail) {
  BybitRestFixture f;
  auto order = [](std::string id) {
    return fmt::format(
        R"({{"symbol":"BTCUSDT","orderId":"{}","side":"Buy","orderType":"Limit","price":"1","qty":"1",
            "cumExecQty":"0","orderStatus":"New","reduceOnly":false,"createdTime":"1"}})",
        id);
  };
  f.sim.script_pages("GET", "/v5/order/realtime",
                     {"[" + order("1") + "]", "[" + order("2") + "]", "[" + order("3") + "]"});
  auto orders = f.run(get_open_orders(f.client(), records::Category::Spot, std::nullopt, "Order"));
  ASSERT_TRUE(orders) << orders.error().to_string();
  ASSERT_EQ(orders->size(), 3u);
  auto reqs = f.sim.requests_to("/v5/order/realtime");
  ASSERT_EQ(reqs.size(), 3u);
  EXPECT_EQ(reqs[0].query, "category=spot&limit=50&orderFilter=Order");
  EXPECT_EQ(reqs[1].query, "category=spot&limit=50&orderFilter=Order&cursor=p1");
  for (auto& r : reqs) EXPECT_EQ(f.sim.check(r), BybitSignCheck::Valid);

  // A list that never ends is an error, not a list cut short.
  f.sim.script_pages("GET", "/v5/order/realtime", {"[" + order("1") + "]"}, true);
  auto endless = f.run(get_open_orders(f.client(), records::Category::Spot, std::nullopt, "Order"));
  ASSERT_FALSE(endless);
  EXPECT_EQ(endless.error().to_string(), "Bybit list longer than 50 pages");

  // A bad record on a later page fails the whole call.
  f.sim.script_pages("GET", "/v5/order/realtime",
                     {"[" + order("1") + "]", "[" + order("2") + "]", R"([{"orderId":"x"}])"});
  auto broken = f.run(get_open_orders(f.client(), records::Category::Spot, std::nullopt, "Order"));
  ASSERT_FALSE(broken);
  EXPECT_EQ(broken.error().to_string(), "Bybit Error: 0. Msg: OK");
}

TEST(BybitRest, FuturesOpenOrdersPerSettleCoin) {
  BybitRestFixture f;
  f.sim.script_pages("GET", "/v5/market/instruments-info",
                     {R"([{"symbol":"BTCUSDT","baseCoin":"BTC","quoteCoin":"USDT","status":"Trading",
                          "priceFilter":{"tickSize":"0.1"},"lotSizeFilter":{"qtyStep":"0.001"}},
                         {"symbol":"BTCPERP","baseCoin":"BTC","quoteCoin":"USDC","status":"Trading",
                          "priceFilter":{"tickSize":"0.1"},"lotSizeFilter":{"qtyStep":"0.001"}}])",
                      R"([{"symbol":"ETHUSDT","baseCoin":"ETH","quoteCoin":"USDT","status":"Trading",
                          "priceFilter":{"tickSize":"0.1"},"lotSizeFilter":{"qtyStep":"0.001"}}])"});
  f.sim.script_pages("GET", "/v5/order/realtime", {"[]"});
  auto orders = f.run(fetch_all_open_orders(f.client(), true));
  ASSERT_TRUE(orders) << orders.error().to_string();
  std::multiset<std::string> queries;
  for (auto& r : f.sim.requests_to("/v5/order/realtime")) queries.insert(r.query);
  EXPECT_EQ(queries, (std::multiset<std::string>{
                         "category=linear&limit=50&settleCoin=USDT&orderFilter=Order",
                         "category=linear&limit=50&settleCoin=USDT&orderFilter=StopOrder",
                         "category=linear&limit=50&settleCoin=USDC&orderFilter=Order",
                         "category=linear&limit=50&settleCoin=USDC&orderFilter=StopOrder"}));
  auto info = f.sim.requests_to("/v5/market/instruments-info");
  ASSERT_EQ(info.size(), 2u);
  EXPECT_EQ(info[1].query, "category=linear&status=Trading&limit=1000&cursor=p1");
}

TEST(BybitRest, PositionBodiesAreSortedAndSigned) {
  BybitRestFixture f;
  f.sim.script_result("POST", "/v5/position/set-leverage", "{}");
  ASSERT_TRUE(f.run(set_leverage(f.client(), "BTCUSDT", 25)));
  auto lev = f.sim.requests_to("/v5/position/set-leverage");
  ASSERT_EQ(lev.size(), 1u);
  EXPECT_EQ(lev[0].body,
            R"({"buyLeverage":"25","category":"linear","sellLeverage":"25","symbol":"BTCUSDT"})");
  EXPECT_EQ(f.sim.check(lev[0]), BybitSignCheck::Valid);

  records::TradingStopRequest stop;
  stop.symbol = "BTCUSDT";
  stop.tpsl_mode = records::TpslMode::Full;
  stop.trailing_stop = *Decimal::from_str("0.10");
  f.sim.script_result("POST", "/v5/position/trading-stop", "{}");
  ASSERT_TRUE(f.run(set_trading_stop(f.client(), stop)));
  EXPECT_EQ(f.sim.requests_to("/v5/position/trading-stop")[0].body,
            R"({"category":"linear","positionIdx":0,"symbol":"BTCUSDT","tpslMode":"Full","trailingStop":"0.10"})");

  f.sim.script_error("POST", "/v5/position/set-leverage", 110043, "leverage not modified");
  auto same = f.run(set_leverage(f.client(), "BTCUSDT", 25));
  ASSERT_FALSE(same);
  EXPECT_EQ(same.error().to_string(), "Bybit Error: 110043. Msg: leverage not modified");
}

TEST(BybitRest, DocumentedLimitsAreRefusedByTheSimulator) {
  BybitRestFixture f;
  f.sim.script_result("GET", "/v5/market/recent-trade", R"({"list":[]})");
  EXPECT_TRUE(f.run(get_recent_trades(f.public_client(), false, "BTCUSDT", 60)));
  auto too_many = f.run(get_recent_trades(f.public_client(), false, "BTCUSDT", 61));
  ASSERT_FALSE(too_many);
  EXPECT_EQ(too_many.error().to_string(), "Bybit Error: 10001. Msg: params error: limit");
  f.sim.script_result("GET", "/v5/execution/list", R"({"list":[]})");
  auto wide = f.run(get_executions_window(f.client(), records::Category::Spot, 0,
                                          kHistoryWindowMs + 1));
  ASSERT_FALSE(wide);
  EXPECT_TRUE(wide.error().to_string().starts_with("Bybit Error: 10001."));
  EXPECT_TRUE(f.run(get_executions_window(f.client(), records::Category::Spot, 0,
                                          kHistoryWindowMs)));
}

TEST(BybitRest, ServerTimeAndTheSyncedClock) {
  test::BybitRestSim::Options options;
  options.clock_offset_ms = 60'000;  // the server runs a minute ahead
  BybitRestFixture f(options);
  const auto now_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count() +
                      60'000'000'000LL;
  f.sim.script_server_time(now_ns);
  f.sim.script_result("GET", "/v5/account/wallet-balance", R"({"list":[]})");
  auto unsynced = f.run(get_wallet_balance(f.client()));
  ASSERT_FALSE(unsynced);
  EXPECT_TRUE(unsynced.error().to_string().starts_with("Bybit Error: 10002."));

  auto time = f.run(get_server_time(f.public_client()));
  ASSERT_TRUE(time);
  EXPECT_EQ(time->timestamp_nanos(), now_ns);
  auto sync = f.run(exchange_core::sync_time_offset(bybit_time_provider(f.public_client()),
                                                    exchange_core::TimeSyncSettings{
                                                        .attempts = 1, .period = std::nullopt}));
  ASSERT_TRUE(sync) << sync.error().to_string();
  BybitHttpClient synced = f.client();
  synced.time_sync = std::make_shared<exchange_core::TimeOffsetSync>(std::move(*sync));
  auto ok = f.run(get_wallet_balance(synced));
  EXPECT_TRUE(ok) << ok.error().to_string();
}

TEST(BybitRest, HistoryWindowsKeepFillsAndSettlements) {
  BybitRestFixture f;
  f.sim.script_pages(
      "GET", "/v5/execution/list",
      {R"([{"symbol":"A","execType":"Funding","side":"Buy","orderId":"1","execTime":"1","execPrice":"1","execQty":"1"}])",
       R"([{"symbol":"A","execType":"Trade","side":"Sell","orderId":"2","execTime":"2","execPrice":"1","execQty":"1","execFee":"-0.5"}])"});
  auto fills = f.run(get_executions_window(f.client(), records::Category::Futures, 10, 20));
  ASSERT_TRUE(fills);
  ASSERT_EQ(fills->size(), 1u);
  EXPECT_EQ((*fills)[0].order_id, "2");
  EXPECT_EQ(f.sim.requests_to("/v5/execution/list")[0].query,
            "category=linear&startTime=10&endTime=20&limit=100");
  f.sim.script_pages("GET", "/v5/account/transaction-log", {"[]"});
  ASSERT_TRUE(f.run(get_transaction_log_window(f.client(), records::Category::Futures, 10, 20)));
  EXPECT_EQ(f.sim.requests_to("/v5/account/transaction-log")[0].query,
            "category=linear&type=SETTLEMENT&startTime=10&endTime=20&limit=50");
}

}  // namespace
}  // namespace vantrell::exchanges::bybit
