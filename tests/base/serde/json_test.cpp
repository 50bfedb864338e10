#include <gtest/gtest.h>

#include "tests/base/serde/records.h"

using namespace serde_test;
using vantrell::from_json;
using vantrell::from_json_value;
using vantrell::JsonValue;
using vantrell::to_json;

namespace {

template <class T>
std::string json_error(std::string_view text) {
  auto r = from_json<T>(text);
  return r ? std::string("ok") : r.error().to_string();
}

template <class T>
std::string tree_error(std::string_view text) {
  auto tree = JsonValue::parse(text);
  if (!tree) return "parse: " + tree.error().to_string();
  auto r = from_json_value<T>(*tree);
  return r ? std::string("ok") : r.error().to_string();
}

TEST(JsonRead, RecordByKeyAndByPosition) {
  auto a = from_json<Position>(R"({"positionId":"p1","instId":"BTC","marginRatio":null,"bonus":[1,{"x":2}]})");
  ASSERT_TRUE(a) << a.error().to_string();
  EXPECT_EQ(a->position_id, "p1");
  EXPECT_EQ(a->inst_id, "BTC");
  EXPECT_FALSE(a->margin_ratio);
  auto b = from_json<Position>(R"(["p1","BTC",0.5])");
  ASSERT_TRUE(b) << b.error().to_string();
  EXPECT_EQ(b->margin_ratio, 0.5);
}

TEST(JsonRead, ErrorTextsWithPlace) {
  struct Case {
    std::string_view text;
    std::string expected;
  };
  const Case cases[] = {
      {R"({})", "missing field `instId` at line 1 column 2"},
      {R"({"instId":"a","instId":"b"})", "duplicate field `instId` at line 1 column 22"},
      {R"({"instId":1})", "invalid type: integer `1`, expected a string at line 1 column 11"},
      {R"({"instId":"x","flag":"yes"})", "invalid type: string \"yes\", expected a boolean at line 1 column 26"},
      {"5", "invalid type: integer `5`, expected struct Position at line 1 column 1"},
      {"[\"p1\"]", "invalid length 1, expected struct Position with 4 elements at line 1 column 6"},
      {"[]", "invalid length 1, expected struct Position with 4 elements at line 1 column 2"},
      {"{\n  \"instId\": -1.5e3\n}", "invalid type: floating point `-1500.0`, expected a string at line 2 column 18"},
      {R"({"instId":"a"} x)", "trailing characters at line 1 column 16"},
      {R"({"instId":"a",})", "trailing comma at line 1 column 15"},
      {R"({"instId":"a",1:2})", "key must be a string at line 1 column 15"},
      {R"({"instId" "a"})", "expected `:` at line 1 column 11"},
      {R"({"instId":"a")", "EOF while parsing an object at line 1 column 13"},
      {"", "EOF while parsing a value at line 1 column 0"},
      {R"({"instId":"a\q"})", "invalid escape at line 1 column 14"},
      {R"({"instId":tru})", "expected ident at line 1 column 14"},
      {R"(["p","i",null,true,1])", "trailing characters at line 1 column 20"},
  };
  for (const auto& c : cases) EXPECT_EQ(json_error<Position>(c.text), c.expected) << c.text;
}

TEST(JsonRead, BlanksAndNestingLimit) {
  EXPECT_TRUE(from_json<Pair>(" \t\r\n{\"base\":\"a\",\"quote\":\"b\"} \n"));
  EXPECT_EQ(json_error<Pair>("\f{\"base\":\"a\",\"quote\":\"b\"}"), "expected value at line 1 column 1");
  std::string deep(128, '[');
  deep += std::string(128, ']');
  EXPECT_EQ(json_error<std::vector<int>>(deep), "invalid type: sequence, expected i32 at line 1 column 2");
  std::string deeper(129, '[');
  deeper += std::string(129, ']');
  EXPECT_TRUE(JsonValue::parse(deep));
  auto too_deep = JsonValue::parse(deeper);
  ASSERT_FALSE(too_deep);
  EXPECT_EQ(too_deep.error().to_string(), "recursion limit exceeded at line 1 column 129");
}

TEST(JsonRead, IntegersOfEveryWidth) {
  EXPECT_EQ(*from_json<std::int8_t>("-128"), -128);
  EXPECT_EQ(json_error<std::int8_t>("128"), "invalid value: integer `128`, expected i8 at line 1 column 3");
  EXPECT_EQ(json_error<std::uint32_t>("-1"), "invalid value: integer `-1`, expected u32 at line 1 column 2");
  EXPECT_EQ(*from_json<std::uint64_t>("18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(json_error<std::int64_t>("9223372036854775808"),
            "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 19");
  EXPECT_EQ(json_error<std::uint16_t>("1.0"), "invalid type: floating point `1.0`, expected u16 at line 1 column 3");
  EXPECT_EQ(*from_json<double>("3"), 3.0);
  EXPECT_EQ(*from_json<float>("0.5"), 0.5f);
}

TEST(JsonRead, StringsAndEscapes) {
  EXPECT_EQ(*from_json<std::string>(R"("a\"b\\c\n\u00e9\ud83d\ude00")"), "a\"b\\c\n\xc3\xa9\xf0\x9f\x98\x80");
  EXPECT_EQ(json_error<std::string>("null"), "invalid type: null, expected a string at line 1 column 4");
  EXPECT_EQ(json_error<int>(R"("a\"b")"), "invalid type: string \"a\\\"b\", expected i32 at line 1 column 6");
}

TEST(JsonRead, PresenceAndDefaults) {
  auto s = from_json<Settings>(R"({"title":"x","interval":5,"cache":99})");
  ASSERT_TRUE(s) << s.error().to_string();
  EXPECT_EQ(s->name, "x");
  EXPECT_EQ(s->limit_text, "1000");
  EXPECT_EQ(s->cache, 7);  // runtime-only: key skipped, initial value kept
  EXPECT_EQ(json_error<Settings>(R"({"name":"x","title":"y","interval":1})"),
            "duplicate field `name` at line 1 column 19");
  EXPECT_EQ(json_error<Settings>(R"({"name":"x"})"), "missing field `interval` at line 1 column 12");
  // Sequence form: trailing defaulted fields may be missing; a required or optional one may not.
  EXPECT_EQ(json_error<Settings>(R"(["n",3])"),
            "invalid length 4, expected struct Settings with 6 elements at line 1 column 7");
  auto q = from_json<Settings>(R"(["n",3,[],{},null])");
  ASSERT_TRUE(q) << q.error().to_string();
  EXPECT_EQ(q->interval, 3u);
  EXPECT_EQ(q->limit_text, "1000");
  EXPECT_EQ(json_error<Settings>(R"(["n"])"), "invalid length 1, expected struct Settings with 6 elements at line 1 column 5");
}

TEST(JsonRead, MapFieldKeepsLaterValueOfRepeatedKey) {
  auto s = from_json<Settings>(R"({"name":"x","interval":1,"limits":{"a":1,"a":2,"b":3}})");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->limits, (std::map<std::string, std::int64_t>{{"a", 2}, {"b", 3}}));
  auto m = from_json<std::map<std::uint32_t, bool>>(R"({"7":true})");
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->at(7));
}

