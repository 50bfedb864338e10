#pragma once
// Decimal: an exact base-10 number made of a 96-bit unsigned mantissa, a scale of 0 to 28
// (the count of fraction digits) and a sign. Prices, quantities, fees and thresholds use it.
//
// - The scale is part of the value's text form (1.50 prints as "1.50") but not of its
//   identity: 1.5 == 1.50 and both hash alike.
// - Arithmetic is exact while the result fits. A product or quotient with more than 28
//   fraction digits, or with a mantissa past 96 bits, is rounded half to even until it fits;
//   only a result too large in magnitude overflows. The checked_* forms answer nullopt then,
//   the operators stop the program through panic() ("Addition overflowed", ...).
// - Text is read in plain notation (from_str), in scientific notation (from_scientific) or
//   both in turn (parse), and written in plain notation with exactly `scale` fraction digits.
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/core.h>

#include "base/error/panic.h"

namespace vantrell {

// Why a text or a number could not become a Decimal. to_string() gives the message.
enum class DecimalError : std::uint8_t {
  Empty,             // "Invalid decimal: empty"
  NoDigits,          // "Invalid decimal: no digits found"
  UnknownCharacter,  // "Invalid decimal: unknown character"
  TwoDecimalPoints,  // "Invalid decimal: two decimal points"
  TooManyDigits,     // "Invalid decimal: overflow from too many digits"
  InvalidExponent,   // "Invalid decimal: invalid exponent"
  OutOfRange,        // "Invalid decimal: value out of range"
  NotFinite,         // "Invalid decimal: not a finite number"
  ScaleTooLarge,     // "Invalid decimal: scale exceeds 28"
};

std::string_view to_string(DecimalError error);

// How a value that falls between two representable values is rounded.
enum class RoundingMode : std::uint8_t {
  HalfEven,          // to nearest, ties to the even neighbour ("bankers")
  HalfAwayFromZero,  // to nearest, ties away from zero
  HalfTowardZero,    // to nearest, ties toward zero
  TowardZero,        // truncate
  AwayFromZero,      // any dropped fraction raises the magnitude
  Floor,             // toward negative infinity
  Ceiling,           // toward positive infinity
};

class Decimal {
 public:
  using u128 = unsigned __int128;
  using i128 = __int128;

  static constexpr std::uint32_t kMaxScale = 28;
  static constexpr u128 kMaxMantissa = (u128{1} << 96) - 1;
  // Longest text form: sign, 29 digits or "0." with 28 digits.
  static constexpr std::size_t kMaxTextLen = 32;

  constexpr Decimal() = default;

  // Integers convert exactly (scale 0).
  template <std::integral T>
  requires(!std::same_as<T, bool>) constexpr Decimal(
      T value) {  // NOLINT(google-explicit-constructor)
    if constexpr (std::is_signed_v<T>) {
      if (value < 0) {
        lo_ = ~static_cast<std::uint64_t>(static_cast<std::int64_t>(value)) + 1;
        flags_ = kSignBit;
        return;
      }
    }
    lo_ = static_cast<std::uint64_t>(value);
  }

  // mantissa × 10^-scale; the scale must be at most 28 (a larger one panics). Usable for
  // constants: `constexpr Decimal kTick = Decimal::with_scale(5, 2);` is 0.05.
  static constexpr Decimal with_scale(std::int64_t mantissa, std::uint32_t scale) {
    if (scale > kMaxScale) panic("Scale exceeds the maximum precision of 28");
    Decimal d(mantissa);
    d.flags_ |= scale << 16;
    return d;
  }
  // From a 128-bit mantissa; nullopt when it passes 96 bits or the scale passes 28.
  static std::optional<Decimal> from_mantissa(u128 mantissa, std::uint32_t scale, bool negative);
  static std::optional<Decimal> from_i128_with_scale(i128 mantissa, std::uint32_t scale);
  // From the three 32-bit words of the mantissa, the sign and the scale (scale taken mod 29).
  static constexpr Decimal from_parts(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi,
                                      bool negative, std::uint32_t scale) {
    Decimal d;
    d.lo_ = (static_cast<std::uint64_t>(mid) << 32) | lo;
    d.hi_ = hi;
    d.flags_ = ((scale % (kMaxScale + 1)) << 16) | (negative ? kSignBit : 0);
    return d;
  }

