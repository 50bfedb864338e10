#include <gtest/gtest.h>

#include "base/serde/codecs.h"
#include "tests/base/serde/records.h"

using namespace serde_test;
using vantrell::from_json;
using vantrell::from_json_value;
using vantrell::from_msgpack;
using vantrell::JsonValue;
using vantrell::to_json;

namespace {

template <class T>
std::string err(const vantrell::Format f, std::string_view in) {
  auto r = vantrell::from_bytes<T>(f, in);
  return r ? std::string("ok") : r.error().to_string();
}

TEST(SerdeTagging, ExternalForms) {
  EXPECT_EQ(to_json(Value{Single{1.5}}), R"({"Single":1.5})");
  EXPECT_EQ(to_json(Value{Range{1, 2}}), R"({"Range":[1.0,2.0]})");
  EXPECT_EQ(to_json(Value{Line{1, 2}}), R"({"TrendLine":{"x":1,"y":2}})");
  EXPECT_EQ(to_json(Value{Empty{}}), R"("Themed")");
  for (auto v : {Value{Single{1.5}}, Value{Range{1, 2}}, Value{Line{1, 2}}, Value{Empty{}}}) {
    auto back = from_json<Value>(to_json(v));
    ASSERT_TRUE(back) << back.error().to_string();
    EXPECT_EQ(*back, v);
  }
  EXPECT_EQ(err<Value>(vantrell::Format::Json, R"({"Range":[1]})"),
            "invalid length 1, expected tuple variant ValueOrRange::Range with 2 elements at line 1 column 12");
  EXPECT_EQ(err<Value>(vantrell::Format::Json, R"({"TrendLine":5})"),
            "invalid type: integer `5`, expected struct variant ValueOrRange::TrendLine at line 1 column 14");
  EXPECT_EQ(err<Value>(vantrell::Format::Json, R"("Range")"),
            "invalid type: unit variant, expected tuple variant at line 1 column 7");
  EXPECT_EQ(err<Value>(vantrell::Format::Json, R"("Other")"),
            "unknown variant `Other`, expected one of `Single`, `Range`, `TrendLine`, `Themed` at line 1 column 7");
}

TEST(SerdeTagging, InternalTagReadThroughContent) {
  EXPECT_EQ(to_json(Kinded{Line{3, 4}}), R"({"kind":"trendline","x":3,"y":4})");
  EXPECT_EQ(to_json(Kinded{Empty{}}), R"({"kind":"themed"})");
  auto a = from_json<Kinded>(R"({"x":3,"kind":"trendline","y":4,"junk":[1]})");
  ASSERT_TRUE(a) << a.error().to_string();
  EXPECT_EQ(*a, (Kinded{Line{3, 4}}));
  EXPECT_EQ(err<Kinded>(vantrell::Format::Json, R"({"x":3})"), "missing field `kind` at line 1 column 7");
  EXPECT_EQ(err<Kinded>(vantrell::Format::Json, R"({"kind":"themed","kind":"themed"})"),
            "duplicate field `kind` at line 1 column 33");
  EXPECT_EQ(err<Kinded>(vantrell::Format::Json, R"({"kind":"Themed"})"),
            "unknown variant `Themed`, expected `trendline` or `themed` at line 1 column 17");
  // Inside the buffered map, a repeated field is still refused (document order, duplicates kept).
  EXPECT_EQ(err<Kinded>(vantrell::Format::Json, R"({"kind":"trendline","x":1,"x":2,"y":0})"),
            "duplicate field `x` at line 1 column 38");
  // An index names the case too; in a content tree only 8- and 64-bit integers do.
  auto idx = [](int marker_bytes) {
    std::string s = "\x81\xa4kind";
    if (marker_bytes == 0) s += '\x01';
    if (marker_bytes == 1) s += "\xcc\x01";
    if (marker_bytes == 2) s += std::string("\xcd\x00\x01", 3);
    if (marker_bytes == 8) s += std::string("\xcf\x00\x00\x00\x00\x00\x00\x00\x01", 9);
    return s;
  };
  EXPECT_EQ(err<Kinded>(vantrell::Format::MessagePack, idx(0)), "ok");
  EXPECT_EQ(err<Kinded>(vantrell::Format::MessagePack, idx(1)), "ok");
  EXPECT_EQ(err<Kinded>(vantrell::Format::MessagePack, idx(8)), "ok");
  EXPECT_EQ(err<Kinded>(vantrell::Format::MessagePack, idx(2)),
            "invalid type: integer `1`, expected variant identifier");
  // Straight from MessagePack (no content tree) a 16-bit index is accepted.
  EXPECT_EQ(err<TradeSide>(vantrell::Format::MessagePack, std::string("\xcd\x00\x01", 3)), "ok");
}

TEST(SerdeTagging, AdjacentOrderFree) {
  EXPECT_EQ(to_json(Adj{Single{2}}), R"({"t":"Single","c":2.0})");
  EXPECT_EQ(to_json(Adj{Empty{}}), R"({"t":"Themed"})");
  auto a = from_json<Adj>(R"({"c":{"x":1,"y":2},"t":"TrendLine"})");
  ASSERT_TRUE(a) << a.error().to_string();
  EXPECT_EQ(*a, (Adj{Line{1, 2}}));
  EXPECT_EQ(*from_json<Adj>(R"({"t":"Themed"})"), (Adj{Empty{}}));
  EXPECT_EQ(err<Adj>(vantrell::Format::Json, R"({"t":"Single"})"), "missing field `c` at line 1 column 14");
  EXPECT_EQ(err<Adj>(vantrell::Format::Json, R"({"c":1})"), "missing field `t` at line 1 column 7");
}

TEST(SerdeTagging, UntaggedTriedInOrder) {
  EXPECT_EQ(*from_json<Loose>(R"({"x":1,"y":2})"), (Loose{Line{1, 2}}));
  EXPECT_EQ(*from_json<Loose>(R"("text")"), (Loose{std::string("text")}));
  EXPECT_EQ(*from_json<Loose>("200"), (Loose{std::uint8_t{200}}));
  EXPECT_EQ(err<Loose>(vantrell::Format::Json, "300"),
            "data did not match any variant of untagged enum Loose at line 1 column 3");
  EXPECT_EQ(to_json(Loose{std::string("a")}), R"("a")");
}

TEST(SerdeRoads, ContentTreeKeepsDocumentOrderAndWidths) {
  // The same bad record on the roads: the content tree of an internally tagged case keeps
  // document order (y first), the value tree byte order (x first).
  const char* text = R"({"kind":"trendline","y":"b","x":"a"})";
  EXPECT_EQ(err<Kinded>(vantrell::Format::Json, text),
            "invalid type: string \"b\", expected i32 at line 1 column 36");
  auto tree = JsonValue::parse(text);
  ASSERT_TRUE(tree);
  auto r = from_json_value<Kinded>(*tree);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().to_string(), "invalid type: string \"a\", expected i32");
  auto line = from_json_value<Line>(*JsonValue::parse(R"({"y":"b","x":"a"})"));
  EXPECT_EQ(line.error().to_string(), "invalid type: string \"a\", expected i32");
}

