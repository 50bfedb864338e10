#include "base/time/date.h"

#include <gtest/gtest.h>

namespace vantrell {
namespace {

TEST(CalendarDate, RoundTripsDayByDayAcrossTheWholeRange) {
  // Around each anchor, every day maps to its fields and back, and consecutive days step
  // through the calendar without gaps.
  for (int64_t year : {int64_t{Date::kMinYear}, int64_t{-262'000}, int64_t{-1}, int64_t{0},
                       int64_t{1}, int64_t{1600}, int64_t{1900}, int64_t{1970}, int64_t{2000},
                       int64_t{9999}, int64_t{262'000}, int64_t{Date::kMaxYear}}) {
    const int64_t anchor = days_from_civil(year, 1, 1);
    CivilDate prev = civil_from_days(anchor - 1);
    for (int64_t d = anchor; d < anchor + 3 * 366; ++d) {
      const CivilDate c = civil_from_days(d);
      ASSERT_EQ(days_from_civil(c.year, c.month, c.day), d) << year;
      ASSERT_GE(c.day, 1u);
      ASSERT_LE(c.day, days_in_month(c.year, c.month));
      if (c.day == 1) {
        ASSERT_EQ(prev.day, days_in_month(prev.year, prev.month));
        ASSERT_EQ(c.month == 1 ? prev.year + 1 : prev.year, c.year);
      } else {
        ASSERT_EQ(prev.day + 1, c.day);
      }
      prev = c;
    }
  }
  EXPECT_EQ(days_from_civil(1970, 1, 1), 0);
  EXPECT_EQ(days_from_civil(1969, 12, 31), -1);
  EXPECT_EQ(days_from_civil(2000, 3, 1), 11'017);
}

TEST(CalendarDate, RangeEnds) {
  EXPECT_EQ(Date::min().to_string(), "-262144-01-01");
  EXPECT_EQ(Date::max().to_string(), "+262143-12-31");
  EXPECT_FALSE(Date::from_ymd(Date::kMinYear - 1, 12, 31).has_value());
  EXPECT_FALSE(Date::from_ymd(Date::kMaxYear + 1, 1, 1).has_value());
  EXPECT_FALSE(Date::max().succ().has_value());
  EXPECT_FALSE(Date::min().pred().has_value());
  EXPECT_EQ(Date::from_ymd(-262'000, 2, 29)->to_string(), "-262000-02-29");
  EXPECT_EQ(Date::from_ymd(262'000, 12, 31)->year(), 262'000);
  EXPECT_EQ(Date::from_ymd(0, 1, 1)->to_string(), "0000-01-01");
  EXPECT_EQ(Date::from_ymd(-1, 12, 31)->succ(), Date::from_ymd(0, 1, 1));
}

TEST(CalendarDate, LeapYearsAndMonthLengths) {
  EXPECT_TRUE(is_leap_year(2000));
  EXPECT_TRUE(is_leap_year(2024));
  EXPECT_TRUE(is_leap_year(0));
  EXPECT_TRUE(is_leap_year(-4));
  EXPECT_TRUE(is_leap_year(-400));
  EXPECT_FALSE(is_leap_year(1900));
  EXPECT_FALSE(is_leap_year(2023));
  EXPECT_FALSE(is_leap_year(-100));
  EXPECT_FALSE(is_leap_year(-1));
  const uint32_t lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (uint32_t m = 1; m <= 12; ++m) EXPECT_EQ(days_in_month(2023, m), lengths[m - 1]) << m;
  EXPECT_EQ(days_in_month(2024, 2), 29u);
  EXPECT_EQ(days_in_month(2100, 2), 28u);
  EXPECT_EQ(days_in_month(2024, 13), 0u);
  EXPECT_FALSE(Date::from_ymd(2023, 2, 29).has_value());
  EXPECT_FALSE(Date::from_ymd(2024, 4, 31).has_value());
  EXPECT_FALSE(Date::from_ymd(2024, 0, 1).has_value());
  EXPECT_FALSE(Date::from_ymd(2024, 1, 0).has_value());
}

TEST(CalendarDate, WeekdaysOrdinalsAndIsoWeeks) {
  EXPECT_EQ(Date().weekday(), Weekday::Thu);
  EXPECT_EQ(Date::from_ymd(2024, 1, 1)->weekday(), Weekday::Mon);
  EXPECT_EQ(Date::from_ymd(1969, 12, 28)->weekday(), Weekday::Sun);
  EXPECT_EQ(Date::from_ymd(-262'144, 1, 1)->weekday(),
            static_cast<Weekday>(((Date::kMinDays + 3) % 7 + 7) % 7));
  EXPECT_EQ(Date::from_ymd(2024, 12, 31)->ordinal(), 366u);
  EXPECT_EQ(Date::from_ymd(2023, 3, 1)->ordinal(), 60u);
  EXPECT_EQ(Date::from_yo(2024, 60), Date::from_ymd(2024, 2, 29));
  EXPECT_FALSE(Date::from_yo(2023, 366).has_value());

  struct Case {
    int32_t y;
    uint32_t m, d;
    IsoWeek week;
  };
  for (const Case& c : {Case{2021, 1, 3, {2020, 53}}, Case{2021, 1, 4, {2021, 1}},
                        Case{2024, 12, 30, {2025, 1}}, Case{2026, 1, 1, {2026, 1}},
                        Case{2020, 12, 31, {2020, 53}}, Case{2024, 6, 15, {2024, 24}}}) {
    EXPECT_EQ(Date::from_ymd(c.y, c.m, c.d)->iso_week(), c.week) << c.y << "-" << c.m << "-" << c.d;
  }
}

// The single-step rule written out literally, to check the shortcut against.
Date step_months(Date d, int64_t n) {
  for (int64_t i = 0; i < (n < 0 ? -n : n); ++i) {
    const CivilDate c = d.civil();
    int64_t y = c.year;
    uint32_t m = c.month;
    if (n > 0) {
      m == 12 ? (y += 1, m = 1) : m += 1;
    } else {
      m == 1 ? (y -= 1, m = 12) : m -= 1;
    }
    d = *Date::from_ymd(y, m, std::min(c.day, days_in_month(y, m)));
  }
  return d;
}

TEST(CalendarDate, MonthSteps) {
  const Date jan31 = *Date::from_ymd(2024, 1, 31);
  EXPECT_EQ(jan31.checked_add_months(1), Date::from_ymd(2024, 2, 29));
  EXPECT_EQ(jan31.checked_add_months(2), Date::from_ymd(2024, 3, 31));
  EXPECT_EQ(jan31.checked_add_months(2, MonthClamp::EachStep), Date::from_ymd(2024, 3, 29));
  EXPECT_EQ(jan31.checked_add_months(12, MonthClamp::EachStep), Date::from_ymd(2025, 1, 29));
  EXPECT_EQ(Date::from_ymd(2023, 1, 31)->checked_add_months(1), Date::from_ymd(2023, 2, 28));
  EXPECT_EQ(Date::from_ymd(2024, 2, 29)->checked_add_months(12, MonthClamp::EachStep),
            Date::from_ymd(2025, 2, 28));
  EXPECT_EQ(Date::from_ymd(2024, 3, 31)->checked_sub_months(1), Date::from_ymd(2024, 2, 29));
  EXPECT_EQ(Date::from_ymd(2024, 1, 15)->checked_sub_months(1), Date::from_ymd(2023, 12, 15));
  EXPECT_EQ(jan31.checked_add_months(0, MonthClamp::EachStep), jan31);
  EXPECT_FALSE(Date::max().checked_add_months(1).has_value());
  EXPECT_FALSE(Date::min().checked_sub_months(1).has_value());
  EXPECT_FALSE(jan31.checked_add_months(std::numeric_limits<int64_t>::max()).has_value());
  EXPECT_FALSE(jan31.checked_sub_months(std::numeric_limits<int64_t>::min()).has_value());

  // The per-step clamp equals stepping one month at a time, for long runs too.
  for (const Date start : {jan31, *Date::from_ymd(2023, 3, 31), *Date::from_ymd(2024, 2, 29),
                           *Date::from_ymd(2019, 8, 30), *Date::from_ymd(2000, 5, 29)}) {
    for (int64_t n = -60; n <= 60; ++n) {
      ASSERT_EQ(start.checked_add_months(n, MonthClamp::EachStep), step_months(start, n))
          << start.to_string() << " " << n;
    }
  }
}

}  // namespace
}  // namespace vantrell
