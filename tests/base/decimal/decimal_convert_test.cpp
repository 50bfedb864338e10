#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/decimal/decimal.h"
#include "tests/base/decimal/decimal_test_util.h"

namespace vantrell {
namespace {

using decimal_test::D;
using decimal_test::kMax;

TEST(DecimalFloat, FromF64UsesTheShortestRoundTripText) {
  const std::pair<double, std::string_view> cases[] = {
      {0.1, "0.1"},
      {1e-7, "0.0000001"},
      {0.0065, "0.0065"},
      {-2.5, "-2.5"},
      {1.0, "1"},
      {-0.0, "0"},
      {123456.789, "123456.789"},
      {1.5e20, "150000000000000000000"},
      {0.30000000000000004, "0.30000000000000004"},
  };
  for (const auto& [value, text] : cases) {
    auto d = Decimal::from_f64(value);
    ASSERT_TRUE(d.has_value()) << value;
    EXPECT_EQ(d->to_string(), text) << value;
  }
  EXPECT_EQ(Decimal::from_f64(std::nan("")).error(), DecimalError::NotFinite);
  EXPECT_EQ(Decimal::from_f64(std::numeric_limits<double>::infinity()).error(),
            DecimalError::NotFinite);
  EXPECT_FALSE(Decimal::from_f64(1e30).has_value());
}

TEST(DecimalFloat, FromF64PlainNeverReadsAnExponent) {
  EXPECT_EQ(Decimal::from_f64_plain(1e-7)->to_string(), "0.0000001");
  EXPECT_EQ(Decimal::from_f64_plain(0.1)->to_string(), "0.1");
  EXPECT_EQ(Decimal::from_f64_plain(-123.456)->to_string(), "-123.456");
  EXPECT_EQ(Decimal::from_f64_plain(1e20)->to_string(), "100000000000000000000");
  EXPECT_EQ(Decimal::from_f64_plain(1e30).error(), DecimalError::TooManyDigits);
}

TEST(DecimalFloat, FromF64ExactKeepsTheBinaryValueTo28Places) {
  EXPECT_EQ(Decimal::from_f64_exact(0.1)->to_string(), "0.1000000000000000055511151231");
  EXPECT_EQ(Decimal::from_f64_exact(0.5)->to_string(), "0.5");
  EXPECT_EQ(Decimal::from_f64_exact(-3.0)->to_string(), "-3");
  EXPECT_EQ(Decimal::from_f64_exact(1e20)->to_string(), "100000000000000000000");
  EXPECT_EQ(Decimal::from_f32_exact(0.1f)->to_string(), "0.100000001490116119384765625");
  EXPECT_EQ(Decimal::from_f64_exact(1e30).error(), DecimalError::OutOfRange);
  EXPECT_EQ(Decimal::from_f64_exact(INFINITY).error(), DecimalError::NotFinite);
}

TEST(DecimalFloat, ToF64IsTheNearestDouble) {
  EXPECT_EQ(D("0.1").to_f64(), 0.1);
  EXPECT_EQ(D("-2.5").to_f64(), -2.5);
  EXPECT_EQ(D("0.3333333333333333333333333333").to_f64(), 1.0 / 3.0);
  EXPECT_EQ(D("0.0000000000000000000000000001").to_f64(), 1e-28);
  EXPECT_EQ(D(kMax).to_f64(), 79228162514264337593543950335.0);
  EXPECT_EQ(D("123456789.123456789").to_f64(), 123456789.123456789);
  for (double v : {0.1, 1e-7, 0.0065, 1234.5678, 1.5e20}) {
    EXPECT_EQ(Decimal::from_f64(v)->to_f64(), v);
  }
}

TEST(DecimalInteger, CheckedConversions) {
  EXPECT_EQ(D("12.9").to_i64(), 12);
  EXPECT_EQ(D("-12.9").to_i64(), -12);
  EXPECT_EQ(D("9223372036854775807").to_i64(), INT64_MAX);
  EXPECT_EQ(D("-9223372036854775808").to_i64(), INT64_MIN);
  EXPECT_EQ(D("9223372036854775808").to_i64(), std::nullopt);
  EXPECT_EQ(D("-9223372036854775809").to_i64(), std::nullopt);
  EXPECT_EQ(D("18446744073709551615").to_u64(), UINT64_MAX);
  EXPECT_EQ(D("18446744073709551616").to_u64(), std::nullopt);
  EXPECT_EQ(D("-1").to_u64(), std::nullopt);
  EXPECT_EQ(D("-0.5").to_u64(), 0u);
  EXPECT_EQ(Decimal(INT64_MIN).to_i64(), INT64_MIN);
  EXPECT_EQ(Decimal(42u).to_string(), "42");
}

}  // namespace
}  // namespace vantrell
