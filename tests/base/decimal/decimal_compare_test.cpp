#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "base/decimal/decimal.h"
#include "tests/base/decimal/decimal_test_util.h"

namespace vantrell {
namespace {

using decimal_test::D;
using decimal_test::kMax;

TEST(DecimalCompare, EqualValuesAcrossScalesAndSignsOfZero) {
  const std::pair<std::string_view, std::string_view> equal[] = {
      {"1.5", "1.50"},  {"-0", "0"},         {"0.000", "0"},
      {"-0.00", "0.0"}, {"100", "100.0000"}, {"-2.50", "-2.5"},
  };
  for (const auto& [a, b] : equal) {
    EXPECT_EQ(D(a), D(b)) << a << " vs " << b;
    EXPECT_EQ(D(a).hash(), D(b).hash()) << a << " vs " << b;
    EXPECT_EQ(std::hash<Decimal>{}(D(a)), std::hash<Decimal>{}(D(b)));
  }
  EXPECT_NE(D("1.5"), D("1.51"));
  EXPECT_FALSE(D("1.5").same_repr(D("1.50")));
  EXPECT_EQ(D("2.00"), 2);
}

TEST(DecimalCompare, OrdersByValue) {
  std::vector<Decimal> sorted = {
      Decimal::min_value(),
      D("-7.9228162514264337593543950335"),
      D("-2"),
      D("-1.5"),
      D("-0.001"),
      D("0"),
      D("0.0000000000000000000000000001"),
      D("0.001"),
      D("1.4999"),
      D("1.5"),
      D("2"),
      D("7.9228162514264337593543950335"),
      Decimal::max_value(),
  };
  std::vector<Decimal> shuffled(sorted.rbegin(), sorted.rend());
  std::swap(shuffled[2], shuffled[7]);
  std::sort(shuffled.begin(), shuffled.end());
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    EXPECT_TRUE(shuffled[i].same_repr(sorted[i])) << i << ": " << shuffled[i];
  }
  for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
    EXPECT_LT(sorted[i], sorted[i + 1]) << sorted[i] << " < " << sorted[i + 1];
    EXPECT_GT(sorted[i + 1], sorted[i]);
  }
  EXPECT_LT(D("-0.001"), D("-0"));
  EXPECT_LE(D("1.50"), D("1.5"));
  EXPECT_GE(D("1.50"), D("1.5"));
}

TEST(DecimalCompare, MinMaxAndHashSet) {
  EXPECT_EQ(D("2").min(D("-3")), Decimal(-3));
  EXPECT_EQ(D("2").max(D("-3")), Decimal(2));
  EXPECT_EQ(std::max(D("0.1"), D("0.09")), D("0.1"));
  std::unordered_set<Decimal> set = {D("1.5"), D("1.50"), D("1.500"), D("2"), D("-0"), D("0.0")};
  EXPECT_EQ(set.size(), 3u);
  EXPECT_TRUE(set.contains(D("2.000")));
}

TEST(DecimalParts, MantissaScaleAndWords) {
  Decimal d = D("-1.50");
  EXPECT_EQ(d.mantissa(), -150);
  EXPECT_EQ(d.unsigned_mantissa(), 150u);
  EXPECT_EQ(d.scale(), 2u);
  EXPECT_EQ(d.lo(), 150u);
  EXPECT_EQ(d.mid(), 0u);
  EXPECT_EQ(d.hi(), 0u);
  EXPECT_EQ(d.flags(), 0x80020000u);
  Decimal m = D(kMax);
  EXPECT_EQ(m.lo(), 0xFFFFFFFFu);
  EXPECT_EQ(m.mid(), 0xFFFFFFFFu);
  EXPECT_EQ(m.hi(), 0xFFFFFFFFu);
  EXPECT_TRUE(Decimal::from_parts(150, 0, 0, true, 2).same_repr(d));
  EXPECT_TRUE(Decimal::from_parts(d.lo(), d.mid(), d.hi(), true, d.scale()).same_repr(d));
  EXPECT_EQ(Decimal::from_mantissa(Decimal::kMaxMantissa + 1, 0, false), std::nullopt);
  EXPECT_EQ(Decimal::from_mantissa(1, 29, false), std::nullopt);
  EXPECT_EQ(Decimal::from_i128_with_scale(-12345, 3)->to_string(), "-12.345");
  EXPECT_EQ(Decimal::with_scale(123, 1).to_string(), "12.3");
  constexpr Decimal kTick = Decimal::with_scale(5, 2);
  static_assert(kTick.scale() == 2 && kTick.unsigned_mantissa() == 5);
  EXPECT_EQ(kTick.to_string(), "0.05");
}

}  // namespace
}  // namespace vantrell
