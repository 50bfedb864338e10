#include "base/time/date_time.h"

#include <limits>

#include "base/error/panic.h"
#include "base/time/digits.h"
#include "base/time/format.h"

namespace vantrell {
namespace {

constexpr int64_t kNanos = DateTime::kNanosPerSecond;
constexpr int64_t kDay = DateTime::kSecondsPerDay;

constexpr int64_t floor_div(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

CivilFields fields_of(int64_t local_seconds, uint32_t nanos) {
  const int64_t days = floor_div(local_seconds, kDay);
  const auto sod = static_cast<uint32_t>(local_seconds - days * kDay);
  const CivilDate c = civil_from_days(days);
  return CivilFields{
      static_cast<int32_t>(c.year), c.month, c.day, sod / 3600, sod / 60 % 60, sod % 60, nanos};
}

}  // namespace

std::string FixedOffset::to_string() const {
  std::string out;
  const int32_t s = seconds_;
  out.push_back(s < 0 ? '-' : '+');
  const uint32_t a = static_cast<uint32_t>(s < 0 ? -s : s);
  time_detail::append_padded(out, a / 3600, 2);
  out.push_back(':');
  time_detail::append_padded(out, a / 60 % 60, 2);
  if (a % 60 != 0) {
    out.push_back(':');
    time_detail::append_padded(out, a % 60, 2);
  }
  return out;
}

std::optional<DateTime> DateTime::from_ymd_hms(int64_t year, uint32_t month, uint32_t day,
                                               uint32_t hour, uint32_t minute, uint32_t second,
                                               uint32_t nanosecond) {
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  auto date = Date::from_ymd(year, month, day);
  if (!date) return std::nullopt;
  return from_date_time(*date, hour * 3600 + minute * 60 + second, nanosecond);
}

std::optional<DateTime> DateTime::from_fields(const CivilFields& f) {
  return from_ymd_hms(f.year, f.month, f.day, f.hour, f.minute, f.second, f.nanosecond);
}

std::optional<DateTime> DateTime::from_date_time(Date date, uint32_t seconds_of_day,
                                                 uint32_t nanosecond) {
  if (seconds_of_day >= kSecondsPerDay || nanosecond >= 2 * kNanosPerSecond) return std::nullopt;
  if (nanosecond >= kNanosPerSecond && seconds_of_day % 60 != 59) return std::nullopt;
  return DateTime(date, seconds_of_day, nanosecond);
}

std::optional<DateTime> DateTime::from_timestamp(int64_t secs, uint32_t nanos) {
  const int64_t days = floor_div(secs, kDay);
  auto date = Date::from_days_since_epoch(days);
  if (!date) return std::nullopt;
  return from_date_time(*date, static_cast<uint32_t>(secs - days * kDay), nanos);
}

std::optional<DateTime> DateTime::from_timestamp_millis(int64_t millis) {
  const int64_t secs = floor_div(millis, 1000);
  return from_timestamp(secs, static_cast<uint32_t>(millis - secs * 1000) * 1'000'000);
}

std::optional<DateTime> DateTime::from_timestamp_micros(int64_t micros) {
  const int64_t secs = floor_div(micros, 1'000'000);
  return from_timestamp(secs, static_cast<uint32_t>(micros - secs * 1'000'000) * 1000);
}

DateTime DateTime::from_timestamp_nanos(int64_t nanos) {
  const int64_t secs = floor_div(nanos, kNanos);
  return *from_timestamp(secs, static_cast<uint32_t>(nanos - secs * kNanos));
}

DateTime DateTime::from_system_clock(std::chrono::system_clock::time_point tp) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(tp.time_since_epoch());
  return from_timestamp_nanos(ns.count());
}

std::optional<std::chrono::system_clock::time_point> DateTime::to_system_clock() const {
  auto ns = timestamp_nanos();
  if (!ns) return std::nullopt;
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::nanoseconds(*ns)));
}

std::optional<int64_t> DateTime::timestamp_nanos() const {
  int64_t out = 0;
  if (__builtin_mul_overflow(timestamp(), kNanos, &out)) return std::nullopt;
  if (__builtin_add_overflow(out, static_cast<int64_t>(nanos_), &out)) return std::nullopt;
  return out;
}

