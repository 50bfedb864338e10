#include <gtest/gtest.h>

#include "base/serde/serde.h"
#include "exchanges/blofin/records/records.h"

namespace {

using namespace vantrell::exchanges::blofin::records;
using vantrell::Decimal;
using vantrell::JsonValue;

JsonValue tree(std::string_view json) {
  return *JsonValue::parse(json);
}

template <class T>
std::string first(std::string_view json) {
  auto r = vantrell::from_json_value<std::vector<T>>(tree(json));
  return r ? std::string("ok") : r.error().to_string();
}

struct Case {
  std::string_view json;
  std::string_view want;
};

TEST(BlofinRecords, PositionRules) {
  auto p = read_positions(tree(R"([{"instId":"BTC-USDT","marginRatio":"","liquidationPrice":null,
      "positions":"","averagePrice":"1.5e3","leverage":"10","adl":"1","bonus":{"x":1}}])"));
  ASSERT_TRUE(p) << p.error().to_string();
  EXPECT_FALSE((*p)[0].margin_ratio);
  EXPECT_FALSE((*p)[0].liquidation_price);
  EXPECT_TRUE((*p)[0].positions.is_zero());
  EXPECT_EQ((*p)[0].average_price, Decimal(1500));
  EXPECT_EQ((*p)[0].leverage, Decimal(10));
  EXPECT_EQ((*p)[0].adl, "1");
  auto arr = read_positions(tree(R"([["p1","BTC-USDT"]])"));
  ASSERT_TRUE(arr);
  EXPECT_EQ((*arr)[0].position_id, "p1");
  EXPECT_EQ((*arr)[0].inst_id, "BTC-USDT");
  EXPECT_TRUE(read_positions(tree("[]"))->empty());

  std::string twenty_one = "[[" + std::string("\"\",") + "\"X\"";
  for (int i = 0; i < 19; ++i) twenty_one += ",\"\"";
  twenty_one += "]]";
  const Case cases[] = {
      {R"([{}])", "missing field `instId`"},
      {R"([{"INSTID":"X"}])", "missing field `instId`"},
      {R"([{"instId":"X","positions":null}])", "invalid type: null, expected a string"},
      {R"([{"instId":"X","leverage":10}])", "invalid type: integer `10`, expected a string"},
      {R"([{"instId":"X","averagePrice":"1,5"}])", "Invalid decimal: unknown character"},
      {R"([{"instId":"X","adl":1}])", "invalid type: integer `1`, expected a string"},
      {R"([{"instId":"X","markPrice":"a","leverage":"b"}])", "Invalid decimal: unknown character"},
      {R"([{"instId":"X"},{"instId":"Y"},{"positionId":"Z"}])", "missing field `instId`"},
      {R"({})", "invalid type: map, expected a sequence"},
      {R"([["p1"]])", "invalid length 1, expected struct Position with 20 elements"},
      {twenty_one, "invalid length 21, expected fewer elements in array"},
      {R"([5])", "invalid type: integer `5`, expected struct Position"},
  };
  for (const auto& c : cases) EXPECT_EQ(first<Position>(c.json), c.want) << c.json;
  // Of two bad values the first key in byte order reports: leverage before markPrice.
  EXPECT_EQ(first<Position>(R"([{"instId":"X","markPrice":"a","leverage":null}])"),
            "invalid type: null, expected a string");
}

