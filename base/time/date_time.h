#pragma once
// DateTime: a UTC instant with nanosecond precision over about 262,000 years either side of
// year 0, with calendar access, Unix and std::chrono conversions and checked arithmetic.
#include <fmt/format.h>

#include <chrono>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/time/date.h"
#include "base/time/time_delta.h"

namespace vantrell {

// A fixed offset from UTC in seconds east, strictly between -86,400 and 86,400.
class FixedOffset {
 public:
  constexpr FixedOffset() = default;  // UTC
  static constexpr std::optional<FixedOffset> east(int32_t seconds) {
    if (seconds <= -86'400 || seconds >= 86'400) return std::nullopt;
    return FixedOffset(seconds);
  }
  static constexpr std::optional<FixedOffset> west(int32_t seconds) {
    if (seconds <= -86'400 || seconds >= 86'400) return std::nullopt;
    return FixedOffset(-seconds);
  }
  static constexpr FixedOffset utc() { return FixedOffset(); }

  constexpr int32_t local_minus_utc() const { return seconds_; }

  // "+05:30", "-03:00", "+00:00"; ":SS" follows when the offset has seconds ("+01:01:01").
  std::string to_string() const;

  friend constexpr auto operator<=>(const FixedOffset&, const FixedOffset&) = default;

 private:
  explicit constexpr FixedOffset(int32_t seconds) : seconds_(seconds) {}
  int32_t seconds_ = 0;
};

// Calendar fields of an instant as a clock shows them. `nanosecond` is 1,000,000,000 or
// more only within a leap second (then `second` is 59).
struct CivilFields {
  int32_t year = 1970;
  uint32_t month = 1;
  uint32_t day = 1;
  uint32_t hour = 0;
  uint32_t minute = 0;
  uint32_t second = 0;
  uint32_t nanosecond = 0;
  friend constexpr bool operator==(const CivilFields&, const CivilFields&) = default;
};

class DateTime {
 public:
  static constexpr uint32_t kSecondsPerDay = 86'400;
  static constexpr uint32_t kNanosPerSecond = 1'000'000'000;

  constexpr DateTime() = default;  // 1970-01-01T00:00:00Z

  static constexpr DateTime unix_epoch() { return DateTime(); }
  static constexpr DateTime min() { return DateTime(Date::min(), 0, 0); }
  static constexpr DateTime max() {
    return DateTime(Date::max(), kSecondsPerDay - 1, kNanosPerSecond - 1);
  }

  // From calendar fields; nothing for an impossible date or time or one outside the range.
  // A leap second is written as second 59 with a nanosecond of 1e9 or more.
  static std::optional<DateTime> from_ymd_hms(int64_t year, uint32_t month, uint32_t day,
                                              uint32_t hour, uint32_t minute, uint32_t second,
                                              uint32_t nanosecond = 0);
  static std::optional<DateTime> from_fields(const CivilFields& f);
  // A date and the time of day as seconds (below 86,400) and nanoseconds.
  static std::optional<DateTime> from_date_time(Date date, uint32_t seconds_of_day,
                                                uint32_t nanosecond = 0);
  static constexpr DateTime at_midnight(Date date) { return DateTime(date, 0, 0); }

  // Unix time; nothing outside the range. Negative values are floored: -1 ms is
  // 1969-12-31T23:59:59.999Z (-1 s plus 999,000,000 ns).
  static std::optional<DateTime> from_timestamp(int64_t secs, uint32_t nanos = 0);
  static std::optional<DateTime> from_timestamp_millis(int64_t millis);
  static std::optional<DateTime> from_timestamp_micros(int64_t micros);
  static DateTime from_timestamp_nanos(int64_t nanos);  // always in range

  static DateTime from_system_clock(std::chrono::system_clock::time_point tp);
  // Nothing when the instant is outside the clock's range (about 1678 to 2262).
  std::optional<std::chrono::system_clock::time_point> to_system_clock() const;

  constexpr int64_t timestamp() const { return date_.days_since_epoch() * kSecondsPerDay + secs_; }
  constexpr int64_t timestamp_millis() const { return timestamp() * 1000 + nanos_ / 1'000'000; }
  constexpr int64_t timestamp_micros() const { return timestamp() * 1'000'000 + nanos_ / 1000; }
  // Nothing outside the years 1677 to 2262.
  std::optional<int64_t> timestamp_nanos() const;
  constexpr uint32_t subsec_millis() const { return nanos_ / 1'000'000; }
  constexpr uint32_t subsec_micros() const { return nanos_ / 1000; }
  constexpr uint32_t subsec_nanos() const { return nanos_; }

