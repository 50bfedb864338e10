#include "exchanges/mexc/records/spot_symbol.h"

#include <gtest/gtest.h>

#include <string>

#include "base/serde/serde.h"

namespace vantrell::exchanges::mexc::records {
namespace {

// One record as an object; `extra` goes in after the first member, `replace` swaps a member.
std::string object(std::string_view status = "\"1\"", std::string_view base_precision = "8",
                   std::string_view extra = "", std::string_view size_precision = "\"0.0001\"") {
  std::string s = R"({"symbol":"BTCUSDT",)";
  s += extra;
  s += R"("status":)";
  s += status;
  s += R"(,"baseAsset":"BTC","baseAssetPrecision":)";
  s += base_precision;
  s += R"(,"quoteAsset":"USDT","quoteAssetPrecision":2,"baseCommissionPrecision":8,)"
       R"("quoteCommissionPrecision":2,"orderTypes":["LIMIT","MARKET"],)"
       R"("isSpotTradingAllowed":true,"isMarginTradingAllowed":false,)"
       R"("quoteAmountPrecision":"1","baseSizePrecision":)";
  s += size_precision;
  s += R"(,"permissions":["SPOT"],"quoteAmountPrecisionMarket":"1","maxQuoteAmount":"2000000"})";
  return s;
}

std::string error_of(std::string_view json) {
  auto r = deserialize_spot_symbol_info(json);
  if (r) return "<read>";
  return r.error().to_string();
}

TEST(MexcSpotSymbol, ReadsObjectsInOrder) {
  auto list = deserialize_spot_symbol_info("[" + object() + ", " + object("\"2\"") + "]");
  ASSERT_TRUE(list) << list.error().to_string();
  ASSERT_EQ(list->size(), 2u);
  const Symbol& s = (*list)[0];
  EXPECT_EQ(s.symbol, "BTCUSDT");
  EXPECT_EQ(s.base_asset_precision, 8u);
  EXPECT_EQ(s.order_types, (std::vector<std::string>{"LIMIT", "MARKET"}));
  EXPECT_TRUE(s.is_spot_trading_allowed);
  EXPECT_EQ(s.max_quote_amount, Decimal(2000000));
  EXPECT_EQ((*list)[1].status, "2");
  EXPECT_TRUE(deserialize_spot_symbol_info(" \n[ ]")->empty());
}

TEST(MexcSpotSymbol, OptionalDecimalsAbsentNullOrInAnyForm) {
  const std::string bare =
      R"([{"symbol":"A","status":"1","baseAsset":"A","baseAssetPrecision":1,"quoteAsset":"B",)"
      R"("quoteAssetPrecision":1,"baseCommissionPrecision":1,"quoteCommissionPrecision":1,)"
      R"("orderTypes":[],"isSpotTradingAllowed":false,"isMarginTradingAllowed":false,)"
      R"("permissions":[],"maxQuoteAmount":null}])";
  auto list = deserialize_spot_symbol_info(bare);
  ASSERT_TRUE(list) << list.error().to_string();
  const Symbol& s = list->front();
  EXPECT_FALSE(s.quote_amount_precision || s.base_size_precision ||
               s.quote_amount_precision_market || s.max_quote_amount);

  for (std::string_view form : {"\"0.0001\"", "0.0001", "\"1e-4\""}) {
    auto r = deserialize_spot_symbol_info("[" + object("\"1\"", "8", "", form) + "]");
    ASSERT_TRUE(r) << form << ": " << r.error().to_string();
    ASSERT_TRUE(r->front().base_size_precision);
    EXPECT_EQ(r->front().base_size_precision->to_string(), "0.0001") << form;
  }
  EXPECT_TRUE(error_of("[" + object("\"1\"", "8", "", "\"abc\"") + "]")
                  .starts_with("invalid value: string \"abc\", expected a Decimal type "
                               "representing a fixed-point number at line 1"));
  EXPECT_NE(error_of("[" + object("\"1\"", "8", "", "true") + "]")
                .find("invalid type: boolean `true`, expected a Decimal type representing a "
                      "fixed-point number"),
            std::string::npos);
}

TEST(MexcSpotSymbol, ErrorTexts) {
  struct Case {
    std::string json;
    std::string starts_with;
  };
  const Case cases[] = {
      {"[" + object("\"1\"", "\"8\"") + "]", "invalid type: string \"8\", expected u32 at line 1"},
      {"[" + object("\"1\"", "4294967296") + "]",
       "invalid value: integer `4294967296`, expected u32"},
      {"[" + object("\"1\"", "-1") + "]", "invalid value: integer `-1`, expected u32"},
      {"[" + object("\"1\"", "1.5") + "]", "invalid type: floating point `1.5`, expected u32"},
      {"[" + object("\"1\"", "8", R"("symbol":"X",)") + "]", "duplicate field `symbol`"},
      {R"([{"Symbol":"X","baseAsset":"B"}])", "missing field `symbol`"},
      {R"([{"symbol":"X","baseAsset":"B"}])", "missing field `status`"},
      {"{}", "invalid type: map, expected a sequence"},
      {"[1]", "invalid type: integer `1`, expected struct Symbol"},
      {R"([["A","1","A",1,"B",1,1,1,[],true,false,null,null,[],null]])",
       "invalid length 15, expected struct Symbol with 16 elements"},
      {"[" + object(), "EOF while parsing"},
      {R"([["A","1","A",1,"B",1,1,1,[],true,false,null,null,[],null,null,7]])",
       "trailing characters"},
      {R"([["A","1","A",1,"B",1,1,1,[],true,false,null,null,[],null,null,]])", "trailing comma"},
  };
  for (const auto& c : cases) {
    const std::string text = error_of(c.json);
    EXPECT_EQ(text.substr(0, c.starts_with.size()), c.starts_with) << text;
  }
}

TEST(MexcSpotSymbol, UnknownKeysAreSkippedAndArraysReadPositionally) {
  auto r = deserialize_spot_symbol_info(
      "[" + object("\"1\"", "8", R"("filters":[{"a":[1,{"b":2}]}],"makerCommission":"0.1",)") +
      "]");
  ASSERT_TRUE(r) << r.error().to_string();
  auto expected = deserialize_spot_symbol_info("[" + object() + "]");
  EXPECT_EQ(*r, *expected);

  auto positional = deserialize_spot_symbol_info(
      R"([["A","1","A",1,"B",2,3,4,["LIMIT"],true,false,"0.1",null,["SPOT"],null,"5"]])");
  ASSERT_TRUE(positional) << positional.error().to_string();
  EXPECT_EQ(positional->front().quote_commission_precision, 4u);
  EXPECT_EQ(positional->front().max_quote_amount, Decimal(5));
}

TEST(MexcSpotSymbol, CachedFormReadsBackUnchanged) {
  auto list = deserialize_spot_symbol_info("[" + object() + "]");
  ASSERT_TRUE(list);
  list->front().max_quote_amount.reset();
  const std::string text = to_json(*list);
  EXPECT_NE(text.find(R"("baseSizePrecision":"0.0001")"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("maxQuoteAmount":null)"), std::string::npos) << text;
  EXPECT_EQ(*deserialize_spot_symbol_info(text), *list);
}

TEST(MexcSpotSymbol, ListingRule) {
  Symbol allowed;
  allowed.status = "2";
  allowed.is_spot_trading_allowed = true;
  Symbol padded;
  padded.status = "1 ";
  Symbol by_status;
  by_status.status = "1";
  auto kept = listed_spot_symbols({allowed, padded, by_status});
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].status, "2");
  EXPECT_EQ(kept[1].status, "1");
}

TEST(MexcContractKeys, IndexByKey) {
  const std::pair<std::string_view, int> cases[] = {
      {"symbol", 0},     {"baseCoin", 1},   {"quoteCoin", 2},     {"contractSize", 3},
      {"priceScale", 4}, {"priceUnit", 5},  {"volScale", 6},      {"amountScale", 7},
      {"state", 8},      {"apiAllowed", 9}, {"type", 10},         {"maxLeverage", 11},
      {"maxVol", 12},    {"maxvol", 13},    {"riseFallRate", 13}, {"", 13},
      {"typeX", 13},
  };
  for (const auto& [key, index] : cases) {
    EXPECT_EQ(contract_field_from_key(key.data(), key.size()), index) << key;
  }
  EXPECT_EQ(contract_field("maxVol"), ContractField::MaxVol);
}

}  // namespace
}  // namespace vantrell::exchanges::mexc::records