struct Counted {
  std::int64_t count = 0;
  std::uint16_t small = 0;
  friend bool operator==(const Counted&, const Counted&) = default;
};
BOOST_DESCRIBE_STRUCT(Counted, (), (count, small))
inline void serde_record(vantrell::serde::RecordBuilder<Counted>& r) {
  r.name("Counted");
  r.field(&Counted::count).codec<vantrell::serde::IntegerOrText<std::int64_t>>();
  r.field(&Counted::small).codec<vantrell::serde::IntegerOrText<std::uint16_t>>();
}

TEST(SerdeCodec, IntegerOrText) {
  EXPECT_EQ(*from_json<Counted>(R"({"count":"-42","small":7})"), (Counted{-42, 7}));
  EXPECT_EQ(*from_json<Counted>(R"({"count":5,"small":"65535"})"), (Counted{5, 65535}));
  EXPECT_EQ(err<Counted>(vantrell::Format::Json, R"({"count":"4x","small":1})"),
            "invalid value: string \"4x\", expected an integer or its text at line 1 column 13");
  EXPECT_EQ(err<Counted>(vantrell::Format::Json, R"({"count":1,"small":70000})"),
            "invalid value: integer `70000`, expected u16 at line 1 column 24");
  EXPECT_EQ(to_json(Counted{3, 4}), R"({"count":3,"small":4})");
  EXPECT_EQ(*from_msgpack<Counted>(vantrell::to_msgpack(Counted{-9, 9})), (Counted{-9, 9}));
}

TEST(SerdeFormats, DispatchAndUnavailable) {
  auto j = vantrell::to_bytes(vantrell::Format::Json, Pair{"a", "b"});
  ASSERT_TRUE(j);
  EXPECT_EQ(*vantrell::from_bytes<Pair>(vantrell::Format::Json, *j), (Pair{"a", "b"}));
  auto m = vantrell::to_bytes(vantrell::Format::MessagePack, Pair{"a", "b"});
  ASSERT_TRUE(m);
  EXPECT_EQ(*m, vantrell::to_msgpack(Pair{"a", "b"}));
  if (!vantrell::serde::format_engine(vantrell::Format::Yaml)) {
    EXPECT_EQ(err<Pair>(vantrell::Format::Yaml, "a: b"), "format not available");
  }
}

}  // namespace
