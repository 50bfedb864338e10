#include <gtest/gtest.h>

#include "base/serde/serde.h"
#include "exchanges/alor/records/orderbook.h"
#include "exchanges/mexc/records/futures_symbol.h"
#include "tests/exchanges/metadata/helpers.h"

namespace vantrell::exchanges {
namespace {

using test_metadata::dec;
using test_metadata::error_of;

std::string mexc_contract(std::string_view overrides) {
  return std::string(
             R"([{"symbol":"BTC_USDT","baseCoin":"BTC","quoteCoin":"USDT","contractSize":0.0001,)"
             R"("priceUnit":"0.1","volScale":0,"amountScale":4,"state":0,"type":1)") +
         std::string(overrides) + "}]";
}

TEST(MexcFuturesSymbols, DefaultsRangesAndRoundTrip) {
  auto list = mexc::records::deserialize_futures_symbols(
      mexc_contract(R"(,"priceScale":1,"apiAllowed":true)"));
  ASSERT_TRUE(list) << list.error().to_string();
  EXPECT_EQ((*list)[0].max_leverage, 0u);
  EXPECT_EQ((*list)[0].max_vol, Decimal::zero());
  EXPECT_EQ((*list)[0].contract_size, dec("0.0001"));

  EXPECT_EQ(
      error_of(mexc::records::deserialize_futures_symbols(mexc_contract(R"(,"priceScale":1)"))),
      "missing field `apiAllowed`");
  for (const char* bad :
       {R"(,"priceScale":4294967296,"apiAllowed":true)", R"(,"priceScale":-1,"apiAllowed":true)",
        R"(,"priceScale":1.5,"apiAllowed":true)", R"(,"priceScale":"1","apiAllowed":true)"}) {
    EXPECT_NE(error_of(mexc::records::deserialize_futures_symbols(mexc_contract(bad))), "ok")
        << bad;
  }
  std::string state256 = mexc_contract(R"(,"priceScale":1,"apiAllowed":true)");
  state256.replace(state256.find(R"("state":0)"), 9, R"("state":256)");
  EXPECT_NE(error_of(mexc::records::deserialize_futures_symbols(state256)), "ok");

  mexc::records::MexcCachedMetadata cached{mexc::records::FuturesMetadata{*list}};
  auto back = from_json<mexc::records::MexcCachedMetadata>(to_json(cached));
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(*back, cached);
}

TEST(AlorOrderbookLevels, Reading) {
  auto levels = alor::records::deserialize_alor_orderbook_levels(
      R"([{"price":101.5,"volume":"10","extra":{"a":[1]}},[100,"3"],{"volume":1,"price":"99"}])");
  ASSERT_TRUE(levels) << levels.error().to_string();
  ASSERT_EQ(levels->size(), 3u);
  EXPECT_EQ((*levels)[0], (alor::records::OrderbookLevel{dec("101.5"), dec("10")}));
  EXPECT_EQ((*levels)[1], (alor::records::OrderbookLevel{dec("100"), dec("3")}));
  EXPECT_EQ((*levels)[2].price, dec("99"));

  struct Case {
    const char* json;
    const char* error;  // null: any error
  };
  const Case cases[] = {
      {"[]", "ok"},
      {"null", "invalid type: null, expected a sequence"},
      {R"([{"price":"1"}])", "missing field `volume`"},
      {R"([["1"]])", "invalid length 1, expected struct OrderbookLevel with 2 elements"},
      {R"([[]])", "invalid length 0, expected struct OrderbookLevel with 2 elements"},
      {R"([{"price":"1","price":"2","volume":"1"}])", "duplicate field `price`"},
      {R"([{"price":null,"volume":"1"}])", nullptr},
      {R"(["x"])", "invalid type: string \"x\", expected struct OrderbookLevel"},
  };
  for (const auto& c : cases) {
    auto r = alor::records::deserialize_alor_orderbook_levels(c.json);
    if (c.error) {
      EXPECT_EQ(error_of(r), c.error) << c.json;
    } else {
      EXPECT_NE(error_of(r), "ok") << c.json;
    }
  }
}

}  // namespace
}  // namespace vantrell::exchanges
