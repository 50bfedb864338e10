// The simulator's own checks: a signer under test is judged by an independent HMAC, and a
// request Binance refuses is refused here with Binance's code.
#include <gtest/gtest.h>

#include "exchanges/binance/rest/account.h"
#include "exchanges/binance/rest/signing.h"
#include "tests/exchanges/binance/rest/binance_fixture.h"
#include "tests/support/binance/binance_sim_rules.h"
#include "tests/support/exchange_rules.h"

namespace vantrell::exchanges::binance {
namespace {

using ::testing::HasSubstr;

TEST(BinanceSimulator, IndependentSignatureMatchesTheDocumentedExample) {
  const char* secret = "NhqPtmdSJYdKjVHjA7PZj4Mge3R5YNiP1e3UZjInClVN65XAbvqqM6A7H5fATj0j";
  const char* text =
      "symbol=LTCBTC&side=BUY&type=LIMIT&timeInForce=GTC&quantity=1&price=0.1"
      "&recvWindow=5000&timestamp=1499827319559";
  EXPECT_EQ(test::binance_signature(secret, text),
            "c8db56825ae71d6d79447849e617115f4a920fa2acdcab2b053c4b2838bd6b71");
  EXPECT_EQ(test::binance_signature(secret, text), exchange_core::hmac_sha256_hex(secret, text));
}

TEST(BinanceSimulator, RuleTableRefusesWhatBinanceRefuses) {
  struct Case {
    const char* what;
    const char* method;
    const char* path;
    const char* query;
    std::optional<std::int64_t> code;  // none: accepted
    const char* message = "";
  };
  const std::string signed_tail = "&timestamp=1&signature=x";
  const Case cases[] = {
      {"futures fills without symbol", "GET", "/fapi/v1/userTrades", "limit=1000", -1102,
       "Mandatory parameter 'symbol' was not sent, was empty/null, or malformed."},
      {"futures fills over 7 days", "GET", "/fapi/v1/userTrades",
       "symbol=BTCUSDT&startTime=0&endTime=604800001", -1127},
      {"futures fills over exactly 7 days", "GET", "/fapi/v1/userTrades",
       "symbol=BTCUSDT&startTime=0&endTime=604800000", std::nullopt},
      {"spot fills over 24 hours", "GET", "/api/v3/myTrades",
       "symbol=BTCUSDT&startTime=0&endTime=86400001", -1127,
       "More than 24 hours between startTime and endTime."},
      {"spot fills page past 1000", "GET", "/api/v3/myTrades", "symbol=BTCUSDT&limit=1001", -1130},
      {"spot stop market", "POST", "/api/v3/order", "symbol=BTCUSDT&side=BUY&type=STOP_MARKET",
       -1116, "Invalid orderType."},
      {"spot stop loss", "POST", "/api/v3/order",
       "symbol=BTCUSDT&side=SELL&type=STOP_LOSS&quantity=1&stopPrice=9", std::nullopt},
      {"spot stop loss without trigger", "POST", "/api/v3/order",
       "symbol=BTCUSDT&side=SELL&type=STOP_LOSS&quantity=1", -1102},
      {"limit without price", "POST", "/api/v3/order",
       "symbol=BTCUSDT&side=BUY&type=LIMIT&quantity=1&timeInForce=GTC", -1102,
       "Mandatory parameter 'price' was not sent, was empty/null, or malformed."},
      {"client id of 37", "POST", "/api/v3/order",
       "symbol=BTCUSDT&side=BUY&type=MARKET&newClientOrderId="
       "aaaaaaaaaabbbbbbbbbbccccccccccddddddd",
       -1100},
      {"client id of 36", "POST", "/api/v3/order",
       "symbol=BTCUSDT&side=BUY&type=MARKET&newClientOrderId="
       "aaaaaaaaaabbbbbbbbbbccccccccccdddddd",
       std::nullopt},
      {"futures client id of 37", "POST", "/fapi/v1/order",
       "symbol=BTCUSDT&side=BUY&type=MARKET&newClientOrderId="
       "aaaaaaaaaabbbbbbbbbbccccccccccddddddd",
       -4015, "Client order id is not valid."},
      {"futures stop loss type", "POST", "/fapi/v1/order", "symbol=BTCUSDT&side=BUY&type=STOP_LOSS",
       -1116},
      {"cancel without id", "DELETE", "/api/v3/order", "symbol=BTCUSDT", -1102},
      {"cancel-all without symbol", "DELETE", "/fapi/v1/allOpenOrders", "", -1102},
      {"recvWindow past 60 s", "GET", "/api/v3/account", "recvWindow=60001", -1131},
      {"hedge side on a one-way account", "POST", "/fapi/v1/order",
       "symbol=BTCUSDT&side=BUY&type=MARKET&positionSide=LONG", -4061},
  };
  const auto rules = test::binance_rest_rules();
  for (const Case& c : cases) {
    test::RecordedRequest r{.method = c.method, .path = c.path};
    r.query = std::string(c.query) + signed_tail;
    auto refusal = test::first_refusal(rules, test::rule_request(r));
    ASSERT_EQ(refusal.has_value(), c.code.has_value()) << c.what;
    if (!refusal) continue;
    EXPECT_EQ(refusal->code, *c.code) << c.what;
    if (*c.message) {
      EXPECT_EQ(refusal->message, c.message) << c.what;
    }
  }

  // Signed endpoints need their timestamp and signature.
  test::RecordedRequest unsigned_request{.method = "GET", .path = "/api/v3/account"};
  auto refusal = test::first_refusal(rules, test::rule_request(unsigned_request));
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->code, -1102);

  // Hedge mode: a futures order names its side of the position.
  const auto hedge = test::binance_rest_rules({.hedge_mode = true});
  test::RecordedRequest no_side{.method = "POST", .path = "/fapi/v1/order"};
  no_side.query = "symbol=BTCUSDT&side=BUY&type=MARKET" + signed_tail;
  refusal = test::first_refusal(hedge, test::rule_request(no_side));
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->code, -4061);
  no_side.query = "symbol=BTCUSDT&side=BUY&type=MARKET&positionSide=SHORT" + signed_tail;
  EXPECT_FALSE(test::first_refusal(hedge, test::rule_request(no_side)));
  no_side.query =
      "symbol=BTCUSDT&side=BUY&type=MARKET&positionSide=SHORT&reduceOnly=true" + signed_tail;
  refusal = test::first_refusal(hedge, test::rule_request(no_side));
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->code, -1106);
}

class BinanceSimulatorRest : public ::testing::Test, public test_binance::BinanceRestFixture {};

TEST_F(BinanceSimulatorRest, RefusesAWrongSignatureAndABrokenRuleOverTheWire) {
  sim.script("DELETE", "/api/v3/order", test::CannedResponse{.body = "{}"});
  BinanceAuth wrong = auth();
  wrong.api_secret = "another-secret";
  auto refused = run(cancel_spot_order(wrong, "BTCUSDT", 7));
  ASSERT_FALSE(refused);
  EXPECT_THAT(refused.error().to_string(), HasSubstr("-1022"));

  BinanceAuth a = auth();
  auto window = run(fetch_user_trades_window(a, "BTCUSDT", 0, 8 * 24 * 3'600'000LL));
  ASSERT_FALSE(window);
  EXPECT_THAT(window.error().to_string(), HasSubstr("-1127"));
}

}  // namespace
}  // namespace vantrell::exchanges::binance
