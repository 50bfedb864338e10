#include "core/market/time_frame.h"

#include <boost/describe/enum_to_string.hpp>

#include "base/time/time_delta.h"

namespace vantrell::core::market {
namespace {

bool is_calendar_unit(TimeUnit unit) {
  return unit == TimeUnit::Month || unit == TimeUnit::Year;
}

// Calendar months in one unit of Month and Year.
constexpr std::int64_t unit_months(TimeUnit unit) {
  return unit == TimeUnit::Year ? 12 : 1;
}

// The span of `interval` fixed-length units. At most 2^32 weeks, about 2.6e15 seconds, well
// inside TimeDelta's range.
TimeDelta fixed_span(std::uint32_t interval, TimeUnit unit) {
  return TimeDelta::seconds(static_cast<std::int64_t>(interval) * unit_length_seconds(unit));
}

}  // namespace

std::int64_t unit_length_seconds(TimeUnit unit) {
  switch (unit) {
    case TimeUnit::Second:
      return 1;
    case TimeUnit::Minute:
      return 60;
    case TimeUnit::Hour:
      return 3'600;
    case TimeUnit::Day:
      return 86'400;
    case TimeUnit::Week:
      return 604'800;
    case TimeUnit::Month:
      return 2'678'400;
    case TimeUnit::Year:
      return 31'622'400;
  }
  return 0;
}

std::string_view to_string(TimeUnit unit) {
  const char* text = boost::describe::enum_to_string(unit, nullptr);
  return text ? std::string_view(text) : std::string_view();
}

std::string_view unit_letter(TimeUnit unit) {
  switch (unit) {
    case TimeUnit::Second:
      return "s";
    case TimeUnit::Minute:
      return "m";
    case TimeUnit::Hour:
      return "h";
    case TimeUnit::Day:
      return "d";
    case TimeUnit::Week:
      return "w";
    case TimeUnit::Month:
      return "M";
    case TimeUnit::Year:
      return "y";
  }
  return "";
}

std::string TimeFrame::to_string() const {
  return fmt::format("{}{}", interval, unit_letter(unit));
}

std::optional<std::int64_t> TimeFrame::fixed_seconds() const {
  if (is_calendar_unit(unit)) return std::nullopt;
  return static_cast<std::int64_t>(interval) * unit_length_seconds(unit);
}

std::int64_t TimeFrame::length_ms() const {
  return static_cast<std::int64_t>(interval) * unit_length_seconds(unit) * 1000;
}

DateTime timeframe_shift(DateTime t, std::uint32_t interval, TimeUnit unit) {
  if (is_calendar_unit(unit)) {
    return t.add_months(static_cast<std::int64_t>(interval) * unit_months(unit),
                        MonthClamp::EachStep);
  }
  return t + fixed_span(interval, unit);
}

DateTime timeframe_shift_back(DateTime t, std::uint32_t interval, TimeUnit unit) {
  if (is_calendar_unit(unit)) {
    return t.sub_months(static_cast<std::int64_t>(interval) * unit_months(unit),
                        MonthClamp::EachStep);
  }
  return t - fixed_span(interval, unit);
}

std::optional<DateTime> checked_timeframe_shift(DateTime t, std::uint32_t interval, TimeUnit unit) {
  if (unit == TimeUnit::Month || unit == TimeUnit::Year) {
    return t.checked_add_months(static_cast<std::int64_t>(interval) * unit_months(unit),
                                MonthClamp::EachStep);
  }
  return t.checked_add(fixed_span(interval, unit));
}

std::optional<DateTime> checked_timeframe_shift_back(DateTime t, std::uint32_t interval,
                                                     TimeUnit unit) {
  if (unit == TimeUnit::Month || unit == TimeUnit::Year) {
    return t.checked_sub_months(static_cast<std::int64_t>(interval) * unit_months(unit),
                                MonthClamp::EachStep);
  }
  return t.checked_sub(fixed_span(interval, unit));
}

DateTime add_months(DateTime t, std::uint32_t n) {
  return t.add_months(n, MonthClamp::EachStep);
}

DateTime sub_months(DateTime t, std::uint32_t n) {
  return t.sub_months(n, MonthClamp::EachStep);
}

std::uint32_t days_in_month(Date date) {
  return date.days_in_month();
}

}  // namespace vantrell::core::market
