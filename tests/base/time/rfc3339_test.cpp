#include <gtest/gtest.h>

#include "base/time/format.h"
#include "base/time/parse.h"

namespace vantrell {
namespace {

DateTime at(int64_t y, uint32_t m, uint32_t d, uint32_t h = 0, uint32_t mi = 0, uint32_t s = 0,
            uint32_t ns = 0) {
  return DateTime::from_ymd_hms(y, m, d, h, mi, s, ns).value();
}

TEST(Rfc3339Parse, AcceptedForms) {
  struct Case {
    const char* text;
    const char* utc;  // the stored form of the result
  };
  for (const Case& c : {
           Case{"2024-05-01T12:30:45Z", "2024-05-01T12:30:45Z"},
           Case{"2024-05-01t12:30:45z", "2024-05-01T12:30:45Z"},
           Case{"2024-05-01 12:30:45Z", "2024-05-01T12:30:45Z"},
           Case{"2024-05-01T12:30:45.1Z", "2024-05-01T12:30:45.100Z"},
           Case{"2024-05-01T12:30:45.12Z", "2024-05-01T12:30:45.120Z"},
           Case{"2024-05-01T12:30:45.0001Z", "2024-05-01T12:30:45.000100Z"},
           Case{"2024-05-01T12:30:45.1234567Z", "2024-05-01T12:30:45.123456700Z"},
           Case{"2024-05-01T12:30:45.123456789Z", "2024-05-01T12:30:45.123456789Z"},
           Case{"2024-05-01T12:30:45.1234567891234Z", "2024-05-01T12:30:45.123456789Z"},
           Case{"2024-05-01T12:30:45.000Z", "2024-05-01T12:30:45Z"},
           Case{"2024-03-01T13:15:30+03:00", "2024-03-01T10:15:30Z"},
           Case{"2024-05-01T00:30:00-05:30", "2024-05-01T06:00:00Z"},
           Case{"2024-01-01T01:00:00.5+02:00", "2023-12-31T23:00:00.500Z"},
           Case{"2024-02-29T23:59:59-00:00", "2024-02-29T23:59:59Z"},
           Case{"2016-12-31T23:59:60Z", "2016-12-31T23:59:60Z"},
           Case{"2017-01-01T02:59:60.25+03:00", "2016-12-31T23:59:60.250Z"},
           Case{"0000-01-01T00:00:00Z", "0000-01-01T00:00:00Z"},
           Case{"9999-12-31T23:59:59.999999999Z", "9999-12-31T23:59:59.999999999Z"},
       }) {
    auto t = parse_rfc3339(c.text);
    ASSERT_TRUE(t.has_value()) << c.text << ": " << to_string(t.error());
    EXPECT_EQ(to_rfc3339(*t), c.utc) << c.text;
  }
  auto with = parse_rfc3339_with_offset("2024-03-01T13:15:30-04:30");
  ASSERT_TRUE(with.has_value());
  EXPECT_EQ(with->second.local_minus_utc(), -16'200);
  EXPECT_EQ(with->first, at(2024, 3, 1, 17, 45, 30));
}

TEST(Rfc3339Parse, RefusedForms) {
  using E = DateTimeParseError;
  struct Case {
    const char* text;
    E error;
  };
  for (const Case& c : {
           Case{"", E::TooShort},
           Case{"2024-05-01", E::TooShort},           // a date without a time
           Case{"2024-05-01T12:30:45", E::TooShort},  // a time without an offset
           Case{"2024-05-01T12:30:45.", E::TooShort},
           Case{"2024-05-01T12:30:45+03", E::TooShort},
           Case{"2024-05-01T12:30Z", E::Invalid},
           Case{"2024-5-01T12:30:45Z", E::Invalid},
           Case{"2024-05-01X12:30:45Z", E::Invalid},
           Case{" 2024-05-01T12:30:45Z", E::Invalid},
           Case{"2024-05-01T12:30:45.Z", E::Invalid},
           Case{"2024-05-01T12:30:45+0300", E::Invalid},
           Case{"2024-05-01T12:30:45 UTC", E::Invalid},
           Case{"1700000000", E::Invalid},
           Case{"2024-05-01T12:30:45Zjunk", E::TooLong},
           Case{"2024-05-01T12:30:45+03:00 ", E::TooLong},
           Case{"2024-13-01T00:00:00Z", E::OutOfRange},
           Case{"2024-00-10T00:00:00Z", E::OutOfRange},
           Case{"2023-02-29T00:00:00Z", E::OutOfRange},
           Case{"2024-04-31T00:00:00Z", E::OutOfRange},
           Case{"2024-05-01T24:00:00Z", E::OutOfRange},
           Case{"2024-05-01T12:60:00Z", E::OutOfRange},
           Case{"2024-05-01T12:00:61Z", E::OutOfRange},
           Case{"2024-05-01T12:00:00+24:00", E::OutOfRange},
           Case{"2024-05-01T12:00:00+05:60", E::OutOfRange},
       }) {
    auto t = parse_rfc3339(c.text);
    ASSERT_FALSE(t.has_value()) << c.text;
    EXPECT_EQ(t.error(), c.error) << c.text << ": " << to_string(t.error());
  }
  EXPECT_EQ(to_string(E::TooShort), "premature end of input");
  EXPECT_EQ(to_string(E::Invalid), "input contains invalid characters");
  EXPECT_EQ(to_string(E::OutOfRange), "input is out of range");
  EXPECT_EQ(to_string(E::TooLong), "trailing input");
}

TEST(Rfc3339Format, StoredFormUsesTheFewestFractionDigits) {
  struct Case {
    DateTime t;
    const char* text;
  };
  for (const Case& c : {
           Case{at(2024, 5, 1, 12, 30, 45), "2024-05-01T12:30:45Z"},
           Case{at(2024, 5, 1, 12, 30, 45, 120'000'000), "2024-05-01T12:30:45.120Z"},
           Case{at(2024, 5, 1, 12, 30, 45, 1'000), "2024-05-01T12:30:45.000001Z"},
           Case{at(2024, 5, 1, 12, 30, 45, 120'001'000), "2024-05-01T12:30:45.120001Z"},
           Case{at(2024, 5, 1, 12, 30, 45, 1), "2024-05-01T12:30:45.000000001Z"},
           Case{at(1, 1, 1), "0001-01-01T00:00:00Z"},
           Case{at(-1, 12, 31, 23, 59, 59), "-0001-12-31T23:59:59Z"},
           Case{at(10'000, 1, 1), "+10000-01-01T00:00:00Z"},
           Case{DateTime::min(), "-262144-01-01T00:00:00Z"},
           Case{DateTime::max(), "+262143-12-31T23:59:59.999999999Z"},
       }) {
    EXPECT_EQ(to_rfc3339(c.t), c.text);
    EXPECT_EQ(c.t.to_rfc3339(), c.text);
    EXPECT_EQ(fmt::format("{}", c.t), c.text);
    // Four-digit years read back to the same instant.
    if (c.t.year() >= 0 && c.t.year() <= 9999) {
      EXPECT_EQ(parse_rfc3339(c.text), c.t);
    }
  }
}

TEST(Rfc3339Format, FixedDigitsAndOffsets) {
  const DateTime t = at(2024, 5, 1, 12, 30, 45, 123'456'789);
  EXPECT_EQ(to_rfc3339_opts(t, SecondsFormat::Secs), "2024-05-01T12:30:45Z");
  EXPECT_EQ(to_rfc3339_opts(t, SecondsFormat::Millis), "2024-05-01T12:30:45.123Z");
  EXPECT_EQ(to_rfc3339_opts(t, SecondsFormat::Micros), "2024-05-01T12:30:45.123456Z");
  EXPECT_EQ(to_rfc3339_opts(t, SecondsFormat::Nanos, false), "2024-05-01T12:30:45.123456789+00:00");
  EXPECT_EQ(to_rfc3339_opts(at(2024, 5, 1), SecondsFormat::Millis), "2024-05-01T00:00:00.000Z");
  EXPECT_EQ(to_rfc3339_at(t, *FixedOffset::east(3 * 3600), SecondsFormat::Millis),
            "2024-05-01T15:30:45.123+03:00");
  EXPECT_EQ(to_rfc3339_at(at(2024, 1, 1, 2), *FixedOffset::east(-5 * 3600 - 1800)),
            "2023-12-31T20:30:00-05:30");
  EXPECT_EQ(parse_rfc3339(to_rfc3339_at(t, *FixedOffset::east(-34'200))), t);
}

}  // namespace
}  // namespace vantrell
