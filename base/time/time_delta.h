#pragma once
// TimeDelta: a signed span of time with nanosecond precision.
#include <fmt/format.h>

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace vantrell {

// A 128-bit integer for exact nanosecond totals (a compiler extension, marked so that
// pedantic builds accept it).
__extension__ typedef __int128 Int128;

// Whole seconds (signed 64-bit, floored) plus a nanosecond part in [0, 1e9). The range is
// +-(2^63 - 1) milliseconds, about 292 million years either way: every difference of two
// DateTime values fits.
class TimeDelta {
 public:
  static constexpr int64_t kNanosPerSecond = 1'000'000'000;

  constexpr TimeDelta() = default;

  // Spans of whole units. They stop the program with "TimeDelta::<unit> out of bounds"
  // (for example "TimeDelta::days out of bounds") when the span leaves the range; the
  // try_ forms return nothing instead.
  static TimeDelta weeks(int64_t n);
  static TimeDelta days(int64_t n);
  static TimeDelta hours(int64_t n);
  static TimeDelta minutes(int64_t n);
  static TimeDelta seconds(int64_t n);
  static std::optional<TimeDelta> try_weeks(int64_t n);
  static std::optional<TimeDelta> try_days(int64_t n);
  static std::optional<TimeDelta> try_hours(int64_t n);
  static std::optional<TimeDelta> try_minutes(int64_t n);
  static std::optional<TimeDelta> try_seconds(int64_t n);

  // These are always in range.
  static constexpr TimeDelta milliseconds(int64_t n) {
    return TimeDelta(floor_div(n, 1000), static_cast<int32_t>(floor_mod(n, 1000) * 1'000'000));
  }
  static constexpr TimeDelta microseconds(int64_t n) {
    return TimeDelta(floor_div(n, 1'000'000), static_cast<int32_t>(floor_mod(n, 1'000'000) * 1000));
  }
  static constexpr TimeDelta nanoseconds(int64_t n) {
    return TimeDelta(floor_div(n, kNanosPerSecond),
                     static_cast<int32_t>(floor_mod(n, kNanosPerSecond)));
  }
  static constexpr TimeDelta from_std(std::chrono::nanoseconds d) { return nanoseconds(d.count()); }

  // `secs` whole seconds plus `nanos` (below 1e9); nothing when out of range.
  static std::optional<TimeDelta> from_parts(int64_t secs, uint32_t nanos);
  // A total count of nanoseconds; nothing when out of range.
  static std::optional<TimeDelta> from_total_nanos(Int128 nanos);

  static constexpr TimeDelta zero() { return TimeDelta(); }
  static constexpr TimeDelta max() { return TimeDelta(9'223'372'036'854'775, 807'000'000); }
  static constexpr TimeDelta min() { return TimeDelta(-9'223'372'036'854'776, 193'000'000); }

  // Whole units, truncated toward zero (-1.5 s has -1 whole second).
  constexpr int64_t num_weeks() const { return num_seconds() / 604'800; }
  constexpr int64_t num_days() const { return num_seconds() / 86'400; }
  constexpr int64_t num_hours() const { return num_seconds() / 3'600; }
  constexpr int64_t num_minutes() const { return num_seconds() / 60; }
  constexpr int64_t num_seconds() const { return secs_ < 0 && nanos_ > 0 ? secs_ + 1 : secs_; }
  constexpr int64_t num_milliseconds() const {
    return num_seconds() * 1000 + subsec_nanos() / 1'000'000;
  }
  // Nothing when the count does not fit 64 bits.
  std::optional<int64_t> num_microseconds() const;
  std::optional<int64_t> num_nanoseconds() const;
  // The part below one second, with the sign of the span (-1.5 s gives -500,000,000).
  constexpr int32_t subsec_nanos() const {
    return secs_ < 0 && nanos_ > 0 ? nanos_ - static_cast<int32_t>(kNanosPerSecond) : nanos_;
  }
  // The stored form: floored whole seconds and a nanosecond part in [0, 1e9).
  constexpr int64_t floor_seconds() const { return secs_; }
  constexpr uint32_t floor_nanos() const { return static_cast<uint32_t>(nanos_); }
  constexpr Int128 total_nanos() const {
    return static_cast<Int128>(secs_) * kNanosPerSecond + nanos_;
  }
  // Nothing when the span does not fit std::chrono::nanoseconds (about +-292 years).
  std::optional<std::chrono::nanoseconds> to_std() const;

  constexpr bool is_zero() const { return secs_ == 0 && nanos_ == 0; }
  constexpr bool is_negative() const { return secs_ < 0; }
  TimeDelta abs() const { return is_negative() ? -*this : *this; }

  std::optional<TimeDelta> checked_add(TimeDelta rhs) const;
  std::optional<TimeDelta> checked_sub(TimeDelta rhs) const;
  std::optional<TimeDelta> checked_mul(int64_t rhs) const;
  // Truncates toward zero; nothing for a division by zero.
  std::optional<TimeDelta> checked_div(int64_t rhs) const;

  // Stop the program on overflow ("`TimeDelta + TimeDelta` overflowed" and the like).
  TimeDelta operator-() const;
  friend TimeDelta operator+(TimeDelta a, TimeDelta b);
  friend TimeDelta operator-(TimeDelta a, TimeDelta b);
  friend TimeDelta operator*(TimeDelta a, int64_t n);
  friend TimeDelta operator/(TimeDelta a, int64_t n);
  TimeDelta& operator+=(TimeDelta rhs) { return *this = *this + rhs; }
  TimeDelta& operator-=(TimeDelta rhs) { return *this = *this - rhs; }

  friend constexpr auto operator<=>(const TimeDelta&, const TimeDelta&) = default;
  friend constexpr bool operator==(const TimeDelta&, const TimeDelta&) = default;

  // ISO 8601 form with seconds only: "PT1.5S", "-PT0.001S", "PT0S".
  std::string to_string() const;

 private:
  constexpr TimeDelta(int64_t secs, int32_t nanos) : secs_(secs), nanos_(nanos) {}
  static constexpr int64_t floor_div(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
  }
  static constexpr int64_t floor_mod(int64_t a, int64_t b) { return a - floor_div(a, b) * b; }

  int64_t secs_ = 0;
  int32_t nanos_ = 0;
};

}  // namespace vantrell

template <>
struct fmt::formatter<vantrell::TimeDelta> : fmt::formatter<std::string_view> {
  template <typename Ctx>
  auto format(const vantrell::TimeDelta& d, Ctx& ctx) const {
    return fmt::formatter<std::string_view>::format(d.to_string(), ctx);
  }
};