TEST(BlofinRecords, AccountAndFunding) {
  EXPECT_TRUE(read_account_data(tree("{}"))->has_value());
  EXPECT_FALSE(read_account_data(tree("[]"))->has_value());
  auto last = read_account_data(tree(
      R"([{"ts":"1"},{"ts":"2","totalEquity":"","details":[{"currency":"USDT","frozen":""}]}])"));
  ASSERT_TRUE(last && *last);
  EXPECT_EQ((*last)->ts, "2");
  EXPECT_FALSE((*last)->total_equity);
  EXPECT_TRUE((*last)->details[0].frozen.is_zero());
  EXPECT_FALSE((*last)->details[0].unrealized_pnl);
  const Case account[] = {
      {R"({"details":[{"currency":"A"},{"currency":"B"},{"equity":"1"}]})",
       "missing field `currency`"},
      {R"({"details":[{"currency":"A","frozen":null}]})", "invalid type: null, expected a string"},
      {R"({"totalEquity":100})", "invalid type: integer `100`, expected a string"},
      {R"({"details":null})", "invalid type: null, expected a sequence"},
      {R"({"details":{}})", "invalid type: map, expected a sequence"},
      {R"({"details":[[]]})",
       "invalid length 0, expected struct AccountBalanceDetail with 6 elements"},
      {R"([["1",null,null,[],5]])", "invalid length 5, expected fewer elements in array"},
      {R"("x")", "invalid type: string \"x\", expected struct AccountEvent"},
  };
  for (const auto& c : account)
    EXPECT_EQ(read_account_data(tree(c.json)).error().to_string(), c.want) << c.json;

  auto rates = read_funding_rates(tree(
      R"([{"fundingRate":"0.0001"},{"fundingRate":"1e-4","instId":"X","nextFundingTime":5},{"fundingRate":""}])"));
  ASSERT_TRUE(rates);
  EXPECT_EQ((*rates)[0].funding_rate, (*rates)[1].funding_rate);
  EXPECT_TRUE((*rates)[2].funding_rate.is_zero());
  const Case funding[] = {
      {R"([{"instId":"X"}])", "missing field `fundingRate`"},
      {R"([{"fundingRate":0.0001}])", "invalid type: floating point `0.0001`, expected a string"},
      {R"([{"fundingRate":null}])", "invalid type: null, expected a string"},
      {R"([{"fundingRate":"1","fundingTime":5}])", "invalid type: integer `5`, expected a string"},
      {R"([["X"]])", "invalid length 1, expected struct FundingRateData with 3 elements"},
  };
  for (const auto& c : funding) EXPECT_EQ(first<FundingRateData>(c.json), c.want) << c.json;
}

TEST(BlofinRecords, Orders) {
  auto o = read_orders(tree(
      R"([{"instId":"X","price":"","size":"","reduceOnly":false,"state":"CANCELED","tradeId":7}])"));
  ASSERT_TRUE(o);
  EXPECT_FALSE((*o)[0].price);
  EXPECT_EQ((*o)[0].state, "CANCELED");
  EXPECT_EQ(first<Order>(R"([["a","b","X"]])"), "ok");
  const Case orders[] = {
      {R"([{}])", "missing field `instId`"},
      {R"([{"instId":"X","size":null}])", "invalid type: null, expected a string"},
      {R"([{"instId":"X","orderId":null}])", "invalid type: null, expected a string"},
      {R"([{"instId":"X","orderId":5}])", "invalid type: integer `5`, expected a string"},
      {R"([{"instId":"X","reduceOnly":"true"}])",
       "invalid type: string \"true\", expected a boolean"},
      {R"([{"instId":"X","reduceOnly":null}])", "invalid type: null, expected a boolean"},
      {R"([{"instId":"X","tpTriggerPriceType":null}])", "invalid type: null, expected a string"},
      {R"([{"instId":"X","createTime":1}])", "invalid type: integer `1`, expected a string"},
      {R"([["a","b"]])", "invalid length 2, expected struct Order with 32 elements"},
  };
  for (const auto& c : orders) EXPECT_EQ(first<Order>(c.json), c.want) << c.json;

  auto tpsl = read_tpsl_orders(tree(
      R"([{"instId":"X","tpTriggerPrice":"","slTriggerPrice":null,"size":"0.01"},{"instId":"Y"}])"));
  ASSERT_TRUE(tpsl);
  EXPECT_FALSE((*tpsl)[0].tp_trigger_price);
  EXPECT_EQ((*tpsl)[0].size, Decimal::parse_or_panic("0.01"));
  EXPECT_EQ(first<TpSlOrder>(R"([{"instId":"X","size":1}])"),
            "invalid type: integer `1`, expected a string");
  EXPECT_EQ(first<TpSlOrder>(R"([{"instId":"X","leverage":null}])"),
            "invalid type: null, expected a string");
  EXPECT_EQ(first<TpSlOrder>(R"([["t"]])"),
            "invalid length 1, expected struct TpSlOrder with 18 elements");

  auto algo = read_algo_orders(tree(R"([{"instId":"X","triggerPrice":"","actualSize":null,
      "attachAlgoOrders":[{"tpTriggerPriceType":""},{"tpTriggerPriceType":null},{},[]]}])"));
  ASSERT_TRUE(algo) << algo.error().to_string();
  const auto& att = (*algo)[0].attach_algo_orders;
  EXPECT_EQ(att[0].tp_trigger_price_type, std::optional<std::string>(""));
  EXPECT_FALSE(att[1].tp_trigger_price_type);
  EXPECT_EQ(att[2], AlgoAttached{});
  EXPECT_EQ(att[3], AlgoAttached{});
  EXPECT_TRUE((*algo)[0].trigger_price.is_zero());
  const Case algos[] = {
      {R"([{"instId":"X","attachAlgoOrders":null}])", "invalid type: null, expected a sequence"},
      {R"([{"instId":"X","triggerPrice":null}])", "invalid type: null, expected a string"},
      {R"([{"instId":"X","attachAlgoOrders":[{"tpTriggerPriceType":1}]}])",
       "invalid type: integer `1`, expected a string"},
      {R"([{"instId":"X","attachAlgoOrders":[5]}])",
       "invalid type: integer `5`, expected struct AlgoAttached"},
      {R"([{"instId":"X","attachAlgoOrders":[[null,null,null,null,null,null,null]]}])",
       "invalid length 7, expected fewer elements in array"},
      {R"([{"instId":"X"},{}])", "missing field `instId`"},
      {R"([[]])", "invalid length 2, expected struct AlgoOrder with 15 elements"},
  };
  for (const auto& c : algos) EXPECT_EQ(first<AlgoOrder>(c.json), c.want) << c.json;
}

