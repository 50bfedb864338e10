#include "base/time/date_time.h"

#include <gtest/gtest.h>

#include <limits>

#include "base/time/format.h"

namespace vantrell {
namespace {

DateTime at(int64_t y, uint32_t m, uint32_t d, uint32_t h = 0, uint32_t mi = 0, uint32_t s = 0,
            uint32_t ns = 0) {
  auto t = DateTime::from_ymd_hms(y, m, d, h, mi, s, ns);
  EXPECT_TRUE(t.has_value()) << y << "-" << m << "-" << d;
  return t.value_or(DateTime());
}

TEST(DateTime, CalendarFieldsRoundTripAcrossTheRange) {
  for (const CivilFields& f : {
           CivilFields{-262'144, 1, 1, 0, 0, 0, 0},
           CivilFields{-262'000, 2, 29, 13, 14, 15, 1},
           CivilFields{0, 2, 29, 23, 59, 59, 999'999'999},
           CivilFields{1969, 12, 31, 23, 59, 59, 999'000'000},
           CivilFields{1970, 1, 1, 0, 0, 0, 0},
           CivilFields{9999, 12, 31, 23, 59, 59, 123'456'789},
           CivilFields{262'000, 6, 15, 12, 0, 0, 5},
           CivilFields{262'143, 12, 31, 23, 59, 59, 999'999'999},
       }) {
    auto t = DateTime::from_fields(f);
    ASSERT_TRUE(t.has_value()) << f.year;
    EXPECT_EQ(t->fields(), f) << f.year;
    // And through Unix seconds.
    EXPECT_EQ(DateTime::from_timestamp(t->timestamp(), t->subsec_nanos()), t) << f.year;
  }
  EXPECT_EQ(DateTime::min(), at(-262'144, 1, 1));
  EXPECT_EQ(DateTime::max(), at(262'143, 12, 31, 23, 59, 59, 999'999'999));
  EXPECT_FALSE(DateTime::from_ymd_hms(2024, 1, 1, 24, 0, 0).has_value());
  EXPECT_FALSE(DateTime::from_ymd_hms(2024, 1, 1, 0, 60, 0).has_value());
  EXPECT_FALSE(DateTime::from_ymd_hms(2024, 1, 1, 0, 0, 60).has_value());
  EXPECT_FALSE(DateTime::from_ymd_hms(2023, 2, 29, 0, 0, 0).has_value());
}

TEST(DateTime, UnixConversionsFloorNegativeValues) {
  const DateTime before = *DateTime::from_timestamp_millis(-1);
  EXPECT_EQ(before.timestamp(), -1);
  EXPECT_EQ(before.subsec_nanos(), 999'000'000u);
  EXPECT_EQ(before, at(1969, 12, 31, 23, 59, 59, 999'000'000));
  EXPECT_EQ(before.timestamp_millis(), -1);

  EXPECT_EQ(*DateTime::from_timestamp_micros(-1), at(1969, 12, 31, 23, 59, 59, 999'999'000));
  EXPECT_EQ(DateTime::from_timestamp_nanos(-1), at(1969, 12, 31, 23, 59, 59, 999'999'999));
  EXPECT_EQ(*DateTime::from_timestamp_millis(-86'400'001),
            at(1969, 12, 30, 23, 59, 59, 999'000'000));
  EXPECT_EQ(*DateTime::from_timestamp_millis(1'700'000'000'123),
            at(2023, 11, 14, 22, 13, 20, 123'000'000));
  EXPECT_EQ(at(2023, 11, 14, 22, 13, 20, 123'456'789).timestamp_micros(), 1'700'000'000'123'456);
  EXPECT_EQ(at(1900, 1, 1).timestamp(), -2'208'988'800);
  EXPECT_EQ(at(1900, 1, 1).timestamp_nanos(), -2'208'988'800'000'000'000);

  // 64-bit counts past the range are refused, not wrapped.
  EXPECT_FALSE(DateTime::from_timestamp_millis(std::numeric_limits<int64_t>::min()).has_value());
  EXPECT_FALSE(DateTime::from_timestamp_millis(std::numeric_limits<int64_t>::max()).has_value());
  EXPECT_FALSE(DateTime::from_timestamp_micros(std::numeric_limits<int64_t>::max()).has_value());
  EXPECT_EQ(DateTime::from_timestamp_micros(DateTime::min().timestamp_micros()), DateTime::min());
  EXPECT_EQ(DateTime::from_timestamp_micros(DateTime::max().timestamp_micros()),
            at(262'143, 12, 31, 23, 59, 59, 999'999'000));
  EXPECT_EQ(DateTime::from_timestamp(DateTime::max().timestamp(), 0),
            at(262'143, 12, 31, 23, 59, 59));
  EXPECT_FALSE(DateTime::from_timestamp(DateTime::max().timestamp() + 1, 0).has_value());
  EXPECT_FALSE(DateTime::from_timestamp(DateTime::min().timestamp() - 1, 0).has_value());
  EXPECT_FALSE(DateTime::max().timestamp_nanos().has_value());
  EXPECT_FALSE(DateTime::from_timestamp(0, 1'000'000'000).has_value());  // not a leap second
}

TEST(DateTime, SystemClockConversions) {
  const auto now = std::chrono::system_clock::now();
  EXPECT_EQ(DateTime::from_system_clock(now).to_system_clock(), now);
  const auto epoch_minus = std::chrono::system_clock::time_point(std::chrono::milliseconds(-1));
  EXPECT_EQ(DateTime::from_system_clock(epoch_minus), *DateTime::from_timestamp_millis(-1));
  EXPECT_FALSE(at(3000, 1, 1).to_system_clock().has_value());
}

TEST(DateTime, ArithmeticAndDifferences) {
  const DateTime t = at(2024, 1, 31, 23, 59, 30, 250);
  EXPECT_EQ(t + TimeDelta::minutes(1), at(2024, 2, 1, 0, 0, 30, 250));
  EXPECT_EQ(t - TimeDelta::days(31), at(2023, 12, 31, 23, 59, 30, 250));
  EXPECT_EQ(t + TimeDelta::nanoseconds(-251), at(2024, 1, 31, 23, 59, 29, 999'999'999));
  EXPECT_EQ(at(2024, 3, 1) - at(2024, 2, 1), TimeDelta::days(29));
  EXPECT_EQ(at(1969, 12, 31, 23, 59, 59, 500'000'000) - at(1970, 1, 1),
            TimeDelta::milliseconds(-500));
  EXPECT_EQ(DateTime::max() - DateTime::min(),
            TimeDelta::seconds((Date::kMaxDays - Date::kMinDays + 1) * 86'400) -
                TimeDelta::nanoseconds(1));
  EXPECT_EQ(DateTime::min() + (DateTime::max() - DateTime::min()), DateTime::max());

  EXPECT_FALSE(DateTime::max().checked_add(TimeDelta::nanoseconds(1)).has_value());
  EXPECT_FALSE(DateTime::min().checked_sub(TimeDelta::nanoseconds(1)).has_value());
  EXPECT_FALSE(DateTime().checked_add(TimeDelta::max()).has_value());
  EXPECT_FALSE(DateTime().checked_sub(TimeDelta::min()).has_value());

  EXPECT_EQ(at(2024, 5, 17, 13, 14, 15, 16).start_of_day(), at(2024, 5, 17));
  EXPECT_EQ(at(2024, 5, 17, 13, 14, 15, 16).start_of_month(), at(2024, 5, 1));
  EXPECT_EQ(at(2024, 5, 17, 13, 14, 15, 16).start_of_year(), at(2024, 1, 1));
  EXPECT_EQ(at(2024, 1, 31, 10).add_months(2, MonthClamp::EachStep), at(2024, 3, 29, 10));
  EXPECT_EQ(at(2024, 3, 31, 8).sub_months(1), at(2024, 2, 29, 8));
  EXPECT_LT(at(2024, 1, 1, 0, 0, 0, 1), at(2024, 1, 1, 0, 0, 1));
  EXPECT_LT(at(-5, 1, 1), at(1, 1, 1));
}

TEST(DateTime, FieldsAtAnOffset) {
  const DateTime t = at(2024, 12, 31, 20, 0, 0, 7);
  EXPECT_EQ(t.fields_at(*FixedOffset::east(5 * 3600 + 1800)),
            (CivilFields{2025, 1, 1, 1, 30, 0, 7}));
  EXPECT_EQ(at(2024, 1, 1, 2).fields_at(*FixedOffset::west(3 * 3600)),
            (CivilFields{2023, 12, 31, 23, 0, 0, 0}));
  EXPECT_FALSE(FixedOffset::east(86'400).has_value());
  EXPECT_EQ(FixedOffset::east(-19'800)->to_string(), "-05:30");
  EXPECT_EQ(FixedOffset::east(3'661)->to_string(), "+01:01:01");
  EXPECT_EQ(FixedOffset::utc().to_string(), "+00:00");
}

TEST(DateTime, LeapSecondIsCarriedInTheNanoseconds) {
  const DateTime leap = at(2016, 12, 31, 23, 59, 59, 1'500'000'000);
  EXPECT_TRUE(leap.is_leap_second());
  EXPECT_EQ(leap.second(), 59u);
  EXPECT_EQ(to_rfc3339(leap), "2016-12-31T23:59:60.500Z");
  EXPECT_GT(leap, at(2016, 12, 31, 23, 59, 59, 999'999'999));
  EXPECT_LT(leap, at(2017, 1, 1));
  // Whole seconds forward count from the second before it, back from the second after it.
  EXPECT_EQ(leap + TimeDelta::seconds(1), at(2017, 1, 1, 0, 0, 0, 500'000'000));
  EXPECT_EQ(leap - TimeDelta::seconds(1), at(2016, 12, 31, 23, 59, 59, 500'000'000));
  // A step that stays inside the leap second.
  EXPECT_EQ(leap + TimeDelta::milliseconds(300), at(2016, 12, 31, 23, 59, 59, 1'800'000'000));
  EXPECT_EQ(leap + TimeDelta::milliseconds(600), at(2017, 1, 1, 0, 0, 0, 100'000'000));
  // The leap second counts in a difference that spans it.
  EXPECT_EQ(at(2016, 12, 31, 23, 59, 59, 1'000'000'000) - at(2016, 12, 31, 23, 59, 58),
            TimeDelta::seconds(2));
  EXPECT_FALSE(DateTime::from_ymd_hms(2016, 12, 31, 23, 59, 58, 1'000'000'000).has_value());
}

TEST(DateTimeDeathTest, ShiftsOutOfTheRangeStop) {
  EXPECT_DEATH(DateTime::max() + TimeDelta::seconds(1), "`DateTime \\+ TimeDelta` overflowed");
  EXPECT_DEATH(DateTime::min() - TimeDelta::nanoseconds(1), "`DateTime - TimeDelta` overflowed");
  EXPECT_DEATH(DateTime::max().add_months(1), "No such local time");
}

}  // namespace
}  // namespace vantrell