  static constexpr Decimal zero() { return Decimal(); }
  static constexpr Decimal one() { return Decimal(1); }
  static constexpr Decimal max_value() { return from_parts(~0u, ~0u, ~0u, false, 0); }
  static constexpr Decimal min_value() { return from_parts(~0u, ~0u, ~0u, true, 0); }

  // ---- text --------------------------------------------------------------------------

  // Plain notation: optional sign, digits, at most one point ("1.50", "-.5", "7."). The
  // scale is the count of fraction digits. Fraction digits past 28, or past what the
  // mantissa holds, are rounded half to even; too many integer digits are an error.
  static std::expected<Decimal, DecimalError> from_str(std::string_view text);
  // Scientific notation: a plain mantissa, "e" or "E", an optionally signed integer exponent
  // ("1.5e-3", "2E+4"). A result with more than 28 fraction digits is rounded half to even.
  static std::expected<Decimal, DecimalError> from_scientific(std::string_view text);
  // Plain notation; when that fails and the text holds an "e" or "E", scientific notation,
  // whose result or failure then stands. The rule every reader of decimal text follows.
  static std::expected<Decimal, DecimalError> parse(std::string_view text);
  // parse(), stopping the program on bad text. For constants written in code.
  static Decimal parse_or_panic(std::string_view text);

  // Plain text: optional "-", the integer digits, and when scale > 0 a point and exactly
  // `scale` digits ("1.50", "-0.001", "0.00"). Never an exponent.
  std::string to_string() const;
  // Writes the plain text to `out` (at least kMaxTextLen bytes), answers its length.
  std::size_t write(char* out) const;
  // The debug form (log fields, record dumps) is the plain text too.
  std::string debug() const { return to_string(); }

  // ---- floating point ------------------------------------------------------------------

  // The shortest text that reads back as the same double, read by parse(): 0.1 gives 0.1,
  // 1e-7 gives 0.0000001, so no digit past the double's own precision appears.
  static std::expected<Decimal, DecimalError> from_f64(double value);
  // The shortest plain (never exponent) text of the double, read by from_str(): 1e-7 is
  // written 0.0000001; a magnitude past the decimal's range fails.
  static std::expected<Decimal, DecimalError> from_f64_plain(double value);
  // The double's exact binary value rounded half to even to 28 fraction digits, without
  // trailing zeros: 0.1 gives 0.1000000000000000055511151231.
  static std::expected<Decimal, DecimalError> from_f64_exact(double value);
  // A float widens exactly to a double, so this is from_f64_exact of the widened value.
  static std::expected<Decimal, DecimalError> from_f32_exact(float value);
  // The double nearest to the exact value.
  double to_f64() const;

  // ---- integers ------------------------------------------------------------------------

  // The integer part (truncated toward zero), or nullopt when it does not fit.
  std::optional<std::int64_t> to_i64() const;
  std::optional<std::uint64_t> to_u64() const;

  // ---- parts ---------------------------------------------------------------------------

  constexpr std::uint32_t scale() const { return (flags_ >> 16) & 0xFF; }
  constexpr u128 unsigned_mantissa() const { return (u128{hi_} << 64) | lo_; }
  // The signed mantissa: the value is mantissa() × 10^-scale().
  constexpr i128 mantissa() const {
    i128 m = static_cast<i128>(unsigned_mantissa());
    return is_sign_negative() ? -m : m;
  }
  // The 32-bit words of the mantissa and the flags word (scale in bits 16..23, sign in 31).
  constexpr std::uint32_t lo() const { return static_cast<std::uint32_t>(lo_); }
  constexpr std::uint32_t mid() const { return static_cast<std::uint32_t>(lo_ >> 32); }
  constexpr std::uint32_t hi() const { return hi_; }
  constexpr std::uint32_t flags() const { return flags_; }

