#include "exchanges/binance/rest/endpoint_overrides.h"

#include <gtest/gtest.h>

namespace vantrell::exchanges::binance {
namespace {

TEST(EndpointOverrides, AppliesNamedKeysAndKeepsTheRest) {
  const auto got = apply_endpoint_overrides(BinanceEndpoints{}, R"(
# the local simulator
binance.spot_rest = http://127.0.0.1:40001/
  binance.futures_stream=ws://127.0.0.1:40002
binance.ws_ca_file = /tmp/ca.pem
)");
  ASSERT_TRUE(got.has_value()) << got.error();
  EXPECT_EQ(got->spot_rest, "http://127.0.0.1:40001");
  EXPECT_EQ(got->futures_stream, "ws://127.0.0.1:40002");
  EXPECT_EQ(got->ws_ca_file, "/tmp/ca.pem");
  EXPECT_EQ(got->futures_rest, BinanceEndpoints{}.futures_rest);
  EXPECT_EQ(got->spot_ws_api, BinanceEndpoints{}.spot_ws_api);
}

TEST(EndpointOverrides, ABadLineFailsTheWholeText) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"binance.spot_rest = http://a\nbinance.spot = http://b", "line 2: unknown key \"binance.spot\""},
      {"binance.spot_rest http://a", "line 1: expected key = value"},
      {"\n\nbinance.futures_rest = ftp://a", "line 3: binance.futures_rest needs an http, https, ws or wss address"},
      {"binance.spot_rest = ", "line 1: binance.spot_rest needs an http, https, ws or wss address"},
      {"bybit.rest = http://a", "line 1: unknown key \"bybit.rest\""},
  };
  for (const auto& c : cases) {
    const auto got = apply_endpoint_overrides(BinanceEndpoints{}, c.text);
    ASSERT_FALSE(got.has_value()) << c.text;
    EXPECT_EQ(got.error(), c.error);
  }
  EXPECT_TRUE(apply_endpoint_overrides(BinanceEndpoints{}, "").has_value());
}

}  // namespace
}  // namespace vantrell::exchanges::binance
