#include "base/time/time_delta.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantrell {
namespace {

TEST(TimeDelta, NegativeSpansFloorTheirStoredForm) {
  const TimeDelta d = TimeDelta::milliseconds(-1);
  EXPECT_EQ(d.floor_seconds(), -1);
  EXPECT_EQ(d.floor_nanos(), 999'000'000u);
  EXPECT_EQ(d.num_seconds(), 0);
  EXPECT_EQ(d.subsec_nanos(), -1'000'000);
  EXPECT_EQ(d.num_milliseconds(), -1);
  // Whole units truncate toward zero.
  EXPECT_EQ(TimeDelta::microseconds(-1'500).num_milliseconds(), -1);
  EXPECT_EQ(TimeDelta::seconds(-90).num_minutes(), -1);
  EXPECT_EQ(TimeDelta::nanoseconds(-1'500'000'000).num_seconds(), -1);
  EXPECT_EQ(TimeDelta::nanoseconds(-1'500'000'000), -TimeDelta::milliseconds(1'500));
}

TEST(TimeDelta, RangeIsPlusMinusInt64Milliseconds) {
  EXPECT_EQ(TimeDelta::max().num_milliseconds(), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(TimeDelta::min().num_milliseconds(), -std::numeric_limits<int64_t>::max());
  EXPECT_EQ(-TimeDelta::max(), TimeDelta::min());
  EXPECT_EQ(TimeDelta::milliseconds(std::numeric_limits<int64_t>::max()), TimeDelta::max());

  // 106,751,991,167 days is the last whole day count that fits.
  EXPECT_TRUE(TimeDelta::try_days(106'751'991'167).has_value());
  EXPECT_FALSE(TimeDelta::try_days(106'751'991'168).has_value());
  EXPECT_FALSE(TimeDelta::try_days(-106'751'991'168).has_value());
  EXPECT_TRUE(TimeDelta::try_seconds(9'223'372'036'854'775).has_value());
  EXPECT_FALSE(TimeDelta::try_seconds(9'223'372'036'854'776).has_value());
  EXPECT_FALSE(TimeDelta::try_weeks(std::numeric_limits<int64_t>::max()).has_value());

  EXPECT_FALSE(TimeDelta::max().checked_add(TimeDelta::nanoseconds(1)).has_value());
  EXPECT_FALSE(TimeDelta::min().checked_sub(TimeDelta::nanoseconds(1)).has_value());
  EXPECT_FALSE(TimeDelta::max().checked_mul(2).has_value());
  EXPECT_FALSE(TimeDelta::seconds(1).checked_div(0).has_value());
  EXPECT_FALSE(TimeDelta::max().num_nanoseconds().has_value());
  EXPECT_FALSE(TimeDelta::from_parts(0, 1'000'000'000).has_value());
}

TEST(TimeDelta, Arithmetic) {
  const TimeDelta a = TimeDelta::milliseconds(1'500);
  EXPECT_EQ(a + a, TimeDelta::seconds(3));
  EXPECT_EQ(a - TimeDelta::seconds(2), TimeDelta::milliseconds(-500));
  EXPECT_EQ(a * -3, TimeDelta::milliseconds(-4'500));
  EXPECT_EQ(TimeDelta::milliseconds(301) / 2, TimeDelta::microseconds(150'500));
  EXPECT_EQ(TimeDelta::nanoseconds(-3) / 2, TimeDelta::nanoseconds(-1));
  EXPECT_LT(TimeDelta::nanoseconds(-1), TimeDelta::zero());
  EXPECT_LT(TimeDelta::seconds(-2), TimeDelta::milliseconds(-1'999));
  EXPECT_EQ(TimeDelta::from_std(std::chrono::milliseconds(-2)), TimeDelta::milliseconds(-2));
  EXPECT_EQ(TimeDelta::seconds(5).to_std(), std::chrono::nanoseconds(5'000'000'000));
  EXPECT_EQ(TimeDelta::milliseconds(-2).abs(), TimeDelta::milliseconds(2));
}

TEST(TimeDelta, Text) {
  EXPECT_EQ(TimeDelta::zero().to_string(), "PT0S");
  EXPECT_EQ(TimeDelta::milliseconds(1'500).to_string(), "PT1.5S");
  EXPECT_EQ(TimeDelta::milliseconds(-1).to_string(), "-PT0.001S");
  EXPECT_EQ(TimeDelta::days(1).to_string(), "PT86400S");
  EXPECT_EQ(fmt::format("{}", TimeDelta::nanoseconds(1)), "PT0.000000001S");
}

TEST(TimeDeltaDeathTest, OutOfBoundsConstructorsAndOverflowStop) {
  EXPECT_DEATH(TimeDelta::days(106'751'991'168), "TimeDelta::days out of bounds");
  EXPECT_DEATH(TimeDelta::seconds(std::numeric_limits<int64_t>::max()),
               "TimeDelta::seconds out of bounds");
  EXPECT_DEATH(TimeDelta::max() + TimeDelta::nanoseconds(1),
               "`TimeDelta \\+ TimeDelta` overflowed");
}

}  // namespace
}  // namespace vantrell
