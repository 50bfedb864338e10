#include <gtest/gtest.h>

#include "base/time/clock.h"
#include "base/time/parse.h"
#include "exchanges/okx/records/account.h"
#include "exchanges/okx/rest/account.h"
#include "exchanges/okx/rest/market.h"
#include "exchanges/okx/rest/signing.h"
#include "tests/exchanges/okx/okx_fixture.h"

namespace vantrell::exchanges::okx {
namespace {

using test::OkxSignatureCheck;
using ::testing::HasSubstr;

DateTime at(std::string_view rfc3339) { return *parse_rfc3339(rfc3339); }

// OKX's documentation gives the recipe with these inputs (secret, timestamp, the set-leverage
// body) but no resulting signature; the expected values were computed once with Python's hmac
// and base64 modules.
TEST(OkxSigning, KnownAnswers) {
  OkxCredentials c{"key", "22582BD0CFF14C41EDBF1AB98506286D", "pass", false};
  DateTime t = at("2020-12-08T09:08:57.715Z");
  struct Case {
    const char* method;
    const char* path;
    const char* body;
    const char* sign;
  };
  const Case cases[] = {
      {"POST", "/api/v5/account/set-leverage",
       R"({"instId":"BTC-USDT","lever":"5","mgnMode":"isolated"})",
       "eCnnCgWLjlQ9XnpUkrcny3qNq3WW/81KNrDr/XR6Xv8="},
      {"GET", "/api/v5/account/balance", "", "AkD5YszBhggtIyjDlmTy/9PpNVntel+1Lff8wh0qpQw="},
      {"GET", "/api/v5/account/positions?instType=SWAP", "",
       "2To1co8bnLeUL96pQpWm6LD0VOl6aRBZxckSFPo+Dlg="},
  };
  for (const Case& k : cases) {
    auto headers = okx_sign_headers(c, t, k.method, k.path, k.body);
    ASSERT_TRUE(headers);
    ASSERT_EQ(headers->size(), 4u);
    EXPECT_EQ((*headers)[0], (std::pair<std::string, std::string>{"ok-access-key", "key"}));
    EXPECT_EQ((*headers)[1].first, "ok-access-sign");
    EXPECT_EQ((*headers)[1].second, k.sign) << k.path;
    EXPECT_EQ((*headers)[2].second, "2020-12-08T09:08:57.715Z");
    EXPECT_EQ((*headers)[3], (std::pair<std::string, std::string>{"ok-access-passphrase", "pass"}));
  }
  // The WebSocket login signs seconds + "GET/users/self/verify", members in OKX's order.
  EXPECT_EQ(okx_login_frame(c, 1607418537),
            R"({"op":"login","args":[{"apiKey":"key","passphrase":"pass","timestamp":"1607418537",)"
            R"("sign":"0vjUjLrA6Rxym2CT08KxFZ5U92xuS0FYHMvxJS17GwM="}]})");
}

TEST(OkxSigning, TimestampHeadersAndRefusedValues) {
  EXPECT_EQ(okx_timestamp_text(at("2024-05-01T08:03:09.045Z")), "2024-05-01T08:03:09.045Z");
  // Milliseconds are truncated, never carried into the next second.
  EXPECT_EQ(okx_timestamp_text(at("2024-05-01T08:03:09.999999999Z")), "2024-05-01T08:03:09.999Z");
  EXPECT_EQ(okx_timestamp_text(at("2024-05-01T08:03:09Z")), "2024-05-01T08:03:09.000Z");

  OkxCredentials demo{"key", "s", "p", true};
  auto five = okx_sign_headers(demo, at("2024-05-01T08:03:09Z"), "GET", "/x", "");
  ASSERT_TRUE(five);
  ASSERT_EQ(five->size(), 5u);
  EXPECT_EQ(five->back(),
            (std::pair<std::string, std::string>{"ok-access-x-simulated-trading", "1"}));
  EXPECT_EQ((*five)[1].second.size(), 44u);

  struct Case {
    std::string key;
    std::string passphrase;
    bool ok;
  };
  const Case cases[] = {{"k\ney", "p", false}, {"key", "p\x7f", false}, {"key", "p\tq", true},
                        {"key", "пароль", true}, {"k\x01", "p\n", false}};
  for (const Case& k : cases) {
    auto h = okx_sign_headers({k.key, "s", k.passphrase, false}, at("2024-05-01T08:03:09Z"), "GET",
                              "/x", "");
    EXPECT_EQ(h.has_value(), k.ok) << k.key << "/" << k.passphrase;
    if (!h) {
      EXPECT_EQ(h.error().to_string(), "failed to parse header value");
    }
  }

  // The request path: the query only when there is one.
  for (auto [url, path] : {std::pair{"https://h/api/v5/account/bills?instType=SWAP&type=8",
                                     "/api/v5/account/bills?instType=SWAP&type=8"},
                           std::pair{"https://h/api/v5/account/balance", "/api/v5/account/balance"},
                           std::pair{"https://h/api/v5/account/balance?", "/api/v5/account/balance"}}) {
    EXPECT_EQ(okx_request_path(*exchange_core::Url::parse(url)), path);
  }
}

TEST(OkxServerTime, TsTexts) {
  struct Case {
    const char* ts;
    const char* expected;  // RFC 3339, or the error text
  };
  const Case cases[] = {
      {"1597026383085", "2020-08-10T02:26:23.085Z"},
      {"0", "1970-01-01T00:00:00Z"},
      {"-1000", "1969-12-31T23:59:59Z"},
      {"-1", "1969-12-31T23:59:59.999Z"},
      {"+1597026383085", "2020-08-10T02:26:23.085Z"},
      {"", "OKX error -1: Invalid server time: "},
      {"-", "OKX error -1: Invalid server time: -"},
      {" 1", "OKX error -1: Invalid server time:  1"},
      {"1.0", "OKX error -1: Invalid server time: 1.0"},
      {"9223372036854775808", "OKX error -1: Invalid server time: 9223372036854775808"},
  };
  for (const Case& c : cases) {
    auto t = server_time_from_ts(c.ts);
    EXPECT_EQ(t ? t->to_rfc3339() : t.error().to_string(), c.expected) << c.ts;
  }
}

// The envelope rules, each case through the real client against the simulator.
TEST(OkxRestClient, EnvelopeAndDataForms) {
  test_okx::OkxFixture f;
  struct Case {
    test::CannedResponse reply;
    std::string list;  // "n items" or the error text
    std::string one;
  };
  auto json = [](std::string body, unsigned status = 200) {
    return test::CannedResponse{.status = status,
                                .headers = {{"Content-Type", "application/json"}},
                                .body = std::move(body)};
  };
  const std::string kEmpty = "OKX error 0: OKX response code=0 but data array is empty";
  std::vector<Case> cases = {
      {json(R"({"code":"0","msg":"","data":[]})"), "0 items", kEmpty},
      {json(R"({"code":"0","msg":""})"), "0 items", kEmpty},
      {json(R"({"code":"0","msg":"","data":[{"ts":"1"},{"ts":"2"}],"extra":1})"), "2 items", "1"},
      {json(R"({"code":"51001","msg":"Instrument ID does not exist","data":[]})", 400),
       "OKX error 51001: Instrument ID does not exist", "OKX error 51001: Instrument ID does not exist"},
      {test::CannedResponse{.status = 502, .body = "<html>bad gateway</html>"},
       "HTTP 502 Bad Gateway error. Response: <html>bad gateway</html>", ""},
      {test::CannedResponse{.status = 200, .body = "<html>ok</html>"},
       "Failed to parse JSON response. Response: <html>ok</html>", ""},
      {json(R"({"code":0,"msg":"","data":[]})"), "Failed to parse JSON response.", ""},
      {json(R"({"code":"00","msg":"x","data":[]})"), "OKX error 00: x", ""},
      {json(R"({"code":"0","code":"0","data":[]})"), "Failed to parse JSON response.", ""},
      {json(R"({"code":"0","msg":"","data":{"ts":"1"}})"), "invalid type", ""},
      {json(R"({"code":"0","msg":"","data":[{"ts":"1"},{"x":"2"}]})"), "missing field `ts`", ""},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::string path = "/api/v5/public/case" + std::to_string(i);
    f.rest.script("GET", path, cases[i].reply);
    auto url = *build_url(f.rest.base_url(), path);
    auto list = f.run(public_get<records::ServerTimeResponse>(f.cache, url));
    std::string got = list ? std::to_string(list->size()) + " items" : list.error().to_string();
    EXPECT_THAT(got, HasSubstr(cases[i].list)) << path;
    if (!cases[i].one.empty()) {
      auto one = f.run(public_get_one<records::ServerTimeResponse>(f.cache, url));
      EXPECT_THAT(one ? one->ts : one.error().to_string(), HasSubstr(cases[i].one)) << path;
    }
  }
}

// Sign-in against the simulator: accepted, refused by key material, and refused for a clock
// OKX does not accept.
TEST(OkxRestClient, SignedRequestsAcceptedRefusedAndExpired) {
  test_okx::OkxFixture f;
  f.rest.script_data("GET", "/api/v5/account/balance",
                     R"([{"totalEq":"10.5","details":[{"ccy":"USDT","eq":"10.5","availBal":"",)"
                     R"("frozenBal":"1"}],"uTime":"1"}])");
  auto ok = f.run(fetch_balance(f.auth()));
  ASSERT_TRUE(ok) << ok.error().to_string();
  EXPECT_EQ(ok->details.at(0).avail_bal, Decimal());
  EXPECT_EQ(f.rest.check(f.rest.requests().back()), OkxSignatureCheck::Valid);

  auto bad_secret = f.run(fetch_balance(f.auth("other-secret")));
  ASSERT_FALSE(bad_secret);
  EXPECT_EQ(bad_secret.error().to_string(), "OKX error 50113: Invalid Sign.");
  auto bad_pass = f.run(fetch_balance(f.auth(std::string(test::kOkxSimSecret), "nope")));
  ASSERT_FALSE(bad_pass);
  EXPECT_EQ(bad_pass.error().to_string(), "OKX error 50105: Invalid OK-ACCESS-PASSPHRASE.");

  // A server clock a minute ahead makes the synced timestamps expire at the simulator, whose
  // clock is the local one: OKX refuses timestamps more than 30 s off.
  f.rest.script_server_time(utc_now().timestamp_millis() + 60'000);
  auto auth = f.run(start_okx_auth(f.auth().credentials, f.cache, {.attempts = 1, .period = {}}));
  ASSERT_TRUE(auth) << auth.error().to_string();
  auto expired = f.run(fetch_balance(*auth));
  ASSERT_FALSE(expired);
  EXPECT_EQ(expired.error().to_string(), "OKX error 50102: Timestamp request expired.");
}

TEST(OkxRestClient, PostBodySignedAsSentAndQueriesAsOkxWantsThem) {
  test_okx::OkxFixture f;
  f.rest.script_data("POST", "/api/v5/account/set-leverage",
                     R"([{"instId":"BTC-USDT-SWAP","lever":"5","mgnMode":"isolated","posSide":""}])");
  auto set = f.run(set_leverage(f.auth(), {"BTC-USDT-SWAP", "5", "isolated", std::nullopt}));
  ASSERT_TRUE(set) << set.error().to_string();
  auto req = f.rest.requests().back();
  EXPECT_EQ(req.body, R"({"instId":"BTC-USDT-SWAP","lever":"5","mgnMode":"isolated"})");
  EXPECT_EQ(req.target, "/api/v5/account/set-leverage");
  EXPECT_EQ(f.rest.check(req), OkxSignatureCheck::Valid);

  // A margin mode OKX does not know is refused by the simulator with OKX's code.
  auto refused = f.run(set_leverage(f.auth(), {"BTC-USDT-SWAP", "5", "portfolio", std::nullopt}));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().to_string(), "OKX error 51000: Parameter mgnMode error");

  // Limits past OKX's are never sent: trades at most 500, candles 300 a page, books 400.
  f.rest.script_data("GET", "/api/v5/market/trades", "[]");
  f.rest.script_data("GET", "/api/v5/market/candles", "[]");
  f.rest.script_data("GET", "/api/v5/market/books", R"([{"asks":[],"bids":[],"ts":"1"}])");
  f.rest.script_data("GET", "/api/v5/public/position-tiers", "[]");
  EXPECT_TRUE(f.run(fetch_trades(f.cache, "BTC-USDT", 1000)));
  EXPECT_TRUE(f.run(fetch_candles(f.cache, "BTC-USDT", "1m", std::nullopt, 1500)));
  EXPECT_TRUE(f.run(fetch_book(f.cache, "BTC-USDT", 5000)));
  EXPECT_TRUE(f.run(fetch_position_tiers(f.cache, "BTC-USDT")));
  auto reqs = f.rest.requests();
  ASSERT_GE(reqs.size(), 4u);
  EXPECT_EQ(reqs[reqs.size() - 4].query, "instId=BTC-USDT&limit=500");
  EXPECT_EQ(reqs[reqs.size() - 3].query, "instId=BTC-USDT&bar=1m&limit=300");
  EXPECT_EQ(reqs[reqs.size() - 2].query, "instId=BTC-USDT&sz=400");
  EXPECT_EQ(reqs[reqs.size() - 1].query, "instType=SWAP&tdMode=isolated&instFamily=BTC-USDT");
}

// A cancel of algo orders that OKX answers with code "1" and a failed item is a failure, never
// a success; the items say which.
TEST(OkxRestClient, AlgoCancelFailuresAreReported) {
  test_okx::OkxFixture f;
  f.rest.script("POST", "/api/v5/trade/cancel-algos",
                test::CannedResponse{
                    .headers = {{"Content-Type", "application/json"}},
                    .body = test::okx_envelope(
                        R"([{"algoId":"1","sCode":"0","sMsg":""},{"algoId":"2","sCode":"51400","sMsg":"Cancellation failed as the order has been filled, canceled or does not exist"}])",
                        "2", "Batch operation partially succeeded")});
  std::vector<records::CancelAlgoItem> items{{"1", "BTC-USDT"}, {"2", "BTC-USDT"}};
  auto acks = f.run(cancel_algos(f.auth(), items));
  ASSERT_TRUE(acks) << acks.error().to_string();
  ASSERT_EQ(acks->size(), 2u);
  auto all = all_acknowledged(*acks, items.size());
  ASSERT_FALSE(all);
  EXPECT_THAT(all.error().to_string(), HasSubstr("OKX error 51400"));
  EXPECT_EQ(f.rest.requests().back().body,
            R"([{"algoId":"1","instId":"BTC-USDT"},{"algoId":"2","instId":"BTC-USDT"}])");

  // A placement refused per item carries its sCode.
  f.rest.script_data("POST", "/api/v5/trade/order-algo",
                     R"([{"algoId":"","sCode":"51008","sMsg":"Order failed. Insufficient balance"}])");
  records::AlgoOrderRequest req;
  req.inst_id = "BTC-USDT";
  req.td_mode = "cash";
  req.side = "sell";
  req.ord_type = "conditional";
  req.sz = Decimal::parse_or_panic("0.5");
  req.sl_trigger_px = Decimal::parse_or_panic("90");
  req.sl_ord_px = Decimal::parse_or_panic("-1");
  auto placed = f.run(place_algo_order(f.auth(), req));
  ASSERT_FALSE(placed);
  EXPECT_EQ(placed.error().to_string(), "OKX error 51008: Order failed. Insufficient balance");
  EXPECT_EQ(f.rest.requests().back().body,
            R"({"instId":"BTC-USDT","tdMode":"cash","side":"sell","ordType":"conditional","sz":"0.5","slTriggerPx":"90","slOrdPx":"-1"})");
  // A trailing order without its callback is never accepted by OKX.
  req.ord_type = "move_order_stop";
  req.sl_trigger_px.reset();
  req.sl_ord_px.reset();
  auto no_callback = f.run(place_algo_order(f.auth(), req));
  ASSERT_FALSE(no_callback);
  EXPECT_EQ(no_callback.error().to_string(), "OKX error 50014: Parameter callbackRatio can not be empty.");
}

TEST(OkxRecords, CandleRowsAndLevels) {
  using records::read_candle_row;
  auto row = [](std::vector<std::string> v) { return v; };
  auto eight = read_candle_row(row({"1700000000000", "1", "2", "0.5", "1.5", "10", "x", "15"}));
  ASSERT_TRUE(eight);
  EXPECT_FALSE(eight->confirmed);
  EXPECT_EQ(eight->quote_volume, Decimal(15));
  auto nine = read_candle_row(row({"1700000000000", "1", "2", "0.5", "1.5", "10", "", "15", "1"}));
  ASSERT_TRUE(nine);
  EXPECT_TRUE(nine->confirmed);
  EXPECT_FALSE(read_candle_row(row({"1", "1", "2", "0.5", "1.5", "", "1", "15"})));
  EXPECT_FALSE(read_candle_row(row({"1", "1", "2", "0.5", "1.5", "1", "1"})));
  EXPECT_EQ(read_candle_row(row({"1", "1e-3", "2", "0.5", "1.5", "1", "1", "1"}))->open,
            Decimal::parse_or_panic("0.001"));

  auto levels = records::parse_levels({{"1", "2", "0", "1"}, {"3", "4"}}, "missing px", "missing sz");
  ASSERT_TRUE(levels);
  EXPECT_EQ(levels->size(), 2u);
  EXPECT_EQ(records::parse_levels({{"1"}}, "missing px", "missing sz").error(), "missing sz");
  EXPECT_EQ(records::parse_levels({{"x", "1"}}, "missing px", "missing sz").error(), "missing px");
}

}  // namespace
}  // namespace vantrell::exchanges::okx
