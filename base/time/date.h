#pragma once
// Calendar dates on the proleptic Gregorian calendar and the small calendar helpers.
#include <fmt/format.h>

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantrell {

enum class Weekday : uint8_t { Mon, Tue, Wed, Thu, Fri, Sat, Sun };

// 1 for Monday .. 7 for Sunday.
constexpr uint32_t number_from_monday(Weekday w) {
  return static_cast<uint32_t>(w) + 1;
}
// 0 for Sunday .. 6 for Saturday.
constexpr uint32_t num_days_from_sunday(Weekday w) {
  return (static_cast<uint32_t>(w) + 1) % 7;
}
// "Monday" and "Mon"; "January" and "Jan" for months 1 to 12 ("" for others).
std::string_view weekday_name(Weekday w);
std::string_view weekday_short_name(Weekday w);
std::string_view month_name(uint32_t month);
std::string_view month_short_name(uint32_t month);

constexpr bool is_leap_year(int64_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// 28 to 31; 0 for a month outside 1..12.
constexpr uint32_t days_in_month(int64_t year, uint32_t month) {
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
      return 31;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      return is_leap_year(year) ? 29 : 28;
    default:
      return 0;
  }
}

// Days since 1970-01-01 of a valid calendar date, and back.
constexpr int64_t days_from_civil(int64_t y, uint32_t m, uint32_t d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<uint32_t>(y - era * 400);
  const uint32_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const uint32_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146'097 + static_cast<int64_t>(doe) - 719'468;
}

struct CivilDate {
  int64_t year;
  uint32_t month;
  uint32_t day;
};

constexpr CivilDate civil_from_days(int64_t z) {
  z += 719'468;
  const int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
  const auto doe = static_cast<uint32_t>(z - era * 146'097);
  const uint32_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
  const uint32_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const uint32_t mp = (5 * doy + 2) / 153;
  const uint32_t d = doy - (153 * mp + 2) / 5 + 1;
  const uint32_t m = mp < 10 ? mp + 3 : mp - 9;
  return CivilDate{static_cast<int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

// How a month step treats a day that the target month lacks.
enum class MonthClamp : uint8_t {
  // Clamp once, at the target month: 31 January + 2 months is 31 March.
  Once,
  // Step one month at a time and clamp at each step, so a clamped day stays clamped:
  // 31 January + 2 months is 28 March (29 in a leap year).
  EachStep,
};

// ISO 8601 week: the year that owns the week and the week number 1..53.
struct IsoWeek {
  int32_t year;
  uint32_t week;
  friend constexpr auto operator<=>(const IsoWeek&, const IsoWeek&) = default;
};

// The ISO week of the date `days` days after 1970-01-01.
IsoWeek iso_week_from_days(int64_t days);

// A calendar date between -262144-01-01 and 262143-12-31, held as days since 1970-01-01.
class Date {
 public:
  static constexpr int32_t kMinYear = -262'144;
  static constexpr int32_t kMaxYear = 262'143;
  static constexpr int64_t kMinDays = days_from_civil(kMinYear, 1, 1);
  static constexpr int64_t kMaxDays = days_from_civil(kMaxYear, 12, 31);

  constexpr Date() = default;  // 1970-01-01

  // Nothing for an impossible date or one outside the range.
  static std::optional<Date> from_ymd(int64_t year, uint32_t month, uint32_t day);
  // From the year and the day of the year (1..366).
  static std::optional<Date> from_yo(int64_t year, uint32_t ordinal);
  static constexpr std::optional<Date> from_days_since_epoch(int64_t days) {
    if (days < kMinDays || days > kMaxDays) return std::nullopt;
    return Date(static_cast<int32_t>(days));
  }
  static constexpr Date min() { return Date(static_cast<int32_t>(kMinDays)); }
  static constexpr Date max() { return Date(static_cast<int32_t>(kMaxDays)); }

  constexpr int64_t days_since_epoch() const { return days_; }
  constexpr CivilDate civil() const { return civil_from_days(days_); }
  constexpr int32_t year() const { return static_cast<int32_t>(civil().year); }
  constexpr uint32_t month() const { return civil().month; }
  constexpr uint32_t day() const { return civil().day; }
  // Day of the year, 1..366.
  uint32_t ordinal() const;
  constexpr Weekday weekday() const {
    // 1970-01-01 was a Thursday.
    int64_t r = (days_ + 3) % 7;
    return static_cast<Weekday>(r < 0 ? r + 7 : r);
  }
  IsoWeek iso_week() const;
  uint32_t days_in_month() const;
  bool is_leap_year() const { return vantrell::is_leap_year(year()); }

  std::optional<Date> checked_add_days(int64_t n) const;
  std::optional<Date> checked_sub_days(int64_t n) const;
  // n calendar months later (earlier for a negative n); nothing outside the range.
  std::optional<Date> checked_add_months(int64_t n, MonthClamp clamp = MonthClamp::Once) const;
  std::optional<Date> checked_sub_months(int64_t n, MonthClamp clamp = MonthClamp::Once) const;
  std::optional<Date> succ() const { return checked_add_days(1); }
  std::optional<Date> pred() const { return checked_add_days(-1); }
  Date first_of_month() const;
  Date first_of_year() const;

  // "2024-01-31"; years outside 0..9999 carry a sign ("+10000-01-01", "-0001-12-31").
  std::string to_string() const;

  friend constexpr auto operator<=>(const Date&, const Date&) = default;
  friend constexpr bool operator==(const Date&, const Date&) = default;

 private:
  explicit constexpr Date(int32_t days) : days_(days) {}

  int32_t days_ = 0;
};

}  // namespace vantrell

template <>
struct std::hash<vantrell::Date> {
  size_t operator()(const vantrell::Date& d) const noexcept {
    return std::hash<int64_t>()(d.days_since_epoch());
  }
};

template <>
struct fmt::formatter<vantrell::Date> : fmt::formatter<std::string_view> {
  template <typename Ctx>
  auto format(const vantrell::Date& d, Ctx& ctx) const {
    return fmt::formatter<std::string_view>::format(d.to_string(), ctx);
  }
};

template <>
struct fmt::formatter<vantrell::Weekday> : fmt::formatter<std::string_view> {
  template <typename Ctx>
  auto format(vantrell::Weekday w, Ctx& ctx) const {
    return fmt::formatter<std::string_view>::format(vantrell::weekday_short_name(w), ctx);
  }
};
