#include <gtest/gtest.h>

#include "base/decimal/decimal.h"
#include "tests/base/decimal/decimal_test_util.h"

namespace vantrell {
namespace {

using decimal_test::D;
using decimal_test::kMax;

struct BinCase {
  std::string_view a, b, result;
};

TEST(DecimalArith, AddAndSubAlignScales) {
  const BinCase adds[] = {
      {"1.5", "1.50", "3.00"},
      {"0.1", "0.2", "0.3"},
      {"-1", "1", "0"},
      {"100", "0.001", "100.001"},
      {"-2.5", "1.25", "-1.25"},
      {"1", "0.0000000000000000000000000001", "1.0000000000000000000000000001"},
      // 10^29 + 1 at scale 28 does not fit: the last digit is rounded away
      {"10", "0.0000000000000000000000000001", "10.000000000000000000000000000"},
      {"79228162514264337593543950334", "0.5", "79228162514264337593543950334"},
      {"79228162514264337593543950335", "0.4", kMax},
      {kMax, "0.0000000000000000000000000001", kMax},
      {"-79228162514264337593543950335", kMax, "0"},
  };
  for (const auto& c : adds) {
    auto r = D(c.a).checked_add(D(c.b));
    ASSERT_TRUE(r.has_value()) << c.a << " + " << c.b;
    EXPECT_EQ(r->to_string(), c.result) << c.a << " + " << c.b;
  }
  EXPECT_EQ((D("1.005") - D("0.005")).to_string(), "1.000");
  EXPECT_EQ((D(kMax) - D("0.5")).to_string(), "79228162514264337593543950334");
  EXPECT_EQ((D("0.1") - D("0.3")).to_string(), "-0.2");
  EXPECT_TRUE((D("-1.5") + D("1.5")).is_sign_positive());
}

TEST(DecimalArith, AddOverflowsOnlyPastTheRange) {
  EXPECT_FALSE(D(kMax).checked_add(Decimal(1)).has_value());
  // rounds half to even to 2^96, which does not fit
  EXPECT_FALSE(D(kMax).checked_add(D("0.5")).has_value());
  EXPECT_FALSE(Decimal::min_value().checked_sub(Decimal(1)).has_value());
  EXPECT_TRUE(Decimal::min_value().checked_add(Decimal(1)).has_value());
}

TEST(DecimalArith, Multiply) {
  const BinCase cases[] = {
      {"1.5", "2", "3.0"},
      {"0.1", "0.1", "0.01"},
      {"-2", "0.5", "-1.0"},
      {"-1", "0", "0"},
      {"1000000000000000000000", "1000000", "1000000000000000000000000000"},
      {"0.0000000000000001", "0.0000000000000001", "0.0000000000000000000000000000"},
      {"1.0000000000000000000000000001", "1.0000000000000000000000000001",
       "1.0000000000000000000000000002"},
      // MAX / 2 = ...167.5, rounded half to even
      {kMax, "0.5", "39614081257132168796771975168"},
      {"3", "0.3333333333333333333333333333", "0.9999999999999999999999999999"},
  };
  for (const auto& c : cases) {
    auto r = D(c.a).checked_mul(D(c.b));
    ASSERT_TRUE(r.has_value()) << c.a << " * " << c.b;
    EXPECT_EQ(r->to_string(), c.result) << c.a << " * " << c.b;
  }
  EXPECT_TRUE((D("-1") * D("0")).is_sign_positive());
  EXPECT_FALSE(D(kMax).checked_mul(Decimal(2)).has_value());
  EXPECT_FALSE(D("10000000000000000").checked_mul(D("10000000000000")).has_value());
}

TEST(DecimalArith, DivideKeepsExactDigitsAndRoundsTheRest) {
  const BinCase cases[] = {
      {"1", "3", "0.3333333333333333333333333333"},
      {"2", "3", "0.6666666666666666666666666667"},
      {"-1", "3", "-0.3333333333333333333333333333"},
      {"100", "3", "33.333333333333333333333333333"},
      {"1", "4", "0.25"},
      {"1.00", "4", "0.25"},
      {"1.000", "4", "0.250"},
      {"1.0", "4", "0.25"},
      {"10", "4", "2.5"},
      {"5", "0.2", "25"},
      {"1", "0.5", "2"},
      {"1500", "1000", "1.5"},
      {"1000", "1000", "1"},
      {"12345", "1000", "12.345"},
      {"1", "1024", "0.0009765625"},
      {"0", "7.5", "0"},
      {"7.9228162514264337593543950335", "1", "7.9228162514264337593543950335"},
      {"1", kMax, "0.0000000000000000000000000000"},
      // a tie in the 29th fraction digit goes to the even neighbour
      {"0.0000000000000000000000000005", "10", "0.0000000000000000000000000000"},
      {"0.0000000000000000000000000015", "10", "0.0000000000000000000000000002"},
      {kMax, "1", kMax},
  };
  for (const auto& c : cases) {
    auto r = D(c.a).checked_div(D(c.b));
    ASSERT_TRUE(r.has_value()) << c.a << " / " << c.b;
    EXPECT_EQ(r->to_string(), c.result) << c.a << " / " << c.b;
  }
  EXPECT_FALSE(D("1").checked_div(D("0.00")).has_value());
  EXPECT_FALSE(D(kMax).checked_div(D("0.1")).has_value());
  EXPECT_EQ(D("1").checked_div(D("0.0000000000000000000000000001"))->to_string(),
            "10000000000000000000000000000");
}

TEST(DecimalArith, DivideRoundedToPlaces) {
  using M = RoundingMode;
  EXPECT_EQ(D("7").checked_div_rounded(D("2"), 0, M::TowardZero)->to_string(), "3");
  EXPECT_EQ(D("-7").checked_div_rounded(D("2"), 0, M::TowardZero)->to_string(), "-3");
  EXPECT_EQ(D("-7").checked_div_rounded(D("2"), 0, M::Floor)->to_string(), "-4");
  EXPECT_EQ(D("2").checked_div_rounded(D("3"), 2, M::HalfAwayFromZero)->to_string(), "0.67");
  EXPECT_EQ(D("1.50").checked_div_rounded(D("1"), 0, M::HalfEven)->to_string(), "2");
  EXPECT_EQ(D("1.50").checked_div_rounded(D("1"), 5, M::HalfEven)->to_string(), "1.50");
  EXPECT_FALSE(D("1").checked_div_rounded(D("0"), 2, M::HalfEven).has_value());
}

TEST(DecimalArith, Remainder) {
  const BinCase cases[] = {
      {"7", "3", "1"},
      {"-7", "3", "-1"},
      {"7", "-3", "1"},
      {"7.5", "2", "1.5"},
      {"1", "0.3", "0.1"},
      {"5.25", "0.5", "0.25"},
      {"0.3", "7", "0.3"},
      {"10", "0.0000000000000000000000000003", "0.0000000000000000000000000001"},
      {kMax, "7", "0"},
      {kMax, "10", "5"},
      {kMax, "0.7", "0.0"},
      {"6", "3", "0"},
  };
  for (const auto& c : cases) {
    auto r = D(c.a).checked_rem(D(c.b));
    ASSERT_TRUE(r.has_value()) << c.a << " % " << c.b;
    EXPECT_EQ(r->to_string(), c.result) << c.a << " % " << c.b;
  }
  EXPECT_FALSE(D("1").checked_rem(D("0")).has_value());
}

TEST(DecimalArith, CompoundAssignment) {
  Decimal x = D("1.5");
  x += D("0.5");
  x *= Decimal(3);
  x -= D("1");
  x /= Decimal(2);
  EXPECT_EQ(x.to_string(), "2.5");
  x %= Decimal(2);
  EXPECT_EQ(x.to_string(), "0.5");
}

TEST(DecimalArith, AbsNegAndSigns) {
  EXPECT_EQ(D("-1.50").abs().to_string(), "1.50");
  EXPECT_EQ((-D("1.50")).to_string(), "-1.50");
  EXPECT_EQ(D("2").neg(), Decimal(-2));
  EXPECT_TRUE(D("0.1").is_positive());
  EXPECT_TRUE(D("-0.1").is_negative());
  EXPECT_FALSE(D("-0").is_negative());
  EXPECT_TRUE(D("-0").is_sign_negative());
  EXPECT_TRUE(D("-0.000").is_zero());
}

TEST(DecimalArithDeathTest, OperatorsPanicWithTheirTexts) {
  const Decimal max = Decimal::max_value();
  EXPECT_DEATH((void)(max + Decimal(1)), "Addition overflowed");
  EXPECT_DEATH((void)(Decimal::min_value() - Decimal(1)), "Subtraction overflowed");
  EXPECT_DEATH((void)(max * Decimal(2)), "Multiplication overflowed");
  EXPECT_DEATH((void)(max / D("0.5")), "Division overflowed");
  EXPECT_DEATH((void)(Decimal(1) / D("0.0")), "Division by zero");
  EXPECT_DEATH((void)(Decimal(1) % Decimal(0)), "Division by zero");
  EXPECT_DEATH((void)Decimal::parse_or_panic("x"), "Invalid decimal: unknown character");
}

}  // namespace
}  // namespace vantrell