TEST(BlofinRecords, PublicTradesAndRows) {
  auto t = read_trades(tree(
      R"([{"instId":"BTC-USDT","tradeId":"1","price":"27000.5","size":"0.1","side":"buy","side":"sell","ts":"1700"},["2","buy","1","2"]])"));
  ASSERT_TRUE(t) << t.error().to_string();
  EXPECT_EQ((*t)[0].side, "sell");
  EXPECT_EQ((*t)[0].ts, "1700");
  EXPECT_EQ((*t)[1].ts, "");
  EXPECT_EQ(read_trades(tree(R"([{"price":"","size":"1"}])"))->at(0).price, Decimal(0));
  const Case trades[] = {
      {R"([{"price":27000.5,"size":"1"}])",
       "invalid type: floating point `27000.5`, expected a string"},
      {R"([{"price":" 1","size":"1"}])", "Invalid decimal: unknown character"},
      {R"([{"price":"1"}])", "missing field `size`"},
      {R"([["1","buy"]])", "invalid length 2, expected struct TradeData with 5 elements"},
      {R"([["1","buy","1","1","t","x"]])", "invalid length 6, expected fewer elements in array"},
      {R"([{"price":"1","size":"1","side":null}])", "invalid type: null, expected a string"},
      {R"({})", "invalid type: map, expected a sequence"},
  };
  for (const auto& c : trades)
    EXPECT_EQ(read_trades(tree(c.json)).error().to_string(), c.want) << c.json;

  auto rows = read_text_rows(tree(R"([["1","2"],["1","2","3","4","5","6"],[]])"));
  ASSERT_TRUE(rows);
  EXPECT_EQ((*rows)[1].size(), 6u);
  EXPECT_EQ(read_text_rows(tree(R"([["1",2]])")).error().to_string(),
            "invalid type: integer `2`, expected a string");
  EXPECT_EQ(read_text_rows(tree(R"({})")).error().to_string(),
            "invalid type: map, expected a sequence");
  EXPECT_EQ(read_text_rows(tree(R"(["1"])")).error().to_string(),
            "invalid type: string \"1\", expected a sequence");
}

}  // namespace
