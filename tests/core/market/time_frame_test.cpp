#include "core/market/time_frame.h"

#include <gtest/gtest.h>

#include "base/debug/debug.h"
#include "test_util.h"

namespace vantrell::core::market {
namespace {

using testing::at;

TEST(TimeFrameText, ShortFormAndDebugForm) {
  EXPECT_EQ((TimeFrame{TimeUnit::Minute, 15}).to_string(), "15m");
  EXPECT_EQ((TimeFrame{TimeUnit::Hour, 1}).to_string(), "1h");
  EXPECT_EQ((TimeFrame{TimeUnit::Month, 1}).to_string(), "1M");
  EXPECT_EQ((TimeFrame{TimeUnit::Minute, 1}).to_string(), "1m");
  EXPECT_EQ((TimeFrame{TimeUnit::Second, 30}).to_string(), "30s");
  EXPECT_EQ((TimeFrame{TimeUnit::Day, 3}).to_string(), "3d");
  EXPECT_EQ((TimeFrame{TimeUnit::Week, 0}).to_string(), "0w");
  EXPECT_EQ((TimeFrame{TimeUnit::Year, 4294967295u}).to_string(), "4294967295y");
  EXPECT_EQ(fmt::format("{}", TimeFrame{TimeUnit::Hour, 4}), "4h");
  EXPECT_EQ(debug_text(TimeFrame{TimeUnit::Minute, 5}), "TimeFrame { unit: Minute, interval: 5 }");
  EXPECT_EQ(to_string(TimeUnit::Year), "Year");
}

// One length per unit: exact for second to week, the longest month and year otherwise;
// fixed_seconds has none for the calendar units.
TEST(TimeFrameLength, OneTablePerUnit) {
  struct Case {
    TimeFrame tf;
    std::int64_t ms;
    std::optional<std::int64_t> fixed;
  };
  const Case cases[] = {
      {{TimeUnit::Second, 30}, 30'000, 30},
      {{TimeUnit::Minute, 15}, 900'000, 900},
      {{TimeUnit::Hour, 4}, 14'400'000, 14'400},
      {{TimeUnit::Day, 1}, 86'400'000, 86'400},
      {{TimeUnit::Week, 2}, 1'209'600'000, 1'209'600},
      {{TimeUnit::Month, 1}, 2'678'400'000, std::nullopt},
      {{TimeUnit::Year, 1}, 31'622'400'000, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.tf.length_ms(), c.ms) << c.tf.to_string();
    EXPECT_EQ(c.tf.fixed_seconds(), c.fixed) << c.tf.to_string();
  }
}

struct ShiftCase {
  const char* from;
  std::uint32_t interval;
  TimeUnit unit;
  const char* forward;  // timeframe_shift
  const char* back;     // timeframe_shift_back
};

TEST(TimeFrameShift, ArithmeticTable) {
  const ShiftCase cases[] = {
      // Month steps clamp the day at each step, one month at a time.
      {"2024-01-31T10:00:00Z", 1, TimeUnit::Month, "2024-02-29T10:00:00Z", "2023-12-31T10:00:00Z"},
      {"2024-01-31T10:00:00Z", 2, TimeUnit::Month, "2024-03-29T10:00:00Z", "2023-11-30T10:00:00Z"},
      {"2023-01-31T00:00:00Z", 1, TimeUnit::Month, "2023-02-28T00:00:00Z", "2022-12-31T00:00:00Z"},
      {"2024-03-31T08:00:00Z", 1, TimeUnit::Month, "2024-04-30T08:00:00Z", "2024-02-29T08:00:00Z"},
      {"2024-01-15T08:00:00Z", 1, TimeUnit::Month, "2024-02-15T08:00:00Z", "2023-12-15T08:00:00Z"},
      {"2024-12-15T08:00:00Z", 1, TimeUnit::Month, "2025-01-15T08:00:00Z", "2024-11-15T08:00:00Z"},
      // A year is twelve single-month steps.
      {"2024-02-29T12:00:00Z", 1, TimeUnit::Year, "2025-02-28T12:00:00Z", "2023-02-28T12:00:00Z"},
      {"2024-01-31T00:00:00Z", 1, TimeUnit::Year, "2025-01-29T00:00:00Z", "2023-01-28T00:00:00Z"},
      {"2000-02-29T00:00:00Z", 4, TimeUnit::Year, "2004-02-28T00:00:00Z", "1996-02-28T00:00:00Z"},
      // Fixed lengths, nanoseconds carried, day boundaries crossed.
      {"2024-05-01T12:00:00.123456789Z", 90, TimeUnit::Second, "2024-05-01T12:01:30.123456789Z",
       "2024-05-01T11:58:30.123456789Z"},
      {"2024-05-01T23:59:30Z", 1, TimeUnit::Minute, "2024-05-02T00:00:30Z", "2024-05-01T23:58:30Z"},
      {"2024-05-01T10:00:00Z", 4, TimeUnit::Hour, "2024-05-01T14:00:00Z", "2024-05-01T06:00:00Z"},
      {"2024-02-28T17:45:00Z", 1, TimeUnit::Day, "2024-02-29T17:45:00Z", "2024-02-27T17:45:00Z"},
      {"2024-01-01T00:00:00Z", 2, TimeUnit::Week, "2024-01-15T00:00:00Z", "2023-12-18T00:00:00Z"},
      // Interval 0 shifts by nothing.
      {"2024-01-31T10:00:00Z", 0, TimeUnit::Month, "2024-01-31T10:00:00Z", "2024-01-31T10:00:00Z"},
      {"2024-01-31T10:00:00Z", 0, TimeUnit::Second, "2024-01-31T10:00:00Z", "2024-01-31T10:00:00Z"},
      {"2024-01-31T10:00:00Z", 0, TimeUnit::Year, "2024-01-31T10:00:00Z", "2024-01-31T10:00:00Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{} {}", c.from, TimeFrame{c.unit, c.interval}));
    EXPECT_EQ(timeframe_shift(at(c.from), c.interval, c.unit), at(c.forward));
    EXPECT_EQ(timeframe_shift_back(at(c.from), c.interval, c.unit), at(c.back));
    EXPECT_EQ(checked_timeframe_shift(at(c.from), c.interval, c.unit), at(c.forward));
    EXPECT_EQ(checked_timeframe_shift_back(at(c.from), c.interval, c.unit), at(c.back));
  }
  const DateTime t = at("2024-05-01T00:00:00Z");
  EXPECT_EQ((timeframe_shift(t, 2, TimeUnit::Week) - t).num_seconds(), 1'209'600);
  EXPECT_EQ(timeframe_shift(t, TimeFrame{TimeUnit::Minute, 5}), at("2024-05-01T00:05:00Z"));
}

TEST(TimeFrameShift, MonthClampStaysClampedAcrossSteps) {
  // 31 January + 3 months: 29 Feb, 29 Mar, 29 Apr; not 30 April.
  EXPECT_EQ(add_months(at("2024-01-31T00:00:00Z"), 3), at("2024-04-29T00:00:00Z"));
  EXPECT_EQ(sub_months(at("2024-05-31T00:00:00Z"), 3), at("2024-02-29T00:00:00Z"));
  EXPECT_EQ(add_months(at("2024-01-31T06:07:08.9Z"), 0), at("2024-01-31T06:07:08.9Z"));
  // Ten years of one-month candles: 120 single steps.
  EXPECT_EQ(add_months(at("2020-01-31T00:00:00Z"), 120), at("2030-01-28T00:00:00Z"));
}

TEST(TimeFrameShift, DaysInMonth) {
  const struct {
    const char* date;
    std::uint32_t days;
  } cases[] = {{"2024-02-10T00:00:00Z", 29}, {"2023-02-10T00:00:00Z", 28},
               {"1900-02-01T00:00:00Z", 28}, {"2000-02-01T00:00:00Z", 29},
               {"2024-04-30T00:00:00Z", 30}, {"2024-12-31T00:00:00Z", 31}};
  for (const auto& c : cases) EXPECT_EQ(days_in_month(at(c.date).date()), c.days) << c.date;
}

TEST(TimeFrameShift, CheckedFormsAnswerNothingAtTheRangeEnds) {
  EXPECT_FALSE(checked_timeframe_shift(DateTime::max(), 1, TimeUnit::Second));
  EXPECT_FALSE(checked_timeframe_shift(DateTime::max(), 1, TimeUnit::Month));
  EXPECT_FALSE(checked_timeframe_shift_back(DateTime::min(), 1, TimeUnit::Week));
  EXPECT_FALSE(checked_timeframe_shift_back(DateTime::min(), 1, TimeUnit::Year));
  // The largest interval of the largest fixed unit is a valid span that leaves the date range.
  EXPECT_FALSE(checked_timeframe_shift(DateTime(), 4294967295u, TimeUnit::Week));
  EXPECT_EQ(checked_timeframe_shift(DateTime(), 4294967295u, TimeUnit::Second),
            DateTime::from_timestamp(4294967295));
}

TEST(TimeFrameShiftDeathTest, LeavingTheRangeStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(timeframe_shift(DateTime::max(), 1, TimeUnit::Second),
               "`DateTime \\+ TimeDelta` overflowed");
  EXPECT_DEATH(timeframe_shift_back(DateTime::min(), 1, TimeUnit::Day),
               "`DateTime - TimeDelta` overflowed");
  EXPECT_DEATH(timeframe_shift(DateTime::max(), 1, TimeUnit::Month), "No such local time");
}

}  // namespace
}  // namespace vantrell::core::market
