#include "core/exchanges/common/signed_query.h"

#include <gtest/gtest.h>

namespace vantrell::core::exchanges::common {
namespace {

constexpr std::string_view kSecret =
    "NhqPtmdSJYdKjVHjA7PZj4Mge3R5YNiP1e3UZjInClVN65XAbvqqM6A7H5fATj0j";

TEST(SignedQuery, PublishedExampleSignature) {
  EXPECT_EQ(hmac_sha256_hex(kSecret,
                            "symbol=LTCBTC&side=BUY&type=LIMIT&timeInForce=GTC&quantity=1&price=0."
                            "1&recvWindow=5000&timestamp=1499827319559"),
            "c8db56825ae71d6d79447849e617115f4a920fa2acdcab2b053c4b2838bd6b71");
}

TEST(SignedQuery, OrderTimestampThenSignatureLast) {
  SignedQuery q;
  q.add("symbol", "LTCBTC").add("side", "BUY").add_if("price", std::nullopt);
  const std::string text = q.signed_text(kSecret, 1499827319559);
  const std::string unsigned_part = "symbol=LTCBTC&side=BUY&timestamp=1499827319559";
  ASSERT_TRUE(text.starts_with(unsigned_part + "&signature="));
  EXPECT_EQ(text.substr(unsigned_part.size() + 11), hmac_sha256_hex(kSecret, unsigned_part));

  SignedQueryStyle style;
  style.recv_window_ms = 5000;
  const std::string with_window = q.signed_text(kSecret, 1, style);
  EXPECT_NE(with_window.find("timestamp=1&recvWindow=5000&signature="), std::string::npos);

  // No parameters: the timestamp opens the query.
  EXPECT_TRUE(SignedQuery{}.signed_text(kSecret, 5).starts_with("timestamp=5&signature="));
}

TEST(SignedQuery, OutsideTextIsEncodedAndSecretsStayOutOfLogs) {
  SignedQuery q;
  q.add("newClientOrderId", "a b&c=d/é");
  EXPECT_EQ(q.text(), "newClientOrderId=a+b%26c%3Dd%2F%C3%A9");
  EXPECT_EQ(form_encode("AZaz09*-._"), "AZaz09*-._");

  const std::string text = q.signed_text(kSecret, 7);
  const std::string redacted = redacted_query(text);
  EXPECT_EQ(redacted.find(kSecret), std::string::npos);
  const auto sig = text.substr(text.find("signature=") + 10);
  EXPECT_EQ(redacted.find(sig), std::string::npos);
  EXPECT_TRUE(redacted.ends_with("signature=" + sig.substr(0, 4) + "..."));
}

}  // namespace
}  // namespace vantrell::core::exchanges::common