  constexpr bool is_zero() const { return lo_ == 0 && hi_ == 0; }
  // The sign flag; a zero may carry it ("-0", or -0.001 rounded to two places).
  constexpr bool is_sign_negative() const { return (flags_ & kSignBit) != 0; }
  constexpr bool is_sign_positive() const { return !is_sign_negative(); }
  // Strictly above / below zero.
  constexpr bool is_positive() const { return !is_zero() && !is_sign_negative(); }
  constexpr bool is_negative() const { return !is_zero() && is_sign_negative(); }
  bool is_integer() const;

  // ---- scale and rounding ----------------------------------------------------------------

  // Trailing fraction zeros removed; a zero becomes 0 with scale 0 and a positive sign.
  Decimal normalize() const;
  // Rounded to `dp` fraction digits. Never adds digits: with dp >= scale() it is unchanged.
  // The sign of a value rounded to zero is kept (-0.001 -> -0.00).
  Decimal round_dp(std::uint32_t dp, RoundingMode mode = RoundingMode::HalfEven) const;
  // Rounded to `digits` significant digits; nullopt for 0 digits or a result that overflows.
  std::optional<Decimal> round_sf(std::uint32_t digits,
                                  RoundingMode mode = RoundingMode::HalfEven) const;
  // The same value at another scale (at most 28): trailing zeros are added as far as the
  // mantissa allows, dropped digits are rounded half away from zero.
  Decimal rescale(std::uint32_t new_scale) const;
  // Sets the scale without touching the mantissa (so the value changes: 150 at scale 2 is
  // 1.50). Fails with ScaleTooLarge past 28.
  std::expected<Decimal, DecimalError> set_scale(std::uint32_t new_scale) const;

  Decimal trunc() const { return round_dp(0, RoundingMode::TowardZero); }
  Decimal floor() const { return round_dp(0, RoundingMode::Floor); }
  Decimal ceil() const { return round_dp(0, RoundingMode::Ceiling); }
  Decimal round() const { return round_dp(0, RoundingMode::HalfEven); }
  // The fraction: the value minus its truncation, with the value's scale and sign.
  Decimal fract() const;

  // The multiple of `step` that the quotient value / step rounded by `mode` to an integer
  // gives (computed exactly, then multiplied back, so the result has the step's scale). A
  // zero step leaves the value unchanged. nullopt when the quotient or product overflows.
  std::optional<Decimal> checked_round_to_step(const Decimal& step, RoundingMode mode) const;
  // Panicking forms ("Division overflowed" / "Multiplication overflowed").
  Decimal round_to_step(const Decimal& step, RoundingMode mode = RoundingMode::HalfEven) const;
  // The largest multiple of the step not above the value / the smallest not below it.
  Decimal floor_to_step(const Decimal& step) const {
    return round_to_step(step, RoundingMode::Floor);
  }
  Decimal ceil_to_step(const Decimal& step) const {
    return round_to_step(step, RoundingMode::Ceiling);
  }

  // ---- arithmetic ------------------------------------------------------------------------

  constexpr Decimal abs() const {
    Decimal d = *this;
    d.flags_ &= ~kSignBit;
    return d;
  }
  constexpr Decimal neg() const {
    Decimal d = *this;
    d.flags_ ^= kSignBit;
    return d;
  }
  constexpr Decimal operator-() const { return neg(); }
  constexpr Decimal operator+() const { return *this; }

  std::optional<Decimal> checked_add(const Decimal& rhs) const;
  std::optional<Decimal> checked_sub(const Decimal& rhs) const;
  std::optional<Decimal> checked_mul(const Decimal& rhs) const;
  // The exact quotient at the dividend's scale less the divisor's (at least 0) when that
  // holds it, else with as many fraction digits as fit (at most 28), rounded half to even.
  // nullopt for a zero divisor or an overflow.
  std::optional<Decimal> checked_div(const Decimal& rhs) const;
  // The quotient rounded by `mode` to at most `dp` fraction digits, from the exact value
  // (no double rounding): checked_div_rounded(x, 0, TowardZero) is the integer quotient.
  std::optional<Decimal> checked_div_rounded(const Decimal& rhs, std::uint32_t dp,
                                             RoundingMode mode) const;
  // The remainder of the truncated division: the dividend's sign, the larger scale.
  std::optional<Decimal> checked_rem(const Decimal& rhs) const;

