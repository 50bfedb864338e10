// Reading rules of the value codecs: decimal rules, integers as text, UUIDs, spans, instants
// and theme colours; and the structured kind of every common error.
#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <cmath>

#include "base/serde/codecs/decimal.h"
#include "base/serde/codecs/duration.h"
#include "base/serde/codecs/hex_color.h"
#include "base/serde/codecs/integer.h"
#include "base/serde/codecs/uuid.h"
#include "base/serde/serde.h"

namespace {

using vantrell::Decimal;
using vantrell::SerdeError;
namespace serde = vantrell::serde;

struct Dec {
  Decimal num_or_str, strict, or_zero;
};
BOOST_DESCRIBE_STRUCT(Dec, (), (num_or_str, strict, or_zero))
inline void serde_record(serde::RecordBuilder<Dec>& r) {
  r.name("Dec");
  r.all_defaulted();
  r.field(&Dec::num_or_str).codec<serde::DecimalNumberOrString>();
  r.field(&Dec::strict).codec<serde::DecimalStrict>();
  r.field(&Dec::or_zero).codec<serde::DecimalOrZero>();
}

std::string read_dec(std::string_view key, std::string_view value) {
  auto tree = vantrell::JsonValue::parse(fmt::format(R"({{"{}":{}}})", key, value));
  if (!tree) return "parse: " + tree.error().to_string();
  auto r = vantrell::from_json_value<Dec>(*tree);
  if (!r) return r.error().to_string();
  const Decimal& d = key == "num_or_str" ? r->num_or_str : key == "strict" ? r->strict : r->or_zero;
  return d.to_string();
}

struct DecCase {
  std::string_view key, value, want;
};

TEST(SerdeCodecRules, Decimals) {
  const DecCase cases[] = {
      {"num_or_str", R"("1.5")", "1.5"},
      {"num_or_str", R"("1.5e3")", "1500"},
      {"num_or_str", R"("15E-1")", "1.5"},
      {"num_or_str", "0.1", "0.1"},
      {"num_or_str", "-42", "-42"},
      {"num_or_str", R"("1a")", "Invalid decimal: unknown character"},
      {"num_or_str", "true", "invalid type: boolean `true`, expected decimal as number or string"},
      {"num_or_str", "null", "invalid type: null, expected decimal as number or string"},
      {"strict", "27000.5", "27000.5"},
      {"strict", R"("1.5e3")", "1500"},
      {"strict", "1e-7", "0.0000001"},
      {"strict", R"("x")",
       "invalid value: string \"x\", expected a Decimal type representing a fixed-point number"},
      {"strict", "null",
       "invalid type: null, expected a Decimal type representing a fixed-point number"},
      {"or_zero", "null", "0"},
      {"or_zero", "true", "0"},
      {"or_zero", R"("")", "0"},
      {"or_zero", R"("abc")", "0"},
      {"or_zero", R"([1, [2]])", "0"},
      {"or_zero", R"({"a": 1})", "0"},
      {"or_zero", R"(" 27000.5\t")", "27000.5"},
      {"or_zero", "\"\\u00a027000.5\\u3000\"", "27000.5"},
      {"or_zero", "1e-7", "0.0000001"},
      {"or_zero", R"("2E2")", "200"},
      {"or_zero", "12", "12"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(read_dec(c.key, c.value), c.want) << c.key << " " << c.value;
}

TEST(SerdeCodecRules, IntegerText) {
  struct Case {
    std::string_view text;
    std::string want;
  };
  const Case cases[] = {
      {"42", "42"},
      {"+42", "42"},
      {"-42", "-42"},
      {"9223372036854775807", "9223372036854775807"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"", "cannot parse integer from empty string"},
      {"+", "invalid digit found in string"},
      {" 1", "invalid digit found in string"},
      {"4.0", "invalid digit found in string"},
      {"4e2", "invalid digit found in string"},
      {"9223372036854775808", "number too large to fit in target type"},
      {"-9223372036854775809", "number too small to fit in target type"},
  };
  for (const auto& c : cases) {
    auto v = serde::parse_i64_text(c.text);
    EXPECT_EQ(v ? std::to_string(*v) : v.error(), c.want) << c.text;
  }
}

struct Ints {
  std::int64_t num_or_str = 0, str_or_num = 0, text = 0;
};
BOOST_DESCRIBE_STRUCT(Ints, (), (num_or_str, str_or_num, text))
inline void serde_record(serde::RecordBuilder<Ints>& r) {
  r.name("Ints");
  r.all_defaulted();
  r.field(&Ints::num_or_str).codec<serde::I64NumberOrString>();
  r.field(&Ints::str_or_num).codec<serde::I64StringOrNumber>();
  r.field(&Ints::text).codec<serde::I64Text>();
}

TEST(SerdeCodecRules, IntegerCodecs) {
  auto read = [](std::string_view json) {
    auto r = vantrell::from_json<Ints>(json);
    return r ? fmt::format("{} {} {}", r->num_or_str, r->str_or_num, r->text) : r.error().message();
  };
  EXPECT_EQ(read(R"({"num_or_str":"+7","str_or_num":7,"text":"-7"})"), "7 7 -7");
  EXPECT_EQ(read(R"({"num_or_str":1.5})"),
            "invalid type: floating point `1.5`, expected i64 as number or string");
  EXPECT_EQ(read(R"({"num_or_str":18446744073709551615})"),
            "invalid value: integer `18446744073709551615`, expected i64");
  EXPECT_EQ(read(R"({"str_or_num":null})"), "expected string or number");
  EXPECT_EQ(read(R"({"str_or_num":1.5})"), "invalid type: floating point `1.5`, expected i64");
  EXPECT_EQ(read(R"({"text":42})"), "expected string");
  EXPECT_EQ(read(R"({"text":""})"), "cannot parse integer from empty string");
}

struct Spans {
  vantrell::TimeDelta days, millis;
  vantrell::DateTime at;
  vantrell::Uuid id;
};
BOOST_DESCRIBE_STRUCT(Spans, (), (days, millis, at, id))
inline void serde_record(serde::RecordBuilder<Spans>& r) {
  r.name("Spans");
  r.all_defaulted();
  r.field(&Spans::days).codec<serde::DurationDays>();
  r.field(&Spans::millis).codec<serde::DurationMillis>();
  r.field(&Spans::at).codec<serde::UnixSeconds>();
}

TEST(SerdeCodecRules, SpansInstantsAndUuids) {
  auto s = vantrell::from_json<Spans>(
      R"({"days":30,"millis":-1,"at":1700000000,"id":"67E55044-10B1-426F-9247-BB680E5FE0C8"})");
  ASSERT_TRUE(s) << s.error().to_string();
  EXPECT_EQ(s->days.floor_seconds(), 2'592'000);
  EXPECT_EQ(s->millis.floor_seconds(), -1);
  EXPECT_EQ(s->millis.floor_nanos(), 999'000'000u);
  EXPECT_EQ(s->at.timestamp(), 1'700'000'000);
  EXPECT_EQ(s->id.to_string(), "67e55044-10b1-426f-9247-bb680e5fe0c8");
  EXPECT_EQ(
      vantrell::to_json(*s),
      R"({"days":30,"millis":-1,"at":1700000000,"id":"67e55044-10b1-426f-9247-bb680e5fe0c8"})");

  auto ms = vantrell::from_json<Spans>(R"({"millis":1500,"days":-7})");
  EXPECT_EQ(ms->millis.floor_seconds(), 1);
  EXPECT_EQ(ms->millis.floor_nanos(), 500'000'000u);
  EXPECT_EQ(ms->days.floor_seconds(), -7 * 86'400);

  auto message = [](std::string_view json) {
    auto r = vantrell::from_json<Spans>(json);
    return r ? std::string("ok") : r.error().message();
  };
  EXPECT_EQ(message(R"({"days":106751991167})"), "ok");
  EXPECT_EQ(
      message(R"({"days":106751991168})"),
      "invalid value: integer `106751991168`, expected a number of days within the span range");
  EXPECT_EQ(message(R"({"days":1.5})"), "invalid type: floating point `1.5`, expected i64");
  EXPECT_EQ(
      message(R"({"millis":-9223372036854775808})"),
      "invalid value: integer `-9223372036854775808`, expected milliseconds within the span range");
  EXPECT_EQ(message(R"({"id":"nope"})").substr(0, 20), "UUID parsing failed:");
  EXPECT_EQ(message(R"({"id":5})"), "invalid type: integer `5`, expected a UUID string");
}

TEST(SerdeCodecRules, HexColorText) {
  using vantrell::HexColor;
  struct Case {
    std::string_view text;
    HexColor want;
  };
  const Case cases[] = {
      {"#FF0000", {1, 0, 0, 1}},
      {"00ff0080", {0, 1, 0, 128 / 255.0f}},
      {"#f00", {1, 0, 0, 1}},
      {"#1234", {17 / 255.0f, 34 / 255.0f, 51 / 255.0f, 68 / 255.0f}},
      {"red", {}},
      {"#12345", {}},
      {"#GG0000", {}},
      {"#ÿÿÿ", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(vantrell::parse_hex_color(c.text), c.want) << c.text;

  EXPECT_EQ(vantrell::hex_color_to_string({1, 0, 0, 1}), "#FF0000");
  EXPECT_EQ(vantrell::hex_color_to_string({0.5f, 0, 1.5f, 0.5f}), "#8000FF80");
  EXPECT_EQ(vantrell::hex_color_to_string({-1, NAN, 0.1f, 1}), "#00001A");

  auto c = vantrell::from_json<HexColor>(R"("#1E2127")");
  ASSERT_TRUE(c);
  EXPECT_EQ(vantrell::to_json(*c), R"("#1E2127")");
  EXPECT_EQ(vantrell::from_json<HexColor>("12").error().message(),
            "invalid type: integer `12`, expected a string");
  // Binary data holding UTF-8 reads as its text; other bytes are refused.
  EXPECT_EQ(*vantrell::from_msgpack<HexColor>(std::string("\xc4\x03"
                                                          "f00",
                                                          5)),
            (HexColor{1, 0, 0, 1}));
  EXPECT_EQ(vantrell::from_msgpack<HexColor>(std::string("\xc4\x01\xff", 3)).error().message(),
            "invalid value: byte array, expected a string");
}

struct Keyed {
  std::string name;
  int n = 0;
};
BOOST_DESCRIBE_STRUCT(Keyed, (), (name, n))
inline void serde_record(serde::RecordBuilder<Keyed>& r) {
  r.name("Keyed");
}

TEST(SerdeCodecRules, ErrorsCarryTheirKind) {
  auto missing = vantrell::from_json<Keyed>(R"({"name":"a"})");
  ASSERT_NE(missing.error().detail_if<SerdeError::MissingField>(), nullptr);
  EXPECT_EQ(missing.error().detail_if<SerdeError::MissingField>()->key, "n");
  auto dup = vantrell::from_json<Keyed>(R"({"name":"a","name":"b"})");
  EXPECT_EQ(std::get<SerdeError::DuplicateField>(dup.error().detail()).key, "name");
  auto len = vantrell::from_json<Keyed>(R"(["a"])");
  EXPECT_EQ(std::get<SerdeError::InvalidLength>(len.error().detail()),
            (SerdeError::InvalidLength{1, "struct Keyed with 2 elements"}));
  auto type = vantrell::from_json<Keyed>(R"({"name":1,"n":1})");
  EXPECT_EQ(std::get<SerdeError::InvalidType>(type.error().detail()),
            (SerdeError::InvalidType{"integer `1`", "a string"}));
  auto value = vantrell::from_json<Keyed>(R"({"name":"a","n":-9999999999})");
  EXPECT_TRUE(std::holds_alternative<SerdeError::InvalidValue>(value.error().detail()));
  std::vector<std::string> names{"a", "b"};
  auto variant = SerdeError::unknown_variant("c", names);
  EXPECT_EQ(std::get<SerdeError::UnknownVariant>(variant.detail()).expected, names);
  EXPECT_TRUE(std::holds_alternative<SerdeError::Custom>(SerdeError::custom("x").detail()));
  // The text stays the common one, the place follows it.
  EXPECT_EQ(missing.error().to_string(), "missing field `n` at line 1 column 12");
}

}  // namespace