TEST(JsonRead, UnitEnums) {
  EXPECT_EQ(*from_json<Side>(R"("ask")"), Side::Ask);
  EXPECT_EQ(*from_json<Side>(R"({"bid":null})"), Side::Bid);
  EXPECT_EQ(json_error<Side>(R"("Bid")"), "unknown variant `Bid`, expected `bid` or `ask` at line 1 column 5");
  EXPECT_EQ(*from_json<Align>(R"("Left")"), Align::Center);
  EXPECT_EQ(json_error<Align>(R"("left")"),
            "unknown variant `left`, expected one of `Center`, `Left`, `Right` at line 1 column 6");
  EXPECT_EQ(json_error<Side>("1"), "invalid type: integer `1`, expected enum Side at line 1 column 1");
}

TEST(JsonWrite, CompactAndPretty) {
  Settings s;
  s.name = "a\"b";
  s.interval = 3;
  s.limits = {{"z", 1}, {"a", -2}};
  EXPECT_EQ(to_json(s), R"({"name":"a\"b","interval":3,"limits":{"a":-2,"z":1},"limit_text":"1000"})");
  s.tags = {"t"};
  s.side = Side::Ask;
  EXPECT_EQ(to_json(s, true),
            "{\n  \"name\": \"a\\\"b\",\n  \"interval\": 3,\n  \"tags\": [\n    \"t\"\n  ],\n  \"limits\": {\n"
            "    \"a\": -2,\n    \"z\": 1\n  },\n  \"side\": \"ask\",\n  \"limit_text\": \"1000\"\n}");
  EXPECT_EQ(to_json(std::vector<int>{}, true), "[]");
  EXPECT_EQ(to_json(std::map<int, int>{{1, 2}}), R"({"1":2})");
  EXPECT_EQ(to_json(1.0), "1.0");
  EXPECT_EQ(to_json(0.1), "0.1");
  EXPECT_EQ(to_json(std::string("\x01")), "\"\\u0001\"");
  EXPECT_EQ(to_json(DrawingId{5}), "5");
  auto back = from_json<Settings>(to_json(s, true));
  ASSERT_TRUE(back);
  s.cache = 7;
  EXPECT_EQ(*back, s);
}

TEST(JsonValueTree, KeysInByteOrderLastRepeatWins) {
  // The tree keeps the later of a repeated key: no duplicate error on this road.
  EXPECT_EQ(tree_error<Position>(R"({"instId":"a","instId":"b"})"), "ok");
  EXPECT_EQ(from_json_value<Position>(*JsonValue::parse(R"({"instId":"a","instId":"b"})"))->inst_id, "b");
  // Two bad values: the first in byte order ("flag" < "instId") is reported, whatever the text order.
  EXPECT_EQ(tree_error<Position>(R"({"instId":1,"flag":2})"), "invalid type: integer `2`, expected a boolean");
  EXPECT_EQ(json_error<Position>(R"({"instId":1,"flag":2})"),
            "invalid type: integer `1`, expected a string at line 1 column 11");
  EXPECT_EQ(tree_error<Position>(R"(["a","b",null,false,1])"),
            "invalid length 5, expected fewer elements in array");
  EXPECT_EQ(tree_error<Position>(R"({"instId":null})"), "invalid type: null, expected a string");
  EXPECT_EQ(tree_error<std::vector<Position>>(R"({})"), "invalid type: map, expected a sequence");
  EXPECT_EQ(tree_error<Side>("1"), "invalid type: integer `1`, expected string or map");
  EXPECT_EQ(tree_error<Side>(R"({"ask":null,"bid":null})"), "invalid value: map, expected map with a single key");
  EXPECT_EQ(tree_error<Side>(R"({"ask":1})"), "invalid type: integer `1`, expected unit");
  EXPECT_EQ(tree_error<Side>(R"({"ask":{}})"), "ok");
  auto bad = JsonValue::parse("[1,]");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().to_string(), "trailing comma at line 1 column 4");
}

}  // namespace
