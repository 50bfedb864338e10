#include <gtest/gtest.h>

#include "base/serde/serde.h"
#include "exchanges/hotcoin/records/metadata.h"
#include "exchanges/kucoin/records/metadata.h"
#include "exchanges/lighter/records/metadata.h"
#include "tests/exchanges/metadata/helpers.h"

namespace vantrell::exchanges {
namespace {

using test_metadata::dec;
using test_metadata::error_of;

TEST(HotcoinContracts, MinimalObjectTakesDefaults) {
  auto list = hotcoin::records::deserialize_hotcoin_contracts(
      R"([{"code":"btcusdt","base":"BTC","quote":"USDT","direction":1}])");
  ASSERT_TRUE(list) << list.error().to_string();
  hotcoin::records::Contract expected;
  expected.code = "btcusdt";
  expected.base = "BTC";
  expected.quote = "USDT";
  expected.direction = 1;
  EXPECT_EQ((*list)[0], expected);

  EXPECT_EQ(error_of(hotcoin::records::deserialize_hotcoin_contracts(
                R"([{"code":"a","base":"B","quote":"U"}])")),
            "missing field `direction`");
  EXPECT_NE(error_of(hotcoin::records::deserialize_hotcoin_contracts(
                R"([{"code":"a","base":"B","quote":"U","direction":"1"}])")),
            "ok");
  EXPECT_EQ(error_of(hotcoin::records::deserialize_hotcoin_contracts(R"([["a"]])")),
            "invalid length 2, expected struct Contract with 17 elements");
}

TEST(HotcoinContracts, LenientPrice) {
  struct Case {
    const char* value;
    std::optional<const char*> expected;
  };
  const Case cases[] = {
      {R"(" 12.50 ")", "12.50"},
      {"12.5", "12.5"},
      {"\"\xE3\x80\x80"
       "7\xC2\xA0\"",
       "7"},  // ideographic and no-break spaces
      {R"("abc")", std::nullopt},
      {R"("")", std::nullopt},
      {R"("1e-3")", std::nullopt},
      {"true", std::nullopt},
      {"null", std::nullopt},
      {R"({"a":[1,{"b":2}]})", std::nullopt},
      {"1e-7", std::nullopt},
      {"0.0001", "0.0001"},
      {"1e-5", "0.00001"},
      {"1e-6", std::nullopt},
      {"100.0", "100.0"},
      {"100", "100"},
      {"1e15", "1000000000000000.0"},
      {"1e16", std::nullopt},
  };
  for (const auto& c : cases) {
    auto list = hotcoin::records::deserialize_hotcoin_contracts(
        std::string(R"([{"code":"a","base":"B","quote":"U","direction":1,"price":)") + c.value +
        "}]");
    ASSERT_TRUE(list) << c.value << ": " << list.error().to_string();
    if (c.expected) {
      ASSERT_TRUE((*list)[0].price) << c.value;
      EXPECT_EQ((*list)[0].price->to_string(), *c.expected) << c.value;
    } else {
      EXPECT_EQ((*list)[0].price, std::nullopt) << c.value;
    }
  }
  // Malformed JSON is still an error; a repeated lenient key is a repeated field.
  EXPECT_NE(error_of(hotcoin::records::deserialize_lenient_decimal("[1,")), "ok");
  EXPECT_EQ(error_of(hotcoin::records::deserialize_hotcoin_contracts(
                R"([{"code":"a","base":"B","quote":"U","direction":1,"price":null,"price":"1"}])")),
            "duplicate field `price`");
}

TEST(HotcoinSymbols, DecimalKind) {
  const std::string base =
      R"({"symbol":"btc_usdt","baseCurrency":"btc","quoteCurrency":"usdt","pricePrecision":2,"amountPrecision":4,"state":"1")";
  auto list = hotcoin::records::deserialize_hotcoin_symbols(
      "[" + base + R"(,"minOrderAmount":"1e-3","maxOrderCount":5})" + "]");
  ASSERT_TRUE(list) << list.error().to_string();
  EXPECT_EQ((*list)[0].min_order_amount, dec("0.001"));
  EXPECT_EQ((*list)[0].max_order_count, dec("5"));
  EXPECT_EQ((*list)[0].symbol_partition, "");
  EXPECT_NE(error_of(hotcoin::records::deserialize_hotcoin_symbols(
                "[" + base + R"(,"minOrderAmount":null})" + "]")),
            "ok");

  hotcoin::records::HotcoinCachedMetadata cached{hotcoin::records::SpotMetadata{*list}};
  auto back = from_json<hotcoin::records::HotcoinCachedMetadata>(to_json(cached));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, cached);
}

const char* kKucoinSymbol =
    R"({"symbol":"BTC-USDT","name":"BTC-USDT","baseCurrency":"BTC","quoteCurrency":"USDT",)"
    R"("feeCurrency":"USDT","market":"USDS","baseIncrement":"0.00000001","quoteIncrement":"0.000001",)"
    R"("priceIncrement":"0.1","baseMinSize":"0.00001","quoteMinSize":"0.1","baseMaxSize":"10000000000",)"
    R"("quoteMaxSize":"99999999")";

TEST(KucoinSymbols, OptionalAndRequired) {
  auto list = kucoin::records::deserialize_kucoin_symbols(
      std::string("[") + kKucoinSymbol + R"(,"minFunds":null,"enableTrading":true}])");
  ASSERT_TRUE(list) << list.error().to_string();
  EXPECT_EQ((*list)[0].min_funds, std::nullopt);
  EXPECT_FALSE((*list)[0].is_margin_enabled);
  EXPECT_TRUE((*list)[0].enable_trading);

  struct Case {
    const char* tail;
    const char* error;
  };
  const Case cases[] = {
      {R"(})", "missing field `enableTrading`"},
      {R"(,"enableTrading":"true"})", nullptr},
      {R"(,"minFunds":"abc","enableTrading":true})", nullptr},
      {R"(,"EnableTrading":true})", "missing field `enableTrading`"},
  };
  for (const auto& c : cases) {
    auto r = kucoin::records::deserialize_kucoin_symbols(std::string("[") + kKucoinSymbol + c.tail +
                                                         "]");
    if (c.error) {
      EXPECT_EQ(error_of(r), c.error) << c.tail;
    } else {
      EXPECT_NE(error_of(r), "ok") << c.tail;
    }
  }
}

TEST(KucoinContracts, ExpireDateAndRoundTrip) {
  const std::string base =
      R"({"symbol":"XBTUSDTM","rootSymbol":"USDT","type":"FFWCSX","baseCurrency":"XBT","quoteCurrency":"USDT",)"
      R"("settleCurrency":"USDT","multiplier":0.001,"lotSize":1,"tickSize":0.1,"maxOrderQty":1000000,)"
      R"("maxPrice":1000000.0,"status":"Open","turnoverOf24h":"12.5")";
  auto c = kucoin::records::deserialize_kucoin_contract(base + R"(,"expireDate":null})");
  ASSERT_TRUE(c) << c.error().to_string();
  EXPECT_EQ(c->expire_date, std::nullopt);
  EXPECT_EQ(c->multiplier, dec("0.001"));
  EXPECT_EQ(c->turnover_of_24h, dec("12.5"));
  EXPECT_NE(error_of(kucoin::records::deserialize_kucoin_contract(base + R"(,"expireDate":1.5})")),
            "ok");

  kucoin::records::KucoinCachedMetadata cached{kucoin::records::FuturesMetadata{{*c}}};
  std::string text = to_json(cached);
  EXPECT_NE(text.find(R"("expireDate":null)"), std::string::npos) << text;
  auto back = from_json<kucoin::records::KucoinCachedMetadata>(text);
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(*back, cached);
}

TEST(LighterOrderBookMetas, TextsAndIntegers) {
  const std::string base =
      R"({"symbol":"ETH","market_type":"perp","base_asset_id":1,"quote_asset_id":2,)"
      R"("status":"active","maker_fee":"0.0000","min_base_amount":"0.0050","min_quote_amount":"10.000000",)"
      R"("supported_size_decimals":4,"supported_price_decimals":2,"supported_quote_decimals":6)";
  auto list = lighter::records::deserialize_lighter_order_book_metas(
      "[" + base + R"(,"market_id":0,"taker_fee":"0.0000"})" + "]");
  ASSERT_TRUE(list) << list.error().to_string();
  EXPECT_EQ((*list)[0].liquidation_fee, "");
  EXPECT_EQ((*list)[0].order_quote_limit, "");
  for (const char* bad : {R"(,"market_id":0,"taker_fee":0})", R"(,"taker_fee":"0","market_id":-1})",
                          R"(,"taker_fee":"0","market_id":4294967296})"}) {
    EXPECT_NE(
        error_of(lighter::records::deserialize_lighter_order_book_metas("[" + base + bad + "]")),
        "ok")
        << bad;
  }
  EXPECT_EQ(error_of(lighter::records::deserialize_lighter_order_book_metas("null")),
            "invalid type: null, expected a sequence");
  EXPECT_EQ(error_of(lighter::records::deserialize_lighter_order_book_metas(R"([[0,"ETH"]])")),
            "invalid length 2, expected struct OrderBookMeta with 15 elements");
}

}  // namespace
}  // namespace vantrell::exchanges
