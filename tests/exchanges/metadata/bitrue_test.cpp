#include "exchanges/bitrue/records/metadata.h"

#include <gtest/gtest.h>

#include "base/serde/serde.h"
#include "tests/exchanges/metadata/helpers.h"

namespace vantrell::exchanges::bitrue::records {
namespace {

using test_metadata::dec;
using test_metadata::error_of;

TEST(BitrueContracts, DefaultsAndRequiredFields) {
  auto list = deserialize_bitrue_contracts(
      R"([{"symbol":"E-BTC-USDT","pricePrecision":1,"multiplier":"0.01","multiplierCoin":"BTC",)"
      R"("minOrderVolume":1,"status":1,"other":{"x":[1,2]}}])");
  ASSERT_TRUE(list) << list.error().to_string();
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0].min_order_money, Decimal::zero());
  EXPECT_EQ((*list)[0].multiplier, dec("0.01"));

  EXPECT_EQ(error_of(deserialize_bitrue_contracts(
                R"([{"symbol":"A","pricePrecision":1,"multiplier":"1","multiplierCoin":"A",)"
                R"("minOrderVolume":"1"}])")),
            "missing field `status`");
}

TEST(BitrueContracts, DecimalAndIntegerForms) {
  for (const char* m : {R"("0.01")", "0.01", R"("1e-2")"}) {
    auto list = deserialize_bitrue_contracts(
        std::string(R"([{"symbol":"A","pricePrecision":4,"multiplier":)") + m +
        R"(,"multiplierCoin":"A","minOrderVolume":"1","status":0}])");
    ASSERT_TRUE(list) << m << ": " << list.error().to_string();
    EXPECT_EQ((*list)[0].multiplier, dec("0.01")) << m;
  }
  EXPECT_NE(error_of(deserialize_bitrue_contracts(
                R"([{"symbol":"A","pricePrecision":"4","multiplier":"1","multiplierCoin":"A",)"
                R"("minOrderVolume":"1","status":0}])")),
            "ok");
}

TEST(BitrueContracts, ArrayForm) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {R"([["A",1,"1","A","2"]])", "invalid length 6, expected struct Contract with 7 elements"},
      {R"([["A",1,"1","A","2","3"]])",
       "invalid length 6, expected struct Contract with 7 elements"},
      {R"([["A",1,"1","A","2","3",5]])", "ok"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error_of(deserialize_bitrue_contracts(c.json)), c.error) << c.json;
  }
}

TEST(BitrueContracts, DuplicateFieldAndWholeListFailure) {
  EXPECT_EQ(error_of(deserialize_bitrue_contracts(
                R"([{"symbol":"A","symbol":"A","pricePrecision":1,"multiplier":"1",)"
                R"("multiplierCoin":"A","minOrderVolume":"1","status":0}])")),
            "duplicate field `symbol`");
  const std::string good =
      R"({"symbol":"A","pricePrecision":1,"multiplier":"1","multiplierCoin":"A","minOrderVolume":"1","status":0})";
  auto r = deserialize_bitrue_contracts("[" + good + "," + good + R"(,{"symbol":"C"}])");
  EXPECT_FALSE(r);
  EXPECT_EQ(error_of(deserialize_bitrue_contracts("[]")), "ok");
  EXPECT_NE(error_of(deserialize_bitrue_contracts("null")), "ok");
  EXPECT_NE(error_of(deserialize_bitrue_contracts("{}")), "ok");
}

TEST(BitrueFilter, ObjectFormTagAnywhere) {
  for (const char* json :
       {R"({"filterType":"PRICE_FILTER","tickSize":"0.01","priceScale":2})",
        R"({"tickSize":"0.01","priceScale":2,"filterType":"PRICE_FILTER"})",
        R"({"priceScale":2,"filterType":"PRICE_FILTER","extra":[{}],"tickSize":0.01})"}) {
    auto f = deserialize_bitrue_filter(json);
    ASSERT_TRUE(f) << json << ": " << f.error().to_string();
    EXPECT_EQ(*f, Filter(PriceFilter{2, dec("0.01")})) << json;
  }
  auto lot =
      deserialize_bitrue_filter(R"({"filterType":"LOT_SIZE","volumeScale":3,"stepSize":null})");
  ASSERT_TRUE(lot) << lot.error().to_string();
  EXPECT_EQ(*lot, Filter(LotSizeFilter{3, std::nullopt, std::nullopt}));
  auto other =
      deserialize_bitrue_filter(R"({"filterType":"MIN_NOTIONAL","priceScale":"x","a":[1]})");
  ASSERT_TRUE(other) << other.error().to_string();
  EXPECT_TRUE(std::holds_alternative<OtherFilter>(*other));
}

