#pragma once
// Time frames (the length of one candle) and the time arithmetic of candles. Every instant is
// UTC; month and year steps move along the UTC calendar one month at a time, clamping the day
// at each step (31 January + 2 months is 28 or 29 March).
#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "base/serde/record.h"
#include "base/time/date.h"
#include "base/time/date_time.h"

namespace vantrell::core::market {

enum class TimeUnit : std::uint8_t { Second, Minute, Hour, Day, Week, Month, Year };
BOOST_DESCRIBE_ENUM(TimeUnit, Second, Minute, Hour, Day, Week, Month, Year)

inline void serde_record(serde::EnumBuilder<TimeUnit>& e) {
  e.name("TimeUnit");
}

// The variant name ("Minute").
std::string_view to_string(TimeUnit unit);
// The letter of the short form: "s", "m", "h", "d", "w", "M", "y".
std::string_view unit_letter(TimeUnit unit);
// Seconds of one unit wherever a time frame is taken as one length (time frames compared
// across exchanges, a tracked series' span, a history request's window): Second to Week
// exactly, a month as 31 days (2678400) and a year as 366 days (31622400), the longest each can
// be, so a window never falls short. Candle steps use the calendar instead (timeframe_shift).
std::int64_t unit_length_seconds(TimeUnit unit);

// `interval` units make one period: {Minute, 5} is five minutes, {Year, 1} twelve calendar
// months. An interval of 0 is not refused here; it shifts by nothing.
struct TimeFrame {
  TimeUnit unit = TimeUnit::Minute;
  std::uint32_t interval = 1;

  // The short form used in error texts and log fields: "15m", "1h", "1M", "1y".
  std::string to_string() const;
  // The length of a period in seconds for Second to Week; nothing for Month and Year.
  std::optional<std::int64_t> fixed_seconds() const;
  // interval x unit_length_seconds(unit) x 1000, for Month and Year too.
  std::int64_t length_ms() const;

  friend constexpr auto operator<=>(const TimeFrame&, const TimeFrame&) = default;
  friend constexpr bool operator==(const TimeFrame&, const TimeFrame&) = default;
};
BOOST_DESCRIBE_STRUCT(TimeFrame, (), (unit, interval))

inline void serde_record(serde::RecordBuilder<TimeFrame>& r) {
  r.name("TimeFrame");
}

// t plus `interval` periods. Second to Week add an exact span (formed in 64-bit arithmetic,
// so no interval overflows it); Month adds calendar months and Year twelve months per
// interval. Nanoseconds carry over; nothing is aligned to bucket boundaries. A result outside
// the date range stops the program ("`DateTime + TimeDelta` overflowed", or "No such local
// time" for month steps).
DateTime timeframe_shift(DateTime t, std::uint32_t interval, TimeUnit unit);
// t minus `interval` periods ("`DateTime - TimeDelta` overflowed" on leaving the range).
DateTime timeframe_shift_back(DateTime t, std::uint32_t interval, TimeUnit unit);
inline DateTime timeframe_shift(DateTime t, TimeFrame tf) {
  return timeframe_shift(t, tf.interval, tf.unit);
}
inline DateTime timeframe_shift_back(DateTime t, TimeFrame tf) {
  return timeframe_shift_back(t, tf.interval, tf.unit);
}

// The same shifts answering nothing instead of stopping the program; the candle code uses
// them on instants that came from an exchange.
std::optional<DateTime> checked_timeframe_shift(DateTime t, std::uint32_t interval, TimeUnit unit);
std::optional<DateTime> checked_timeframe_shift_back(DateTime t, std::uint32_t interval,
                                                     TimeUnit unit);

// n calendar months later / earlier, one month at a time with the day clamped at each step;
// n = 0 gives t. Stops the program with "No such local time" outside the date range.
DateTime add_months(DateTime t, std::uint32_t n);
DateTime sub_months(DateTime t, std::uint32_t n);

// 28, 29, 30 or 31.
std::uint32_t days_in_month(Date date);

}  // namespace vantrell::core::market

// "{}" writes the short form ("15m").
template <>
struct fmt::formatter<vantrell::core::market::TimeFrame> : fmt::formatter<fmt::string_view> {
  template <typename Ctx>
  auto format(const vantrell::core::market::TimeFrame& tf, Ctx& ctx) const {
    return fmt::formatter<fmt::string_view>::format(tf.to_string(), ctx);
  }
};

template <>
struct fmt::formatter<vantrell::core::market::TimeUnit> : fmt::formatter<fmt::string_view> {
  template <typename Ctx>
  auto format(vantrell::core::market::TimeUnit u, Ctx& ctx) const {
    return fmt::formatter<fmt::string_view>::format(vantrell::core::market::to_string(u), ctx);
  }
};
