#include "core/format/number_format.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace vantrell::core::format {
namespace {

Decimal dec(std::string_view text) {
  return Decimal::parse_or_panic(text);
}

struct TextCase {
  std::string_view input;
  std::string_view expected;
};

TEST(NumberFormatGrouping, GroupsIntegerPartOnly) {
  const TextCase cases[] = {
      {"123", "123"},
      {"1234", "1 234"},
      {"1234567.891", "1 234 567.891"},
      {"0.000123", "0.000123"},
      {".5", ".5"},
      {"", ""},
      {"-1234.5", "-1 234.5"},
      {"-123", "-123"},
      {"-123456", "-123 456"},
      {"1000.0000", "1 000.0000"},
      {"12.3.4", "12.3.4"},
      {"1234567890123456789012345678", "1 234 567 890 123 456 789 012 345 678"},
      {"-", "-"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_decimal_text(c.input), c.expected) << c.input;
  }
}

TEST(NumberFormatGrouping, CountsMultiByteCharactersAsOne) {
  // "é" is two bytes; four characters get one blank, never inside a character.
  EXPECT_EQ(format_decimal_text("é123"), "é 123");
  EXPECT_EQ(format_decimal_text("1é23.é"), "1 é23.é");
  EXPECT_EQ(format_decimal_text("éé"), "éé");
}

TEST(NumberFormatCompactPrice, CompactsOnlyTheSmallPriceShape) {
  const TextCase cases[] = {
      {"0.05", "0.05"},
      {"0.5", "0.5"},
      {"0.001", "(2)1"},
      {"0.000", "0.000"},
      {"1.0001", "1.0001"},
      {"-0.000007", "-(5)7"},
      {"0", "0"},
      {"0.000012345", "(4)12345"},
      {"-0.005", "-(2)5"},
      {".001", ".001"},
      {"0.", "0."},
      {"00.001", "00.001"},
      {"1 000.001", "1 000.001"},
      {"0.0012300", "(2)12300"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compact_small_price_text(c.input), c.expected) << c.input;
  }
}

TEST(NumberFormatAmount, CompactAndPlainForms) {
  struct Case {
    std::string_view value;
    bool compact;
    std::string_view expected;
  };
  const Case cases[] = {
      {"0", true, "0.00"},
      {"999.999", true, "1 000.00"},  // the compact threshold is tested before rounding
      {"-1500", true, "1.5K"},
      {"25000000", true, "25M"},
      {"1234000000", true, "1.2B"},
      {"12345678901", true, "12B"},
      {"1234.567", false, "1 234.57"},
      {"5", false, "5.00"},
      {"1234.5", false, "1 234.50"},
      {"-0.005", false, "0.01"},  // half away from zero, sign dropped
      {"1.004", true, "1.00"},
      {"1000", true, "1K"},
      {"1001", true, "1.0K"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_amount_text(dec(c.value), c.compact), c.expected)
        << c.value << " compact=" << c.compact;
  }
}

TEST(NumberFormatCompactAmount, PicksSuffixAndDecimalsByRoundedMagnitude) {
  struct Case {
    std::string_view value;
    std::uint32_t decimals;
    std::string_view expected;
  };
  const Case cases[] = {
      {"0", 2, ""},
      {"0.00", 2, ""},
      {"1000", 2, "1K"},
      {"1500", 2, "1.5K"},
      {"12345", 2, "12K"},
      {"1001", 2, "1.0K"},
      {"999.5", 2, "1.0K"},  // r = 1000 after rounding half away from zero
      {"999.49", 2, "999.49"},
      {"12.345", 2, "12.35"},
      {"12.3", 4, "12.3"},  // rounding never adds digits
      {"-2500000", 2, "-2.5M"},
      {"19999", 2, "20K"},
      {"2000000000", 2, "2B"},
      {"-0.125", 2, "-0.13"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_compact_amount(dec(c.value), c.decimals), c.expected) << c.value;
  }
}

TEST(NumberFormatSignedLabel, TextAndToneBySign) {
  struct Case {
    std::string_view value;
    std::string_view text;
    ValueTone tone;
  };
  const Case cases[] = {
      {"3.14159", "+3.14", ValueTone::Positive},
      {"-1234.5", "-1 235", ValueTone::Negative},
      {"0", "0", ValueTone::Zero},
      {"0.001", "+0.00", ValueTone::Positive},
      {"9.995", "+10.00", ValueTone::Positive},  // two decimals chosen before rounding
      {"10", "+10", ValueTone::Positive},
      {"12345.5", "+12 346", ValueTone::Positive},
      {"-2.5", "-2.5", ValueTone::Negative},  // no zeros added
  };
  for (const auto& c : cases) {
    const SignedValueLabel label = signed_value_label(dec(c.value));
    EXPECT_EQ(label.text, c.text) << c.value;
    EXPECT_EQ(label.tone, c.tone) << c.value;
  }
  EXPECT_EQ(SignedValueLabel::kFont, "Verdana");
  EXPECT_EQ(SignedValueLabel::kTextSize, 12.0f);
}

TEST(NumberFormatSteps, RoundHalfEvenAndFloor) {
  EXPECT_EQ(round_to_step(dec("10.25"), dec("0.5")).to_string(), "10.0");
  EXPECT_EQ(round_to_step(dec("10.75"), dec("0.5")).to_string(), "11.0");
  EXPECT_EQ(floor_to_step(dec("-0.3"), dec("0.25")).to_string(), "-0.50");
  EXPECT_EQ(floor_to_step(dec("1.2399"), dec("0.01")).to_string(), "1.23");
  EXPECT_EQ(round_to_step(dec("1.2345"), dec("0")).to_string(), "1.2345");
  EXPECT_EQ(floor_to_step(dec("1.2345"), dec("0.000")).to_string(), "1.2345");
  // A quotient past the decimal's range leaves the value as it was instead of stopping.
  const Decimal huge = Decimal::max_value();
  EXPECT_EQ(round_to_step(huge, dec("0.0001")), huge);
}

}  // namespace
}  // namespace vantrell::core::format