TEST(BitrueFilter, Errors) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {R"({"priceScale":2})", "missing field `filterType`"},
      {R"({"filterType":"LOT_SIZE","stepSize":"1"})", "missing field `volumeScale`"},
      {R"({"filterType":"PRICE_FILTER","filterType":"LOT_SIZE"})", "duplicate field `filterType`"},
      {R"({"filterType":"PRICE_FILTER","priceScale":1,"priceScale":2})",
       "duplicate field `priceScale`"},
      {R"("PRICE_FILTER")",
       "invalid type: string \"PRICE_FILTER\", expected internally tagged enum Filter"},
      {R"(null)", "invalid type: null, expected internally tagged enum Filter"},
      {R"([])", "missing field `filterType`"},
      {R"(["PRICE_FILTER"])",
       "invalid length 0, expected struct variant Filter::Price with 2 elements"},
      {R"(["LOT_SIZE"])",
       "invalid length 0, expected struct variant Filter::LotSize with 3 elements"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error_of(deserialize_bitrue_filter(c.json)), c.error) << c.json;
  }
  EXPECT_NE(
      error_of(deserialize_bitrue_filter(R"({"filterType":"PRICE_FILTER","priceScale":"2"})")),
      "ok");
  EXPECT_NE(error_of(deserialize_bitrue_filter(R"({"filterType":5})")), "ok");
  EXPECT_NE(error_of(deserialize_bitrue_filter(R"(["OTHER",1])")), "ok");
  EXPECT_NE(error_of(deserialize_bitrue_filter(R"(["PRICE_FILTER",1,"0.1",3])")), "ok");
}

TEST(BitrueFilter, ArrayForm) {
  auto p = deserialize_bitrue_filter(R"(["PRICE_FILTER",2])");
  ASSERT_TRUE(p) << p.error().to_string();
  EXPECT_EQ(*p, Filter(PriceFilter{2, std::nullopt}));
  auto l = deserialize_bitrue_filter(R"(["LOT_SIZE",1,"0.1","5"])");
  ASSERT_TRUE(l) << l.error().to_string();
  EXPECT_EQ(*l, Filter(LotSizeFilter{1, dec("0.1"), dec("5")}));
  auto o = deserialize_bitrue_filter(R"(["ANY"])");
  ASSERT_TRUE(o) << o.error().to_string();
  EXPECT_TRUE(std::holds_alternative<OtherFilter>(*o));
}

TEST(BitrueSymbols, FiltersListAndExportRoundTrip) {
  auto list = deserialize_bitrue_symbols(
      R"([{"symbol":"btcusdt","status":"TRADING","baseAsset":"btc","quoteAsset":"usdt","filters":[)"
      R"({"filterType":"PRICE_FILTER","priceScale":2,"tickSize":"0.01"},)"
      R"({"filterType":"LOT_SIZE","volumeScale":4,"stepSize":"0.0001","minVal":"5.0"},)"
      R"({"filterType":"MAX_NUM_ORDERS","limit":200}]},)"
      R"({"symbol":"x","status":"s","baseAsset":"a","quoteAsset":"b","filters":[]}])");
  ASSERT_TRUE(list) << list.error().to_string();
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].filters.size(), 3u);
  EXPECT_TRUE((*list)[1].filters.empty());

  BitrueCachedMetadata cached{SpotMetadata{*list}};
  std::string text = to_json(cached);
  EXPECT_NE(text.find(R"({"filterType":"PRICE_FILTER","priceScale":2,"tickSize":"0.01"})"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(R"({"filterType":"Other"})"), std::string::npos) << text;
  auto back = from_json<BitrueCachedMetadata>(text);
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(*back, cached);

  EXPECT_NE(
      error_of(deserialize_bitrue_symbols(
          R"([{"symbol":"x","status":"s","baseAsset":"a","quoteAsset":"b","filters":null}])")),
      "ok");
  // A failing filter fails the symbol list.
  EXPECT_EQ(
      error_of(deserialize_bitrue_symbols(
          R"([{"symbol":"x","status":"s","baseAsset":"a","quoteAsset":"b","filters":[{"a":1}]}])")),
      "missing field `filterType`");
}

}  // namespace
}  // namespace vantrell::exchanges::bitrue::records
