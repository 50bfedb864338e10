#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sstream>

#include "base/decimal/decimal.h"
#include "tests/base/decimal/decimal_test_util.h"

namespace vantrell {
namespace {

using decimal_test::D;
using decimal_test::kMax;

struct TextCase {
  std::string_view input;
  std::string_view text;
};

TEST(DecimalParse, PlainKeepsTheWrittenScale) {
  const TextCase cases[] = {
      {"1.50", "1.50"},
      {"0.10", "0.10"},
      {"-0.001", "-0.001"},
      {"+5", "5"},
      {"007.50", "7.50"},
      {".5", "0.5"},
      {"-.5", "-0.5"},
      {"7.", "7"},
      {"0.0000", "0.0000"},
      {"-0", "-0"},
      {"00000000000000000000000000000000000000001", "1"},
      {kMax, kMax},
      {"-79228162514264337593543950335", "-79228162514264337593543950335"},
      {"7.9228162514264337593543950335", "7.9228162514264337593543950335"},
      {"0.0000000000000000000000000001", "0.0000000000000000000000000001"},
  };
  for (const auto& c : cases) {
    auto d = Decimal::from_str(c.input);
    ASSERT_TRUE(d.has_value()) << c.input;
    EXPECT_EQ(d->to_string(), c.text) << c.input;
  }
}

TEST(DecimalParse, FractionDigitsPastCapacityRoundHalfEven) {
  const TextCase cases[] = {
      // 29 fraction digits: the 29th is rounded away
      {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
      {"0.00000000000000000000000000025", "0.0000000000000000000000000002"},
      {"0.000000000000000000000000000251", "0.0000000000000000000000000003"},
      {"-0.00000000000000000000000000035", "-0.0000000000000000000000000004"},
      {"1.23456789012345678901234567891", "1.2345678901234567890123456789"},
      {"0.000000000000000000000000000000000000000", "0.0000000000000000000000000000"},
      // the mantissa fills before 28 fraction digits
      {"9.99999999999999999999999999999", "10.000000000000000000000000000"},
      {"79228162514264337593543950335.4", kMax},
      {"79228162514264337593543950334.5", "79228162514264337593543950334"},
  };
  for (const auto& c : cases) {
    auto d = Decimal::from_str(c.input);
    ASSERT_TRUE(d.has_value()) << c.input;
    EXPECT_EQ(d->to_string(), c.text) << c.input;
  }
}

struct ErrorCase {
  std::string_view input;
  DecimalError error;
};

TEST(DecimalParse, PlainErrors) {
  const ErrorCase cases[] = {
      {"", DecimalError::Empty},
      {"-", DecimalError::NoDigits},
      {".", DecimalError::NoDigits},
      {"+.", DecimalError::NoDigits},
      {"1.2.3", DecimalError::TwoDecimalPoints},
      {"..1", DecimalError::TwoDecimalPoints},
      {"1,5", DecimalError::UnknownCharacter},
      {" 1", DecimalError::UnknownCharacter},
      {"1 ", DecimalError::UnknownCharacter},
      {"--1", DecimalError::UnknownCharacter},
      {"1e5", DecimalError::UnknownCharacter},
      {"abc", DecimalError::UnknownCharacter},
      {"1_000", DecimalError::UnknownCharacter},
      {"79228162514264337593543950336", DecimalError::TooManyDigits},
      {"792281625142643375935439503350", DecimalError::TooManyDigits},
      {"79228162514264337593543950335.5", DecimalError::TooManyDigits},
      // what follows the rounded-away digits is still checked
      {"0.000000000000000000000000000012x", DecimalError::UnknownCharacter},
      {"0.00000000000000000000000000001.2", DecimalError::TwoDecimalPoints},
  };
  for (const auto& c : cases) {
    auto d = Decimal::from_str(c.input);
    ASSERT_FALSE(d.has_value()) << c.input << " gave " << *d;
    EXPECT_EQ(d.error(), c.error) << c.input;
  }
}

TEST(DecimalParse, ErrorTexts) {
  EXPECT_EQ(to_string(DecimalError::Empty), "Invalid decimal: empty");
  EXPECT_EQ(to_string(DecimalError::UnknownCharacter), "Invalid decimal: unknown character");
  EXPECT_EQ(to_string(DecimalError::TwoDecimalPoints), "Invalid decimal: two decimal points");
  EXPECT_EQ(to_string(DecimalError::TooManyDigits),
            "Invalid decimal: overflow from too many digits");
}

TEST(DecimalParse, Scientific) {
  const TextCase cases[] = {
      {"1.5e-3", "0.0015"},
      {"1.5E3", "1500"},
      {"1.5e+3", "1500"},
      {"1.50e1", "15.0"},
      {"2e0", "2"},
      {"-1e-5", "-0.00001"},
      {"1e-07", "0.0000001"},
      {"1e-28", "0.0000000000000000000000000001"},
      {"6e-29", "0.0000000000000000000000000001"},
      {"5e-29", "0.0000000000000000000000000000"},
      {"1e-999999999999", "0.0000000000000000000000000000"},
      {"7.9228162514264337593543950335e28", kMax},
      {"0e100", "0"},
  };
  for (const auto& c : cases) {
    auto d = Decimal::from_scientific(c.input);
    ASSERT_TRUE(d.has_value()) << c.input << ": " << to_string(d.error());
    EXPECT_EQ(d->to_string(), c.text) << c.input;
  }
  const ErrorCase errors[] = {
      {"", DecimalError::Empty},
      {"12", DecimalError::InvalidExponent},
      {"1e", DecimalError::InvalidExponent},
      {"1e+", DecimalError::InvalidExponent},
      {"1e5.5", DecimalError::InvalidExponent},
      {"1e5e3", DecimalError::InvalidExponent},
      {"1.2.3e4", DecimalError::TwoDecimalPoints},
      {"1e29", DecimalError::OutOfRange},
      {"8e28", DecimalError::OutOfRange},
  };
  for (const auto& c : errors) {
    auto d = Decimal::from_scientific(c.input);
    ASSERT_FALSE(d.has_value()) << c.input;
    EXPECT_EQ(d.error(), c.error) << c.input;
  }
}

TEST(DecimalParse, ParseTriesScientificOnlyWithAnExponentLetter) {
  EXPECT_EQ(Decimal::parse("1.5e-3")->to_string(), "0.0015");
  EXPECT_EQ(Decimal::parse("2E2")->to_string(), "200");
  EXPECT_EQ(Decimal::parse("0.10")->to_string(), "0.10");
  EXPECT_EQ(Decimal::parse("abc").error(), DecimalError::UnknownCharacter);
  EXPECT_EQ(Decimal::parse("").error(), DecimalError::Empty);
  // With an "e", the scientific attempt's failure stands.
  EXPECT_EQ(Decimal::parse("1ex").error(), DecimalError::InvalidExponent);
}

TEST(DecimalText, WritesScaleDigitsAndNeverAnExponent) {
  EXPECT_EQ(Decimal::with_scale(150, 2).to_string(), "1.50");
  EXPECT_EQ(Decimal::with_scale(-5, 3).to_string(), "-0.005");
  EXPECT_EQ(Decimal::with_scale(0, 2).to_string(), "0.00");
  EXPECT_EQ(Decimal(0).to_string(), "0");
  EXPECT_EQ(Decimal(INT64_MIN).to_string(), "-9223372036854775808");
  EXPECT_EQ(Decimal(UINT64_MAX).to_string(), "18446744073709551615");
  EXPECT_EQ(Decimal::min_value().to_string(), "-79228162514264337593543950335");
  EXPECT_EQ(D("1e-7").to_string(), "0.0000001");
  EXPECT_EQ(D("-0.0000000000000000000000000001").to_string(), "-0.0000000000000000000000000001");
  EXPECT_EQ(D("12345678901234567890.12345678").to_string(), "12345678901234567890.12345678");
}

TEST(DecimalText, FormatterAndStream) {
  EXPECT_EQ(fmt::format("{}", D("1.50")), "1.50");
  EXPECT_EQ(D("1.50").debug(), "1.50");
  EXPECT_EQ(fmt::format("[{:>6}]", D("-0.5")), "[  -0.5]");
  std::ostringstream os;
  os << D("0.10");
  EXPECT_EQ(os.str(), "0.10");
}

TEST(DecimalText, RoundTripsThroughParse) {
  for (std::string_view t :
       {"0", "1.50", "-0.001", "123456789.987654321", "0.0000000000000000000000000001"}) {
    EXPECT_TRUE(D(D(t).to_string()).same_repr(D(t))) << t;
  }
  EXPECT_TRUE(D(kMax).same_repr(D(D(kMax).to_string())));
}

}  // namespace
}  // namespace vantrell