  constexpr Date date() const { return date_; }
  constexpr uint32_t seconds_of_day() const { return secs_; }
  constexpr uint32_t nanosecond() const { return nanos_; }
  constexpr bool is_leap_second() const { return nanos_ >= kNanosPerSecond; }
  constexpr int32_t year() const { return date_.year(); }
  constexpr uint32_t month() const { return date_.month(); }
  constexpr uint32_t day() const { return date_.day(); }
  constexpr uint32_t hour() const { return secs_ / 3600; }
  constexpr uint32_t minute() const { return secs_ / 60 % 60; }
  constexpr uint32_t second() const { return secs_ % 60; }
  constexpr Weekday weekday() const { return date_.weekday(); }
  uint32_t ordinal() const { return date_.ordinal(); }
  IsoWeek iso_week() const { return date_.iso_week(); }
  CivilFields fields() const;
  // The fields a clock at `offset` shows for this instant.
  CivilFields fields_at(FixedOffset offset) const;

  constexpr DateTime start_of_day() const { return DateTime(date_, 0, 0); }
  DateTime start_of_month() const { return DateTime(date_.first_of_month(), 0, 0); }
  DateTime start_of_year() const { return DateTime(date_.first_of_year(), 0, 0); }

  // Nothing when the result leaves the range. Within a leap second, a step of whole seconds
  // forward counts from the second before it and a step back from the second after it.
  std::optional<DateTime> checked_add(TimeDelta d) const;
  std::optional<DateTime> checked_sub(TimeDelta d) const;
  // n calendar months later (earlier for negative n) at the same time of day.
  std::optional<DateTime> checked_add_months(int64_t n, MonthClamp clamp = MonthClamp::Once) const;
  std::optional<DateTime> checked_sub_months(int64_t n, MonthClamp clamp = MonthClamp::Once) const;
  // As above; a result outside the range stops the program with "No such local time".
  DateTime add_months(int64_t n, MonthClamp clamp = MonthClamp::Once) const;
  DateTime sub_months(int64_t n, MonthClamp clamp = MonthClamp::Once) const;

  // this - earlier; a leap second between the two counts as one more second.
  TimeDelta signed_duration_since(DateTime earlier) const;

  // Stop the program with "`DateTime + TimeDelta` overflowed" and
  // "`DateTime - TimeDelta` overflowed" when the result leaves the range.
  friend DateTime operator+(DateTime t, TimeDelta d);
  friend DateTime operator-(DateTime t, TimeDelta d);
  friend TimeDelta operator-(DateTime a, DateTime b) { return a.signed_duration_since(b); }
  DateTime& operator+=(TimeDelta d) { return *this = *this + d; }
  DateTime& operator-=(TimeDelta d) { return *this = *this - d; }

  // The stored form: RFC 3339 in UTC ending in "Z", with no fraction when the nanoseconds are
  // zero, else 3, 6 or 9 digits, the fewest that hold them ("2024-05-01T12:30:45.120Z").
  std::string to_rfc3339() const;
  // strftime-like text of the UTC fields (see base/time/format.h).
  std::string format(std::string_view pattern) const;

  friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;
  friend constexpr bool operator==(const DateTime&, const DateTime&) = default;

 private:
  constexpr DateTime(Date date, uint32_t secs, uint32_t nanos)
      : date_(date), secs_(secs), nanos_(nanos) {}

  Date date_;
  uint32_t secs_ = 0;   // second of the day, below 86,400
  uint32_t nanos_ = 0;  // below 2e9; 1e9 or more only in a leap second (secs_ % 60 == 59)
};

}  // namespace vantrell

template <>
struct std::hash<vantrell::DateTime> {
  size_t operator()(const vantrell::DateTime& t) const noexcept {
    const auto a = static_cast<uint64_t>(t.timestamp());
    return std::hash<uint64_t>()(a * 0x9E3779B97F4A7C15ull ^ t.subsec_nanos());
  }
};

template <>
struct fmt::formatter<vantrell::DateTime> : fmt::formatter<std::string_view> {
  template <typename Ctx>
  auto format(const vantrell::DateTime& t, Ctx& ctx) const {
    return fmt::formatter<std::string_view>::format(t.to_rfc3339(), ctx);
  }
};

template <>
struct fmt::formatter<vantrell::FixedOffset> : fmt::formatter<std::string_view> {
  template <typename Ctx>
  auto format(const vantrell::FixedOffset& o, Ctx& ctx) const {
    return fmt::formatter<std::string_view>::format(o.to_string(), ctx);
  }
};
