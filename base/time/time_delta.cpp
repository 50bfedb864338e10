#include "base/time/time_delta.h"

#include <limits>

#include "base/error/panic.h"

namespace vantrell {
namespace {

constexpr Int128 kMaxTotalNanos =
    static_cast<Int128>(std::numeric_limits<int64_t>::max()) * 1'000'000;

std::optional<TimeDelta> try_units(int64_t n, int64_t seconds_per_unit) {
  int64_t secs = 0;
  if (__builtin_mul_overflow(n, seconds_per_unit, &secs)) return std::nullopt;
  return TimeDelta::from_parts(secs, 0);
}

TimeDelta units_or_panic(int64_t n, int64_t seconds_per_unit, const char* message) {
  auto d = try_units(n, seconds_per_unit);
  if (!d) panic(message);
  return *d;
}

}  // namespace

TimeDelta TimeDelta::weeks(int64_t n) {
  return units_or_panic(n, 604'800, "TimeDelta::weeks out of bounds");
}
TimeDelta TimeDelta::days(int64_t n) {
  return units_or_panic(n, 86'400, "TimeDelta::days out of bounds");
}
TimeDelta TimeDelta::hours(int64_t n) {
  return units_or_panic(n, 3'600, "TimeDelta::hours out of bounds");
}
TimeDelta TimeDelta::minutes(int64_t n) {
  return units_or_panic(n, 60, "TimeDelta::minutes out of bounds");
}
TimeDelta TimeDelta::seconds(int64_t n) {
  return units_or_panic(n, 1, "TimeDelta::seconds out of bounds");
}
std::optional<TimeDelta> TimeDelta::try_weeks(int64_t n) {
  return try_units(n, 604'800);
}
std::optional<TimeDelta> TimeDelta::try_days(int64_t n) {
  return try_units(n, 86'400);
}
std::optional<TimeDelta> TimeDelta::try_hours(int64_t n) {
  return try_units(n, 3'600);
}
std::optional<TimeDelta> TimeDelta::try_minutes(int64_t n) {
  return try_units(n, 60);
}
std::optional<TimeDelta> TimeDelta::try_seconds(int64_t n) {
  return try_units(n, 1);
}

std::optional<TimeDelta> TimeDelta::from_parts(int64_t secs, uint32_t nanos) {
  if (nanos >= kNanosPerSecond) return std::nullopt;
  return from_total_nanos(static_cast<Int128>(secs) * kNanosPerSecond + nanos);
}

std::optional<TimeDelta> TimeDelta::from_total_nanos(Int128 nanos) {
  if (nanos > kMaxTotalNanos || nanos < -kMaxTotalNanos) return std::nullopt;
  Int128 secs = nanos / kNanosPerSecond;
  Int128 rem = nanos % kNanosPerSecond;
  if (rem < 0) {
    rem += kNanosPerSecond;
    secs -= 1;
  }
  return TimeDelta(static_cast<int64_t>(secs), static_cast<int32_t>(rem));
}

std::optional<int64_t> TimeDelta::num_microseconds() const {
  Int128 v = total_nanos() / 1000;
  if (v > std::numeric_limits<int64_t>::max() || v < std::numeric_limits<int64_t>::min()) {
    return std::nullopt;
  }
  return static_cast<int64_t>(v);
}

std::optional<int64_t> TimeDelta::num_nanoseconds() const {
  Int128 v = total_nanos();
  if (v > std::numeric_limits<int64_t>::max() || v < std::numeric_limits<int64_t>::min()) {
    return std::nullopt;
  }
  return static_cast<int64_t>(v);
}

std::optional<std::chrono::nanoseconds> TimeDelta::to_std() const {
  auto n = num_nanoseconds();
  if (!n) return std::nullopt;
  return std::chrono::nanoseconds(*n);
}

std::optional<TimeDelta> TimeDelta::checked_add(TimeDelta rhs) const {
  return from_total_nanos(total_nanos() + rhs.total_nanos());
}

std::optional<TimeDelta> TimeDelta::checked_sub(TimeDelta rhs) const {
  return from_total_nanos(total_nanos() - rhs.total_nanos());
}

std::optional<TimeDelta> TimeDelta::checked_mul(int64_t rhs) const {
  Int128 out = 0;
  if (__builtin_mul_overflow(total_nanos(), static_cast<Int128>(rhs), &out)) {
    return std::nullopt;
  }
  return from_total_nanos(out);
}

std::optional<TimeDelta> TimeDelta::checked_div(int64_t rhs) const {
  if (rhs == 0) return std::nullopt;
  return from_total_nanos(total_nanos() / rhs);
}

TimeDelta TimeDelta::operator-() const {
  // The range is symmetric, so negation always fits.
  return *from_total_nanos(-total_nanos());
}

TimeDelta operator+(TimeDelta a, TimeDelta b) {
  auto r = a.checked_add(b);
  if (!r) panic("`TimeDelta + TimeDelta` overflowed");
  return *r;
}

TimeDelta operator-(TimeDelta a, TimeDelta b) {
  auto r = a.checked_sub(b);
  if (!r) panic("`TimeDelta - TimeDelta` overflowed");
  return *r;
}

TimeDelta operator*(TimeDelta a, int64_t n) {
  auto r = a.checked_mul(n);
  if (!r) panic("`TimeDelta * i64` overflowed");
  return *r;
}

TimeDelta operator/(TimeDelta a, int64_t n) {
  if (n == 0) panic("`TimeDelta / i64` divided by zero");
  return *a.checked_div(n);
}

std::string TimeDelta::to_string() const {
  const TimeDelta a = abs();
  std::string out = is_negative() ? "-PT" : "PT";
  fmt::format_to(std::back_inserter(out), "{}", a.secs_);
  if (a.nanos_ != 0) {
    char frac[10];
    int32_t n = a.nanos_;
    for (int i = 8; i >= 0; --i) {
      frac[i] = static_cast<char>('0' + n % 10);
      n /= 10;
    }
    int len = 9;
    while (len > 0 && frac[len - 1] == '0') --len;
    out.push_back('.');
    out.append(frac, static_cast<size_t>(len));
  }
  out.push_back('S');
  return out;
}

}  // namespace vantrell
