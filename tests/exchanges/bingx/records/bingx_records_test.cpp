#include <gtest/gtest.h>

#include "base/log/capture.h"
#include "base/serde/serde.h"
#include "exchanges/bingx/records/market.h"
#include "exchanges/bingx/records/user_data.h"

namespace {

using namespace vantrell::exchanges::bingx::records;
using vantrell::Decimal;
using vantrell::JsonValue;

template <class T>
std::string tree_result(std::string_view json) {
  auto v = JsonValue::parse(json);
  if (!v) return "parse: " + v.error().to_string();
  auto r = vantrell::from_json_value<T>(*v);
  return r ? std::string("ok") : r.error().to_string();
}

struct Case {
  std::string_view json;
  std::string_view want;
};

TEST(BingxMarketRecords, KlinePayload) {
  auto k = vantrell::from_json_value<KlinePayload>(
      *JsonValue::parse(R"({"open":"1","h":"2","l":"0.5","c":"1.5","v":"10"})"));
  ASSERT_TRUE(k);
  EXPECT_EQ(k->o, Decimal(1));
  EXPECT_EQ(k->s, "");
  EXPECT_EQ(k->T, 0);
  const Case cases[] = {
      {R"({"o":"1","open":"1","h":"2","l":"0.5","c":"1.5","v":"10"})", "duplicate field `o`"},
      {R"({"o":"1","h":"2","l":"0.5","c":"1.5"})", "missing field `v`"},
      {R"(["BTC-USDT","1m",1,2,"1","2","0.5","1.5","10"])", "ok"},
      {R"(["BTC-USDT"])", "invalid length 4, expected struct KlinePayload with 9 elements"},
      {R"(["BTC-USDT","1m",1,2,"1","2","0.5","1.5"])",
       "invalid length 8, expected struct KlinePayload with 9 elements"},
      {R"(["BTC-USDT","1m",1,2,"1","2","0.5","1.5","10",0])",
       "invalid length 10, expected fewer elements in array"},
      {R"({"t":"1","o":"1","h":"2","l":"0.5","c":"1.5","v":"10"})",
       "invalid type: string \"1\", expected i64"},
      {R"({"t":1.5,"o":"1","h":"2","l":"0.5","c":"1.5","v":"10"})",
       "invalid type: floating point `1.5`, expected i64"},
      {R"({"t":-1,"o":"1","h":"2","l":"0.5","c":"1.5","v":"10"})", "ok"},
      {R"({"o":"1x","h":"2","l":"0.5","c":"1.5","v":"10"})", "Invalid decimal: unknown character"},
      {R"({"o":true,"h":"2","l":"0.5","c":"1.5","v":"10"})",
       "invalid type: boolean `true`, expected decimal as number or string"},
      {R"(5)", "invalid type: integer `5`, expected struct KlinePayload"},
  };
  for (const auto& c : cases) EXPECT_EQ(tree_result<KlinePayload>(c.json), c.want) << c.json;
  EXPECT_EQ(tree_result<KlineEvent>(R"({"kline":{"o":1,"h":2,"l":0.5,"c":1.5,"v":10}})"), "ok");
  EXPECT_EQ(tree_result<KlineEvent>(R"({})"), "missing field `K`");
  EXPECT_EQ(tree_result<KlineEvent>(R"([])"),
            "invalid length 0, expected struct KlineEvent with 1 element");
}

TEST(BingxMarketRecords, TradeEventAndDecimals) {
  for (std::string_view id : {R"("42")", R"("+42")", "42"}) {
    auto t = vantrell::from_json_value<TradeEvent>(
        *JsonValue::parse(fmt::format(R"({{"t":{},"p":"1","q":"2"}})", id)));
    ASSERT_TRUE(t) << id;
    EXPECT_EQ(t->t, 42);
  }
  const Case cases[] = {
      {R"({"t":"","p":"1","q":"2"})", "cannot parse integer from empty string"},
      {R"({"t":"4a","p":"1","q":"2"})", "invalid digit found in string"},
      {R"({"t":null,"p":"1","q":"2"})", "invalid type: null, expected i64 as number or string"},
      {R"({"m":"true","p":"1","q":"2"})", "invalid type: string \"true\", expected a boolean"},
      {R"({"s":null,"p":"1","q":"2"})", "invalid type: null, expected a string"},
      {R"(["X", 1])", "invalid length 2, expected struct TradeEvent with 6 elements"},
      {R"({"p":"1","q":"2","E":[1],"n":{}})", "ok"},
  };
  for (const auto& c : cases) EXPECT_EQ(tree_result<TradeEvent>(c.json), c.want) << c.json;

  for (std::string_view text : {R"("1500")", R"("1.5e3")", R"("1.5E3")", "1500.0", "1500"}) {
    auto d = decimal_number_or_string(*JsonValue::parse(text));
    ASSERT_TRUE(d) << text;
    EXPECT_EQ(*d, Decimal(1500)) << text;
  }
  EXPECT_EQ(decimal_number_or_string(*JsonValue::parse("0.1"))->to_string(), "0.1");
  EXPECT_EQ(decimal_number_or_string(*JsonValue::parse("null")).error().to_string(),
            "invalid type: null, expected decimal as number or string");
  EXPECT_EQ(decimal_number_or_string(*JsonValue::parse("[1]")).error().to_string(),
            "invalid type: sequence, expected decimal as number or string");
  EXPECT_FALSE(decimal_number_or_string(*JsonValue::parse(R"("1x")")));
}

TEST(BingxMarketRecords, TextLevelPairs) {
  auto side = read_text_level_pairs(*JsonValue::parse(R"([["1.5","2"],["1.4","0"]])"));
  ASSERT_TRUE(side);
  EXPECT_EQ((*side)[1], (std::pair<std::string, std::string>{"1.4", "0"}));
  EXPECT_TRUE(read_text_level_pairs(*JsonValue::parse("[]"))->empty());
  const Case cases[] = {
      {R"([["1"]])", "invalid length 1, expected an array of length 2"},
      {R"([[]])", "invalid length 0, expected an array of length 2"},
      {R"([["1","2","3"]])", "invalid length 3, expected fewer elements in array"},
      {R"([["1",2]])", "invalid type: integer `2`, expected a string"},
      {R"(["1"])", "invalid type: string \"1\", expected an array of length 2"},
      {R"({})", "invalid type: map, expected a sequence"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read_text_level_pairs(*JsonValue::parse(c.json)).error().to_string(), c.want)
        << c.json;
  }
}

constexpr std::string_view kBalances =
    R"("balances":[{"asset":"USDT","free":"10.5","locked":"0"}])";

TEST(BingxUserData, SpotDispatch) {
  std::vector<SpotPrivateEvent> same;
  for (std::string_view name : {"outboundAccountPosition", "ACCOUNT_UPDATE", "balanceUpdate"}) {
    auto e = read_spot_private_event(fmt::format(R"({{"e":"{}",{}}})", name, kBalances));
    ASSERT_TRUE(e) << name;
    same.push_back(*e);
  }
  EXPECT_EQ(same[0], same[1]);
  EXPECT_EQ(same[1], same[2]);
  const auto& item = std::get<spot::BalanceUpdate>(same[0]).B.at(0);
  EXPECT_EQ(item.a, "USDT");
  EXPECT_EQ(item.f, Decimal::parse_or_panic("10.5"));
  EXPECT_TRUE(item.l.is_zero());

  auto order = read_spot_private_event(R"({"e":"executionReport","s":"BTC-USDT"})");
  ASSERT_TRUE(order);
  EXPECT_EQ(std::get<spot::OrderUpdate>(*order).s, "BTC-USDT");
  EXPECT_EQ(std::get<spot::OrderUpdate>(*order).i, 0);
  auto twice =
      read_spot_private_event(R"({"e":"executionReport","l":"1","l":"2","clientOrderID":"c"})");
  ASSERT_TRUE(twice);
  EXPECT_EQ(std::get<spot::OrderUpdate>(*twice).l, Decimal(2));
  EXPECT_EQ(std::get<spot::OrderUpdate>(*twice).c, "c");
  auto array_item = read_spot_private_event(R"({"e":"balanceUpdate","B":[["BTC"]]})");
  ASSERT_TRUE(array_item);
  EXPECT_EQ(read_spot_private_event(R"({"e":"listenKeyExpired","B":null})"),
            std::optional<SpotPrivateEvent>(ListenKeyExpired{}));

  for (std::string_view none :
       {R"({"B":[]})", R"({"e":5})", R"({"e":"BalanceUpdate"})", R"({"e":"other"})",
        R"([{"e":"balanceUpdate"}])", "not json",
        R"({"e":"balanceUpdate","B":[{"a":"X","asset":"X"}]})", R"({"e":"balanceUpdate","B":[[]]})",
        R"({"e":"balanceUpdate","B":null})", R"({"e":"balanceUpdate","B":[{"free":"1"}]})",
        R"({"e":"executionReport","s":null})", R"({"e":"executionReport","m":"true"})",
        R"({"e":"ORDER_TRADE_UPDATE","o":{"s":"X"}})",
        R"({"e":"executionReport","c":"a","clientOrderID":"b"})",
        R"({"e":"executionReport","T":"1"})", R"({"e":"executionReport","T":1.5})",
        R"({"e":"executionReport","q":true})"}) {
    EXPECT_FALSE(read_spot_private_event(none)) << none;
  }
}

TEST(BingxUserData, FuturesDispatch) {
  auto account = read_futures_private_event(
      R"({"e":"ACCOUNT_UPDATE","E":1,"a":{"m":"ORDER","B":[{"asset":"USDT","walletBalance":"5","crossWalletBalance":"9"}],
          "P":[{"symbol":"X","s":"BTC-USDT","pa":"0.5","ps":"SHORT"}]}})");
  ASSERT_TRUE(account);
  const auto& frame = std::get<AccountUpdate>(*account).frame;
  EXPECT_EQ(frame.a.B.at(0).wb, Decimal(5));
  EXPECT_TRUE(frame.a.B.at(0).cw.is_zero());
  EXPECT_EQ(frame.a.P.at(0).s, "BTC-USDT");
  EXPECT_EQ(frame.a.P.at(0).pa, Decimal::parse_or_panic("0.5"))
      << "the reader does not change signs";
  EXPECT_TRUE(read_futures_private_event(R"({"e":"ACCOUNT_UPDATE","a":{"m":"x"}})"));

  auto order = read_futures_private_event(
      R"({"e":"ORDER_TRADE_UPDATE","E":5,"o":{"clientOrderID":"c","i":9223372036854775807,"x":"TRADE","l":"0.01","R":true}})");
  ASSERT_TRUE(order);
  const auto& o = std::get<OrderTradeUpdate>(*order).frame.o;
  EXPECT_EQ(o.c, "c");
  EXPECT_EQ(o.i, 9223372036854775807);
  EXPECT_TRUE(o.R);
  EXPECT_TRUE(read_futures_private_event(R"({"e":"ORDER_TRADE_UPDATE","o":{}})"));
  EXPECT_TRUE(read_futures_private_event(R"({"e":"ORDER_TRADE_UPDATE","o":[]})"));
  EXPECT_TRUE(read_futures_private_event(R"({"e":"listenKeyExpired"})"));
  EXPECT_EQ(tree_result<futures::AccountFrame>("[1]"),
            "invalid length 2, expected struct AccountFrame with 3 elements");
  EXPECT_EQ(tree_result<futures::OrderTradeFrame>("[]"),
            "invalid length 0, expected struct OrderTradeFrame with 1 element");

  for (std::string_view none :
       {R"({"e":"ACCOUNT_UPDATE"})", R"({"e":"ACCOUNT_UPDATE","T":"1","a":{}})",
        R"({"e":"ACCOUNT_UPDATE","a":{"B":null}})", R"({"e":"ACCOUNT_UPDATE","a":{"P":{}}})",
        R"({"e":"ACCOUNT_UPDATE","a":{"B":[{"wb":"1"}]}})",
        R"({"e":"ORDER_TRADE_UPDATE","o":[{"s":"X"}]})",
        R"({"e":"ORDER_TRADE_UPDATE","o":{"i":"5"}})",
        R"({"e":"ORDER_TRADE_UPDATE","o":{"R":"true"}})",
        R"({"e":"ORDER_TRADE_UPDATE","o":{"c":"a","clientOrderID":"b"}})",
        R"({"e":"ORDER_TRADE_UPDATE"})", R"({"e":"executionReport","s":"X"})"}) {
    EXPECT_FALSE(read_futures_private_event(none)) << none;
  }
}

TEST(BingxUserData, UnmappedFramesAreLogged) {
  vantrell::log::LogCapture capture("trace");
  EXPECT_FALSE(read_futures_private_frame(R"({"e":"mystery"})"));
  EXPECT_TRUE(read_futures_private_frame(R"({"e":"listenKeyExpired"})"));
  std::string big = R"({"e":")" + std::string(5000, 'x') + R"("})";
  EXPECT_FALSE(read_spot_private_frame(big));
  auto events = capture.events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].message, "unmapped private frame");
  EXPECT_EQ(events[0].target, "bingx::futures::ws::private");
  EXPECT_EQ(events[0].level, vantrell::LogLevel::Debug);
  EXPECT_EQ(events[0].field_text("text"), std::optional<std::string>(R"({"e":"mystery"})"));
  EXPECT_EQ(events[1].target, "bingx::spot::ws::private");
  EXPECT_LT(events[1].field_text("text")->size(), 600u) << "frames are shortened in logs";
}

}  // namespace
