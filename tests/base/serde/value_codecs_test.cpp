#include <gtest/gtest.h>

#include <boost/describe.hpp>

#include "base/serde/codecs/date_time.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/serde.h"

namespace {

using vantrell::Decimal;

struct Fill {
  Decimal price;
  Decimal qty;
  std::optional<Decimal> ratio;
  vantrell::DateTime at;
};
BOOST_DESCRIBE_STRUCT(Fill, (), (price, qty, ratio, at))
inline void serde_record(vantrell::serde::RecordBuilder<Fill>& r) {
  r.name("Fill");
  r.field(&Fill::qty).codec<vantrell::serde::DecimalTextOrZero>().defaulted();
  r.field(&Fill::ratio).codec<vantrell::serde::OptionalDecimalText>().defaulted();
  r.field(&Fill::at).defaulted();
}

std::string err(std::string_view json) {
  auto r = vantrell::from_json_value<Fill>(*vantrell::JsonValue::parse(json));
  return r ? std::string("ok") : r.error().to_string();
}

TEST(SerdeValueCodecs, DecimalRules) {
  auto f = vantrell::from_json<Fill>(R"({"price":"1.50","qty":"","ratio":"","at":"2024-05-01T14:30:45.12+02:00"})");
  ASSERT_TRUE(f) << f.error().to_string();
  EXPECT_EQ(f->price.to_string(), "1.50");
  EXPECT_TRUE(f->qty.is_zero());
  EXPECT_FALSE(f->ratio);
  EXPECT_EQ(f->at.to_rfc3339(), "2024-05-01T12:30:45.120Z");
  EXPECT_EQ(vantrell::from_json<Fill>(R"({"price":1.5e3})")->price.to_string(), "1500");
  EXPECT_EQ(vantrell::from_json<Fill>(R"({"price":"1.5e3"})")->price, Decimal(1500));
  EXPECT_EQ(vantrell::from_json<Fill>(R"({"price":7})")->price, Decimal(7));
  EXPECT_EQ(err(R"({"price":"1,5"})"), "Invalid decimal: unknown character");
  EXPECT_EQ(err(R"({"price":"1","qty":null})"), "invalid type: null, expected a string");
  EXPECT_EQ(err(R"({"price":"1","qty":10})"), "invalid type: integer `10`, expected a string");
  EXPECT_EQ(err(R"({"price":true})"),
            "invalid type: boolean `true`, expected a Decimal type representing a fixed-point number");
  EXPECT_EQ(err(R"({"price":"1","at":"2024-05-01"})"), "premature end of input");
}

TEST(SerdeValueCodecs, WrittenAsTextWithOwnScale) {
  Fill f;
  f.price = Decimal::parse_or_panic("0.10");
  f.ratio = Decimal::parse_or_panic("-2.500");
  EXPECT_EQ(vantrell::to_json(f), R"({"price":"0.10","qty":"0","ratio":"-2.500","at":"1970-01-01T00:00:00Z"})");
  auto back = vantrell::from_msgpack<Fill>(vantrell::to_msgpack(f));
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(back->price.to_string(), "0.10");
  EXPECT_EQ(back->ratio->to_string(), "-2.500");
}

}  // namespace
