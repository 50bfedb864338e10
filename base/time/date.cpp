#include "base/time/date.h"

#include <algorithm>
#include <array>
#include <limits>

#include "base/time/digits.h"

namespace vantrell {
namespace {

constexpr std::array<std::string_view, 7> kWeekdayNames = {
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

constexpr int64_t floor_div(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Weeks in an ISO year: 53 when it starts on a Thursday, or on a Wednesday in a leap year.
uint32_t iso_weeks_in_year(int64_t year) {
  const int64_t jan1 = days_from_civil(year, 1, 1);
  int64_t wd = (jan1 + 3) % 7;  // 0 = Monday
  if (wd < 0) wd += 7;
  if (wd == 3 || (wd == 2 && is_leap_year(year))) return 53;
  return 52;
}

}  // namespace

std::string_view weekday_name(Weekday w) {
  return kWeekdayNames[static_cast<size_t>(w) % 7];
}

std::string_view weekday_short_name(Weekday w) {
  return weekday_name(w).substr(0, 3);
}

std::string_view month_name(uint32_t month) {
  if (month < 1 || month > 12) return {};
  return kMonthNames[month - 1];
}

std::string_view month_short_name(uint32_t month) {
  return month_name(month).substr(0, 3);
}

std::optional<Date> Date::from_ymd(int64_t year, uint32_t month, uint32_t day) {
  if (year < kMinYear || year > kMaxYear) return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > vantrell::days_in_month(year, month)) {
    return std::nullopt;
  }
  return Date(static_cast<int32_t>(days_from_civil(year, month, day)));
}

std::optional<Date> Date::from_yo(int64_t year, uint32_t ordinal) {
  if (year < kMinYear || year > kMaxYear) return std::nullopt;
  if (ordinal < 1 || ordinal > (vantrell::is_leap_year(year) ? 366u : 365u)) return std::nullopt;
  return Date(static_cast<int32_t>(days_from_civil(year, 1, 1) + ordinal - 1));
}

uint32_t Date::ordinal() const {
  return static_cast<uint32_t>(days_ - days_from_civil(year(), 1, 1) + 1);
}

IsoWeek iso_week_from_days(int64_t days) {
  const CivilDate c = civil_from_days(days);
  const int64_t ordinal = days - days_from_civil(c.year, 1, 1) + 1;
  int64_t wd = (days + 3) % 7;  // 0 = Monday
  if (wd < 0) wd += 7;
  const int64_t week = (ordinal - (wd + 1) + 10) / 7;
  if (week < 1) {
    return IsoWeek{static_cast<int32_t>(c.year - 1), iso_weeks_in_year(c.year - 1)};
  }
  if (week > static_cast<int64_t>(iso_weeks_in_year(c.year))) {
    return IsoWeek{static_cast<int32_t>(c.year + 1), 1};
  }
  return IsoWeek{static_cast<int32_t>(c.year), static_cast<uint32_t>(week)};
}

IsoWeek Date::iso_week() const {
  return iso_week_from_days(days_);
}

uint32_t Date::days_in_month() const {
  const CivilDate c = civil();
  return vantrell::days_in_month(c.year, c.month);
}

std::optional<Date> Date::checked_add_days(int64_t n) const {
  int64_t d = 0;
  if (__builtin_add_overflow(static_cast<int64_t>(days_), n, &d)) return std::nullopt;
  return from_days_since_epoch(d);
}

std::optional<Date> Date::checked_sub_days(int64_t n) const {
  int64_t d = 0;
  if (__builtin_sub_overflow(static_cast<int64_t>(days_), n, &d)) return std::nullopt;
  return from_days_since_epoch(d);
}

std::optional<Date> Date::checked_add_months(int64_t n, MonthClamp clamp) const {
  if (n == 0) return *this;
  const CivilDate c = civil();
  const int64_t base = c.year * 12 + (c.month - 1);
  int64_t target = 0;
  if (__builtin_add_overflow(base, n, &target)) return std::nullopt;
  const int64_t year = floor_div(target, 12);
  const auto month = static_cast<uint32_t>(target - year * 12 + 1);
  if (year < kMinYear || year > kMaxYear) return std::nullopt;
  uint32_t day = c.day;
  if (clamp == MonthClamp::EachStep) {
    // The day after k single steps is the smallest month length met on the way. Any 24
    // consecutive months hold two Februaries of consecutive years, one of them 28 days long.
    const uint64_t steps = n > 0 ? static_cast<uint64_t>(n) : static_cast<uint64_t>(-n);
    if (steps >= 24) {
      day = std::min(day, 28u);
    } else {
      for (uint64_t i = 1; i <= steps; ++i) {
        const int64_t idx = n > 0 ? base + static_cast<int64_t>(i) : base - static_cast<int64_t>(i);
        const int64_t y = floor_div(idx, 12);
        day = std::min(day, vantrell::days_in_month(y, static_cast<uint32_t>(idx - y * 12 + 1)));
      }
    }
  }
  day = std::min(day, vantrell::days_in_month(year, month));
  return from_ymd(year, month, day);
}

std::optional<Date> Date::checked_sub_months(int64_t n, MonthClamp clamp) const {
  if (n == std::numeric_limits<int64_t>::min()) return std::nullopt;
  return checked_add_months(-n, clamp);
}

Date Date::first_of_month() const {
  const CivilDate c = civil();
  return Date(static_cast<int32_t>(days_from_civil(c.year, c.month, 1)));
}

Date Date::first_of_year() const {
  return Date(static_cast<int32_t>(days_from_civil(year(), 1, 1)));
}

std::string Date::to_string() const {
  const CivilDate c = civil();
  std::string out;
  out.reserve(12);
  time_detail::append_year(out, c.year);
  out.push_back('-');
  time_detail::append_padded(out, c.month, 2);
  out.push_back('-');
  time_detail::append_padded(out, c.day, 2);
  return out;
}

}  // namespace vantrell