CivilFields DateTime::fields() const {
  const CivilDate c = date_.civil();
  return CivilFields{
      static_cast<int32_t>(c.year), c.month, c.day, hour(), minute(), second(), nanos_};
}

CivilFields DateTime::fields_at(FixedOffset offset) const {
  if (offset.local_minus_utc() == 0) return fields();
  return fields_of(timestamp() + offset.local_minus_utc(), nanos_);
}

std::optional<DateTime> DateTime::checked_add(TimeDelta d) const {
  int64_t secs = timestamp();
  int64_t frac = nanos_;
  const int64_t add_secs = d.num_seconds();
  const int64_t add_frac = d.subsec_nanos();  // same sign as d
  if (frac >= kNanos) {
    if (add_secs > 0 || (add_frac > 0 && frac + add_frac >= 2 * kNanos)) {
      // Leaving the leap second forward: count from the second before it.
      frac -= kNanos;
    } else if (add_secs < 0) {
      // Leaving it backward: count from the second after it.
      frac -= kNanos;
      secs += 1;
    } else {
      // A step below one second that stays inside the leap second.
      return DateTime(date_, secs_, static_cast<uint32_t>(frac + add_frac));
    }
  }
  // |secs| is below 2^43 and |add_secs| below 2^54, so the sum cannot overflow.
  secs += add_secs;
  frac += add_frac;
  if (frac < 0) {
    frac += kNanos;
    secs -= 1;
  } else if (frac >= kNanos) {
    frac -= kNanos;
    secs += 1;
  }
  return from_timestamp(secs, static_cast<uint32_t>(frac));
}

std::optional<DateTime> DateTime::checked_sub(TimeDelta d) const {
  // The range of TimeDelta is symmetric, so negation is exact.
  return checked_add(-d);
}

std::optional<DateTime> DateTime::checked_add_months(int64_t n, MonthClamp clamp) const {
  auto date = date_.checked_add_months(n, clamp);
  if (!date) return std::nullopt;
  return DateTime(*date, secs_, nanos_);
}

std::optional<DateTime> DateTime::checked_sub_months(int64_t n, MonthClamp clamp) const {
  auto date = date_.checked_sub_months(n, clamp);
  if (!date) return std::nullopt;
  return DateTime(*date, secs_, nanos_);
}

DateTime DateTime::add_months(int64_t n, MonthClamp clamp) const {
  auto r = checked_add_months(n, clamp);
  if (!r) panic("No such local time");
  return *r;
}

DateTime DateTime::sub_months(int64_t n, MonthClamp clamp) const {
  auto r = checked_sub_months(n, clamp);
  if (!r) panic("No such local time");
  return *r;
}

TimeDelta DateTime::signed_duration_since(DateTime earlier) const {
  int64_t secs = (date_.days_since_epoch() - earlier.date_.days_since_epoch()) * kDay +
                 static_cast<int64_t>(secs_) - static_cast<int64_t>(earlier.secs_);
  const int64_t frac = static_cast<int64_t>(nanos_) - static_cast<int64_t>(earlier.nanos_);
  // A leap second that lies between the two times of day adds one second.
  if (secs_ > earlier.secs_ && earlier.nanos_ >= kNanosPerSecond) secs += 1;
  if (secs_ < earlier.secs_ && nanos_ >= kNanosPerSecond) secs -= 1;
  // The whole range of DateTime is far inside the range of TimeDelta.
  return *TimeDelta::from_total_nanos(static_cast<Int128>(secs) * kNanos + frac);
}

DateTime operator+(DateTime t, TimeDelta d) {
  auto r = t.checked_add(d);
  if (!r) panic("`DateTime + TimeDelta` overflowed");
  return *r;
}

DateTime operator-(DateTime t, TimeDelta d) {
  auto r = t.checked_sub(d);
  if (!r) panic("`DateTime - TimeDelta` overflowed");
  return *r;
}

std::string DateTime::to_rfc3339() const {
  return vantrell::to_rfc3339(*this);
}

std::string DateTime::format(std::string_view pattern) const {
  return format_date_time(*this, pattern);
}

}  // namespace vantrell
