#include "base/time/format.h"

#include <gtest/gtest.h>

#include "base/time/parse.h"

namespace vantrell {
namespace {

DateTime at(int64_t y, uint32_t m, uint32_t d, uint32_t h = 0, uint32_t mi = 0, uint32_t s = 0,
            uint32_t ns = 0) {
  return DateTime::from_ymd_hms(y, m, d, h, mi, s, ns).value();
}

TEST(DateTimeFormat, Patterns) {
  const DateTime t = at(2024, 3, 5, 7, 8, 9, 120'000'000);
  struct Case {
    const char* pattern;
    const char* text;
  };
  for (const Case& c : {
           Case{"%Y-%m-%d", "2024-03-05"},
           Case{"%H:%M:%S", "07:08:09"},
           Case{"%Y-%m-%dT%H:%M:%S%.6fZ", "2024-03-05T07:08:09.120000Z"},
           Case{"%Y-%m-%dT%H:%M:%S%.3fZ", "2024-03-05T07:08:09.120Z"},
           Case{"%T%.9f", "07:08:09.120000000"},
           Case{"%T%.f", "07:08:09.120"},
           Case{"%S.%3f|%6f|%f", "09.120|120000|120000000"},
           Case{"%y.%m.%d", "24.03.05"},
           Case{"%d %b '%y  %H:%M", "05 Mar '24  07:08"},
           Case{"%a %A %B %h", "Tue Tuesday March Mar"},
           Case{"%j %u %w %e|%k|%I %p %l%P", "065 2 2  5| 7|07 AM  7am"},
           Case{"%F %R %D", "2024-03-05 07:08 03/05/24"},
           Case{"%G-W%V %C", "2024-W10 20"},
           Case{"%s", "1709622489"},
           Case{"%z %:z %Z", "+0000 +00:00 UTC"},
           Case{"100%% %Q %", "100% %Q %"},
           Case{"", ""},
       }) {
    EXPECT_EQ(format_date_time(t, c.pattern), c.text) << c.pattern;
  }
  EXPECT_EQ(t.format("%m-%d %H:%M"), "03-05 07:08");
  EXPECT_EQ(format_date_time(at(2024, 3, 5, 7, 8, 9), "%H:%M:%S%.f"), "07:08:09");
  EXPECT_EQ(format_date_time(at(1969, 12, 31, 23, 59, 59), "%s"), "-1");
  EXPECT_EQ(format_date_time(at(2024, 3, 5, 19), "%I %p"), "07 PM");
  EXPECT_EQ(format_date_time(at(2024, 3, 5, 0), "%I %p"), "12 AM");
}

TEST(DateTimeFormat, AtAnOffset) {
  const DateTime t = at(2024, 3, 5, 20, 45, 0);
  const FixedOffset india = *FixedOffset::east(5 * 3600 + 1800);
  EXPECT_EQ(format_date_time(t, "%Y-%m-%d %H:%M %z %:z %Z", india),
            "2024-03-06 02:15 +0530 +05:30 +05:30");
  EXPECT_EQ(format_date_time(t, "%a %H:%M", *FixedOffset::west(21 * 3600)), "Mon 23:45");
}

TEST(DateTimeParsePattern, Forms) {
  EXPECT_EQ(parse_date_time("2024-03-01 13:15:30", "%Y-%m-%d %H:%M:%S"),
            at(2024, 3, 1, 13, 15, 30));
  EXPECT_EQ(parse_date_time("2024-03-01T13:15:30.5+08:00", "%Y-%m-%dT%H:%M:%S%.f%z"),
            at(2024, 3, 1, 5, 15, 30, 500'000'000));
  EXPECT_EQ(parse_date_time("2024-03-01T13:15:30+0800", "%Y-%m-%dT%H:%M:%S%.f%z"),
            at(2024, 3, 1, 5, 15, 30));
  EXPECT_EQ(parse_date_time("1 mar 2024", "%d %b %Y"), at(2024, 3, 1));
  EXPECT_EQ(parse_date_time("Friday, 01 March 2024", "%A, %d %B %Y"), at(2024, 3, 1));
  EXPECT_EQ(parse_date_time("24.03.01 7:05:09", "%y.%m.%d %H:%M:%S"), at(2024, 3, 1, 7, 5, 9));
  EXPECT_EQ(parse_date_time("-1", "%s"), at(1969, 12, 31, 23, 59, 59));
  EXPECT_EQ(parse_date_time("2024-061", "%Y-%j"), at(2024, 3, 1));
  EXPECT_EQ(parse_date_time("2024-03-01T13:15:30.123Z", "%FT%T%.3fZ"),
            at(2024, 3, 1, 13, 15, 30, 123'000'000));

  using E = DateTimeParseError;
  EXPECT_EQ(parse_date_time("2024-03-01T13:15:30", "%Y-%m-%dT%H:%M:%S%.f%z").error(), E::TooShort);
  EXPECT_EQ(parse_date_time("2024-03-01 13:15", "%Y-%m-%d %H:%M:%S").error(), E::TooShort);
  EXPECT_EQ(parse_date_time("2024-03-01 13:15:30x", "%Y-%m-%d %H:%M:%S").error(), E::TooLong);
  EXPECT_EQ(parse_date_time("2024/03/01", "%Y-%m-%d").error(), E::Invalid);
  EXPECT_EQ(parse_date_time("2024-02-30", "%Y-%m-%d").error(), E::OutOfRange);
  EXPECT_EQ(parse_date_time("13:15", "%H:%M").error(), E::NotEnough);
  EXPECT_EQ(parse_date_time("2024", "%Q").error(), E::BadFormat);
  EXPECT_EQ(parse_date_time("2024-03-01 060", "%Y-%m-%d %j").error(), E::Impossible);
}

TEST(FixedOffsetParse, SettingsForms) {
  struct Ok {
    const char* text;
    int32_t seconds;
  };
  for (const Ok& c : {Ok{"+05:30", 19'800}, Ok{"+03:00", 10'800}, Ok{"+0300", 10'800},
                      Ok{"+03 00", 10'800}, Ok{"+03:00 Moscow", 10'800}, Ok{"-02:00", -7'200},
                      Ok{"\xE2\x88\x92"
                         "05:30",
                         -19'800},
                      Ok{"+03\xC2\xA0:00", 10'800}, Ok{"+23:59", 86'340}, Ok{"-00:00", 0}}) {
    auto o = parse_fixed_offset(c.text);
    ASSERT_TRUE(o.has_value()) << c.text << ": " << to_string(o.error());
    EXPECT_EQ(o->local_minus_utc(), c.seconds) << c.text;
  }
  using E = DateTimeParseError;
  struct Bad {
    const char* text;
    E error;
  };
  for (const Bad& c :
       {Bad{"", E::TooShort}, Bad{"+05", E::TooShort}, Bad{"+0", E::TooShort},
        Bad{"+05:3", E::TooShort}, Bad{"+5:30", E::Invalid}, Bad{"Z", E::Invalid},
        Bad{"03:00", E::Invalid}, Bad{"+3:00", E::Invalid}, Bad{"+05:x0", E::Invalid},
        Bad{"+05:60", E::OutOfRange}, Bad{"+03:60", E::OutOfRange}, Bad{"+24:00", E::OutOfRange},
        Bad{"-99:00", E::OutOfRange}}) {
    auto o = parse_fixed_offset(c.text);
    ASSERT_FALSE(o.has_value()) << c.text;
    EXPECT_EQ(o.error(), c.error) << c.text;
  }
  // The stored form reads back.
  for (int32_t s : {0, 19'800, -12'600, 86'340, -86'340}) {
    EXPECT_EQ(parse_fixed_offset(FixedOffset::east(s)->to_string())->local_minus_utc(), s);
  }
}

}  // namespace
}  // namespace vantrell
