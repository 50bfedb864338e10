#include "base/time/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/time/format.h"
#include "base/time/local.h"

namespace vantrell {
namespace {

TEST(ManualClock, MovesOnlyWhenTold) {
  ManualClock clock(*DateTime::from_ymd_hms(2024, 5, 1, 0, 0, 0),
                    MonotonicInstant(std::chrono::seconds(10)));
  EXPECT_EQ(clock.wall().now(), *DateTime::from_ymd_hms(2024, 5, 1, 0, 0, 0));
  clock.advance(std::chrono::milliseconds(1'500));
  EXPECT_EQ(clock.wall().now(), *DateTime::from_ymd_hms(2024, 5, 1, 0, 0, 1, 500'000'000));
  EXPECT_EQ(clock.monotonic().now(), MonotonicInstant(std::chrono::milliseconds(11'500)));
  // A wall-clock adjustment leaves the monotonic clock alone.
  clock.set_wall(*DateTime::from_ymd_hms(2020, 1, 1, 0, 0, 0));
  EXPECT_EQ(clock.wall_now(), *DateTime::from_ymd_hms(2020, 1, 1, 0, 0, 0));
  EXPECT_EQ(clock.monotonic_now(), MonotonicInstant(std::chrono::milliseconds(11'500)));
}

TEST(ManualClock, ReplacesTheProcessClocksForItsScope) {
  ManualClock clock;
  {
    ScopedManualClock scope(clock);
    EXPECT_EQ(utc_now(), clock.wall_now());
    const MonotonicInstant before = monotonic_now();
    clock.advance(TimeDelta::seconds(5));
    EXPECT_EQ(monotonic_now() - before, std::chrono::seconds(5));
    EXPECT_EQ(utc_now(), *DateTime::from_ymd_hms(2024, 1, 1, 0, 0, 5));
  }
  // The system clocks are back.
  const auto system_now = DateTime::from_system_clock(std::chrono::system_clock::now());
  EXPECT_LT((utc_now() - system_now).abs(), TimeDelta::seconds(60));
  EXPECT_GT(utc_now().year(), 2023);
}

TEST(LocalTime, FollowsTheMachineZone) {
  const DateTime t = *DateTime::from_ymd_hms(2024, 7, 1, 20, 0, 0);
  const FixedOffset offset = local_offset_at(t);
  EXPECT_EQ(to_local_fields(t), t.fields_at(offset));
  EXPECT_EQ(format_local(t, "%H:%M:%S"), format_date_time(t, "%H:%M:%S", offset));
  // The test runs with TZ=Asia/Kolkata (see CMakeLists.txt): UTC+05:30 all year.
  const char* tz = std::getenv("TZ");
  if (tz == nullptr || std::string_view(tz) != "Asia/Kolkata") GTEST_SKIP() << "TZ is not set";
  EXPECT_EQ(offset.local_minus_utc(), 19'800);
  EXPECT_EQ(format_local(t, "%Y-%m-%d %H:%M"), "2024-07-02 01:30");
  // Far instants take the rules at the edge of the database instead of failing.
  EXPECT_EQ(local_offset_at(DateTime::max()).local_minus_utc(), 19'800);
}

}  // namespace
}  // namespace vantrell
