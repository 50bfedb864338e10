#include <gtest/gtest.h>

#include "base/decimal/decimal.h"
#include "tests/base/decimal/decimal_test_util.h"

namespace vantrell {
namespace {

using decimal_test::D;
using decimal_test::kMax;

TEST(DecimalNormalize, StripsTrailingZerosAndTheSignOfZero) {
  struct Case {
    std::string_view input, text;
    std::uint32_t scale;
  };
  const Case cases[] = {
      {"1.500", "1.5", 1},     {"100", "100", 0},  {"0.010", "0.01", 2}, {"1.00000000", "1", 0},
      {"-0.0100", "-0.01", 2}, {"-0.000", "0", 0}, {"0.00000", "0", 0},
  };
  for (const auto& c : cases) {
    Decimal n = D(c.input).normalize();
    EXPECT_EQ(n.to_string(), c.text) << c.input;
    EXPECT_EQ(n.scale(), c.scale) << c.input;
  }
  EXPECT_TRUE(D("-0.000").normalize().is_sign_positive());
  EXPECT_EQ(D("79228162514264337593543950.000").normalize().to_string(),
            "79228162514264337593543950");
}

TEST(DecimalRound, EachModeToAnInteger) {
  using M = RoundingMode;
  const M modes[] = {M::HalfEven,   M::HalfAwayFromZero, M::HalfTowardZero,
                     M::TowardZero, M::AwayFromZero,     M::Floor,
                     M::Ceiling};
  struct Case {
    std::string_view value;
    int expected[7];  // in the order of `modes`
  };
  const Case cases[] = {
      {"2.5", {2, 3, 2, 2, 3, 2, 3}},           {"3.5", {4, 4, 3, 3, 4, 3, 4}},
      {"-2.5", {-2, -3, -2, -2, -3, -3, -2}},   {"-3.5", {-4, -4, -3, -3, -4, -4, -3}},
      {"2.4", {2, 2, 2, 2, 3, 2, 3}},           {"2.6", {3, 3, 3, 2, 3, 2, 3}},
      {"-2.6", {-3, -3, -3, -2, -3, -3, -2}},   {"2.50001", {3, 3, 3, 2, 3, 2, 3}},
      {"-0.5", {0, -1, 0, 0, -1, -1, 0}},       {"7", {7, 7, 7, 7, 7, 7, 7}},
      {"-7.000", {-7, -7, -7, -7, -7, -7, -7}},
  };
  for (const auto& c : cases) {
    for (int i = 0; i < 7; ++i) {
      Decimal r = D(c.value).round_dp(0, modes[i]);
      EXPECT_EQ(r, Decimal(c.expected[i])) << c.value << " mode " << i << " gave " << r;
      EXPECT_EQ(r.scale(), 0u);
    }
  }
}

TEST(DecimalRound, ToPlacesKeepsTheScaleAndNeverAddsDigits) {
  EXPECT_EQ(D("1.25").round_dp(1).to_string(), "1.2");
  EXPECT_EQ(D("1.35").round_dp(1).to_string(), "1.4");
  EXPECT_EQ(D("1.25").round_dp(1, RoundingMode::HalfAwayFromZero).to_string(), "1.3");
  EXPECT_EQ(D("-1.25").round_dp(1, RoundingMode::HalfAwayFromZero).to_string(), "-1.3");
  EXPECT_EQ(D("1.005").round_dp(2).to_string(), "1.00");
  EXPECT_EQ(D("999.999").round_dp(2, RoundingMode::HalfAwayFromZero).to_string(), "1000.00");
  EXPECT_EQ(D("1.5").round_dp(2).to_string(), "1.5");
  EXPECT_EQ(D("-0.001").round_dp(2).to_string(), "-0.00");
  EXPECT_EQ(D("7.9228162514264337593543950335").round_dp(0).to_string(), "8");
  EXPECT_EQ(D(kMax).round_dp(0).to_string(), kMax);
}

TEST(DecimalRound, TruncFloorCeilFract) {
  Decimal x = D("-1.75");
  EXPECT_EQ(x.trunc().to_string(), "-1");
  EXPECT_EQ(x.floor().to_string(), "-2");
  EXPECT_EQ(x.ceil().to_string(), "-1");
  EXPECT_EQ(x.round().to_string(), "-2");
  EXPECT_EQ(x.fract().to_string(), "-0.75");
  EXPECT_EQ(D("1.75").floor().to_string(), "1");
  EXPECT_EQ(D("1.25").ceil().to_string(), "2");
  EXPECT_TRUE(D("2.00").is_integer());
  EXPECT_FALSE(D("2.01").is_integer());
}

TEST(DecimalRound, SignificantFigures) {
  EXPECT_EQ(D("123.456").round_sf(4)->to_string(), "123.5");
  EXPECT_EQ(D("0.0012345").round_sf(3)->to_string(), "0.00123");
  EXPECT_EQ(D("12345").round_sf(2)->to_string(), "12000");
  EXPECT_EQ(D("12.5").round_sf(5)->to_string(), "12.5");
  EXPECT_EQ(*D("-9.99").round_sf(2), Decimal(-10));
  EXPECT_FALSE(D("1").round_sf(0).has_value());
  EXPECT_FALSE(D(kMax).round_sf(1).has_value());  // 8 followed by 28 zeros
}

TEST(DecimalScale, RescaleAddsZerosOrRoundsHalfAwayFromZero) {
  EXPECT_EQ(D("1.5").rescale(3).to_string(), "1.500");
  EXPECT_EQ(D("1.2345").rescale(2).to_string(), "1.23");
  EXPECT_EQ(D("1.235").rescale(2).to_string(), "1.24");
  EXPECT_EQ(D("-1.235").rescale(2).to_string(), "-1.24");
  EXPECT_EQ(D("1.00").rescale(0).to_string(), "1");
  EXPECT_EQ(D("123.45").rescale(0).to_string(), "123");
  EXPECT_EQ(D("1.2").rescale(40).to_string(), "1.2000000000000000000000000000");
  // Only as many zeros as the mantissa holds.
  EXPECT_EQ(D(kMax).rescale(2).to_string(), kMax);
  EXPECT_EQ(D("7922816251426433759354395033").rescale(5).to_string(),
            "7922816251426433759354395033.0");
}

TEST(DecimalScale, SetScaleKeepsTheMantissa) {
  EXPECT_EQ(Decimal(150).set_scale(2)->to_string(), "1.50");
  EXPECT_EQ(D("-1.5").set_scale(0)->to_string(), "-15");
  EXPECT_EQ(Decimal(1).set_scale(29).error(), DecimalError::ScaleTooLarge);
}

TEST(DecimalStep, RoundToStepTiesToEvenWithTheStepsScale) {
  struct Case {
    std::string_view value, step, text;
  };
  const Case cases[] = {
      {"10.25", "0.5", "10.0"},      {"10.75", "0.5", "11.0"},        {"101.237", "0.01", "101.24"},
      {"101.235", "0.01", "101.24"}, {"101.225", "0.01", "101.22"},   {"0.00049", "0.001", "0.000"},
      {"100.07", "0.05", "100.05"},  {"-101.235", "0.01", "-101.24"}, {"7", "2", "8"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(D(c.value).round_to_step(D(c.step)).to_string(), c.text)
        << c.value << " step " << c.step;
  }
  // Ties away from zero where a caller asks for it.
  EXPECT_EQ(D("100.25").round_to_step(D("0.5"), RoundingMode::HalfAwayFromZero).to_string(),
            "100.5");
  EXPECT_EQ(D("100.24").round_to_step(D("0.5"), RoundingMode::HalfAwayFromZero).to_string(),
            "100.0");
  EXPECT_EQ(D("100.75").round_to_step(D("0.5"), RoundingMode::HalfAwayFromZero).to_string(),
            "101.0");
}

TEST(DecimalStep, FloorAndCeilToStep) {
  Decimal unit = D("0.01") * Decimal(10);
  EXPECT_EQ(D("100.37").floor_to_step(unit).to_string(), "100.30");
  EXPECT_EQ(D("100.37").ceil_to_step(unit).to_string(), "100.40");
  EXPECT_EQ(D("100.30").floor_to_step(unit).to_string(), "100.30");
  EXPECT_EQ(D("100.30").ceil_to_step(unit).to_string(), "100.30");
  EXPECT_EQ(D("-0.3").floor_to_step(D("0.25")).to_string(), "-0.50");
  EXPECT_EQ(D("-0.3").ceil_to_step(D("0.25")).to_string(), "-0.25");
}

TEST(DecimalStep, ZeroStepLeavesTheValue) {
  for (std::string_view step : {"0", "0.000", "-0"}) {
    EXPECT_TRUE(D("1.2345").round_to_step(D(step)).same_repr(D("1.2345")));
    EXPECT_TRUE(D("1.2345").floor_to_step(D(step)).same_repr(D("1.2345")));
  }
}

TEST(DecimalStep, QuotientIsRoundedExactlyNotAfterA28DigitDivision) {
  // value / step = 9999999999999999999999999999.67 does not fit 96 bits with its fraction;
  // a rounded quotient would floor to 10^28 and land above the value.
  Decimal value = D("2.9999999999999999999999999999");
  Decimal step = D("0.0000000000000000000000000003");
  Decimal floored = value.floor_to_step(step);
  EXPECT_EQ(floored.to_string(), "2.9999999999999999999999999997");
  EXPECT_LE(floored, value);
  EXPECT_EQ(value.ceil_to_step(step).to_string(), "3.0000000000000000000000000000");
}

}  // namespace
}  // namespace vantrell