  // Stop the program on overflow: "Addition overflowed", "Subtraction overflowed",
  // "Multiplication overflowed", "Division overflowed"; a zero divisor: "Division by zero".
  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  friend Decimal operator*(const Decimal& a, const Decimal& b);
  friend Decimal operator/(const Decimal& a, const Decimal& b);
  friend Decimal operator%(const Decimal& a, const Decimal& b);
  Decimal& operator+=(const Decimal& b) { return *this = *this + b; }
  Decimal& operator-=(const Decimal& b) { return *this = *this - b; }
  Decimal& operator*=(const Decimal& b) { return *this = *this * b; }
  Decimal& operator/=(const Decimal& b) { return *this = *this / b; }
  Decimal& operator%=(const Decimal& b) { return *this = *this % b; }

  // ---- comparison and hashing ----------------------------------------------------------

  // By value: 1.5 == 1.50, -0 == 0.
  friend bool operator==(const Decimal& a, const Decimal& b) { return compare(a, b) == 0; }
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    return compare(a, b) <=> 0;
  }
  // -1, 0 or 1.
  static int compare(const Decimal& a, const Decimal& b) {
    if (a.flags_ == b.flags_ && a.hi_ == b.hi_) {  // same scale and sign: the common case
      if (a.lo_ == b.lo_) return 0;
      int c = a.lo_ < b.lo_ ? -1 : 1;
      return a.is_sign_negative() ? -c : c;
    }
    return compare_slow(a, b);
  }
  const Decimal& min(const Decimal& other) const { return other < *this ? other : *this; }
  const Decimal& max(const Decimal& other) const { return *this < other ? other : *this; }

  // Equal values hash alike whatever their scale.
  std::size_t hash() const;

  // Representation equality: same mantissa, scale and sign (1.5 and 1.50 differ).
  constexpr bool same_repr(const Decimal& other) const {
    return lo_ == other.lo_ && hi_ == other.hi_ && flags_ == other.flags_;
  }

 private:
  static constexpr std::uint32_t kSignBit = 0x80000000u;

  static int compare_slow(const Decimal& a, const Decimal& b);
  static constexpr Decimal make(u128 mantissa, std::uint32_t scale, bool negative) {
    Decimal d;
    d.lo_ = static_cast<std::uint64_t>(mantissa);
    d.hi_ = static_cast<std::uint32_t>(mantissa >> 64);
    d.flags_ = (scale << 16) | (negative ? kSignBit : 0);
    return d;
  }
  friend struct DecimalOps;

  std::uint64_t lo_ = 0;     // mantissa bits 0..63
  std::uint32_t hi_ = 0;     // mantissa bits 64..95
  std::uint32_t flags_ = 0;  // scale in bits 16..23, sign in bit 31
};

static_assert(sizeof(Decimal) == 16);

std::ostream& operator<<(std::ostream& os, const Decimal& d);

}  // namespace vantrell

template <>
struct std::hash<vantrell::Decimal> {
  std::size_t operator()(const vantrell::Decimal& d) const noexcept { return d.hash(); }
};

// "{}" prints the plain text; width, fill and alignment work as for strings.
template <>
struct fmt::formatter<vantrell::Decimal> : fmt::formatter<fmt::string_view> {
  template <typename FormatContext>
  auto format(const vantrell::Decimal& d, FormatContext& ctx) const {
    char buf[vantrell::Decimal::kMaxTextLen];
    std::size_t n = d.write(buf);
    return fmt::formatter<fmt::string_view>::format(fmt::string_view(buf, n), ctx);
  }
};
