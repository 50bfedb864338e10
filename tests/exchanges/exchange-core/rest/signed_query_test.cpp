#include "exchanges/exchange-core/rest/signed_query.h"

#include <gtest/gtest.h>

#include "exchanges/exchange-core/errors/url.h"

namespace vantrell::exchange_core {
namespace {

constexpr std::string_view kSecret =
    "NhqPtmdSJYdKjVHjA7PZj4Mge3R5YNiP1e3UZjInClVN65XAbvqqM6A7H5fATj0j";

// Binance's documented example, built through the encoder and the signer.
TEST(SignedQuery, PublishedExampleSignature) {
  const std::string query = encode_query({{"symbol", "LTCBTC"},
                                          {"side", "BUY"},
                                          {"type", "LIMIT"},
                                          {"timeInForce", "GTC"},
                                          {"quantity", "1"},
                                          {"price", "0.1"},
                                          {"recvWindow", "5000"}});
  EXPECT_EQ(signed_query(query, kSecret, 1499827319559),
            "symbol=LTCBTC&side=BUY&type=LIMIT&timeInForce=GTC&quantity=1&price=0.1"
            "&recvWindow=5000&timestamp=1499827319559"
            "&signature=c8db56825ae71d6d79447849e617115f4a920fa2acdcab2b053c4b2838bd6b71");
}

TEST(SignedQuery, OrderTimestampThenSignatureLast) {
  const std::string unsigned_part = "symbol=LTCBTC&side=BUY&timestamp=1499827319559";
  const std::string text = signed_query("symbol=LTCBTC&side=BUY", kSecret, 1499827319559);
  ASSERT_TRUE(text.starts_with(unsigned_part + "&signature="));
  EXPECT_EQ(text.substr(unsigned_part.size() + 11), hmac_sha256_hex(kSecret, unsigned_part));

  SignedQueryStyle style;
  style.recv_window_ms = 5000;
  EXPECT_NE(signed_query("a=1", kSecret, 1, style).find("timestamp=1&recvWindow=5000&signature="),
            std::string::npos);

  // No parameters: the timestamp opens the query.
  EXPECT_TRUE(signed_query("", kSecret, 5).starts_with("timestamp=5&signature="));
}

// Outside text is encoded as RFC 3986 does before it is signed, and the signature stays out
// of log lines.
TEST(SignedQuery, OutsideTextIsEncodedAndSecretsStayOutOfLogs) {
  const std::pair<const char*, const char*> cases[] = {
      {"a b", "a%20b"}, {"~", "~"},           {"*", "%2A"},      {"+", "%2B"},
      {"a&b=c", "a%26b%3Dc"}, {"BTC/USDT", "BTC%2FUSDT"}, {"\xc3\xa9", "%C3%A9"}, {"AZaz09-._", "AZaz09-._"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(encode_query({{"k", in}}), std::string("k=") + out) << in;

  const std::string text = signed_query(encode_query({{"newClientOrderId", "a b"}}), kSecret, 7);
  const std::string redacted = redacted_query(text);
  EXPECT_EQ(redacted.find(kSecret), std::string::npos);
  const auto sig = text.substr(text.find("signature=") + 10);
  EXPECT_EQ(redacted.find(sig), std::string::npos);
  EXPECT_TRUE(redacted.ends_with("signature=" + sig.substr(0, 4) + "..."));
}

}  // namespace
}  // namespace vantrell::exchange_core
