#include "base/decimal/decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <ostream>

#include "base/error/panic.h"

namespace vantrell {

std::string_view to_string(DecimalError error) {
  switch (error) {
    case DecimalError::Empty:
      return "Invalid decimal: empty";
    case DecimalError::NoDigits:
      return "Invalid decimal: no digits found";
    case DecimalError::UnknownCharacter:
      return "Invalid decimal: unknown character";
    case DecimalError::TwoDecimalPoints:
      return "Invalid decimal: two decimal points";
    case DecimalError::TooManyDigits:
      return "Invalid decimal: overflow from too many digits";
    case DecimalError::InvalidExponent:
      return "Invalid decimal: invalid exponent";
    case DecimalError::OutOfRange:
      return "Invalid decimal: value out of range";
    case DecimalError::NotFinite:
      return "Invalid decimal: not a finite number";
    case DecimalError::ScaleTooLarge:
      return "Invalid decimal: scale exceeds 28";
  }
  return "Invalid decimal";
}

namespace {

using u128 = Decimal::u128;
constexpr u128 kMax = Decimal::kMaxMantissa;

constexpr std::array<u128, 39> make_pow10() {
  std::array<u128, 39> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}
constexpr std::array<u128, 39> kPow10 = make_pow10();

constexpr std::uint64_t pow10_64(unsigned k) {
  return static_cast<std::uint64_t>(kPow10[k]);
}

// What a rounding drops, relative to half a unit of the last kept digit.
enum class Frac { Zero, Below, Half, Above };

// `rem` out of `div` (a power of ten of at least 10) dropped; `sticky` when something
// non-zero was dropped below it.
Frac classify(u128 rem, u128 div, bool sticky) {
  if (rem == 0) return sticky ? Frac::Below : Frac::Zero;
  u128 half = div / 2;
  if (rem < half) return Frac::Below;
  if (rem == half) return sticky ? Frac::Above : Frac::Half;
  return Frac::Above;
}

// From the remainder r of a division by d: compares r/d with one half.
Frac classify_quotient(u128 r, u128 d) {
  if (r == 0) return Frac::Zero;
  u128 twice = r * 2;  // r < d < 2^97, no overflow
  if (twice < d) return Frac::Below;
  if (twice == d) return Frac::Half;
  return Frac::Above;
}

// Whether the kept magnitude goes up by one unit.
bool round_up(RoundingMode mode, bool negative, Frac frac, bool odd) {
  switch (mode) {
    case RoundingMode::HalfEven:
      return frac == Frac::Above || (frac == Frac::Half && odd);
    case RoundingMode::HalfAwayFromZero:
      return frac == Frac::Above || frac == Frac::Half;
    case RoundingMode::HalfTowardZero:
      return frac == Frac::Above;
    case RoundingMode::TowardZero:
      return false;
    case RoundingMode::AwayFromZero:
      return frac != Frac::Zero;
    case RoundingMode::Floor:
      return negative && frac != Frac::Zero;
    case RoundingMode::Ceiling:
      return !negative && frac != Frac::Zero;
  }
  return false;
}

// A 256-bit unsigned integer, enough for aligned sums (about 190 bits) and 96x96 products.
struct Wide {
  std::uint64_t w[4] = {0, 0, 0, 0};

  static Wide from(u128 v) {
    Wide r;
    r.w[0] = static_cast<std::uint64_t>(v);
    r.w[1] = static_cast<std::uint64_t>(v >> 64);
    return r;
  }
  bool fits_u128() const { return w[2] == 0 && w[3] == 0; }
  u128 low128() const { return (u128{w[1]} << 64) | w[0]; }
  bool fits_mantissa() const { return fits_u128() && low128() <= kMax; }
  bool is_odd() const { return (w[0] & 1) != 0; }
  int bit_length() const {
    for (int i = 3; i >= 0; --i) {
      if (w[i] != 0) return i * 64 + 64 - __builtin_clzll(w[i]);
    }
    return 0;
  }
  // Multiplies by m; the caller keeps the result within 256 bits.
  void mul_small(std::uint64_t m) {
    u128 carry = 0;
    for (auto& x : w) {
      u128 t = u128{x} * m + carry;
      x = static_cast<std::uint64_t>(t);
      carry = t >> 64;
    }
  }
  void mul_pow10(unsigned k) {
    while (k > 0) {
      unsigned step = std::min(k, 19u);
      mul_small(pow10_64(step));
      k -= step;
    }
  }
  std::uint64_t divmod_small(std::uint64_t d) {
    u128 rem = 0;
    for (int i = 3; i >= 0; --i) {
      u128 cur = (rem << 64) | w[i];
      w[i] = static_cast<std::uint64_t>(cur / d);
      rem = cur % d;
    }
    return static_cast<std::uint64_t>(rem);
  }
  void add(const Wide& o) {
    unsigned char c = 0;
    for (int i = 0; i < 4; ++i) {
      u128 t = u128{w[i]} + o.w[i] + c;
      w[i] = static_cast<std::uint64_t>(t);
      c = static_cast<unsigned char>(t >> 64);
    }
  }
  void sub(const Wide& o) {  // requires *this >= o
    unsigned char b = 0;
    for (int i = 0; i < 4; ++i) {
      std::uint64_t x = w[i], y = o.w[i];
      std::uint64_t r = x - y - b;
      b = (x < y || (x == y && b)) ? 1 : 0;
      w[i] = r;
    }
  }
  void increment() {
    for (auto& x : w) {
      if (++x != 0) break;
    }
  }
  static int cmp(const Wide& a, const Wide& b) {
    for (int i = 3; i >= 0; --i) {
      if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
    }
    return 0;
  }
};

Wide mul_wide(u128 a, u128 b) {
  std::uint64_t a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
  std::uint64_t b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
  Wide r = Wide::from(u128{a0} * b0);
  Wide t = Wide::from(u128{a0} * b1);
  t.w[3] = t.w[2] = 0;
  Wide s = Wide::from(u128{a1} * b0);
  Wide cross = t;
  cross.add(s);
  // cross << 64
  Wide shifted;
  shifted.w[1] = cross.w[0];
  shifted.w[2] = cross.w[1];
  shifted.w[3] = cross.w[2];
  r.add(shifted);
  Wide hi = Wide::from(u128{a1} * b1);
  Wide hs;
  hs.w[2] = hi.w[0];
  hs.w[3] = hi.w[1];
  r.add(hs);
  return r;
}

}  // namespace

// Internal arithmetic with access to the representation.
struct DecimalOps {
  static constexpr Decimal make(u128 m, std::uint32_t scale, bool negative) {
    return Decimal::make(m, scale, negative);
  }
  static Decimal make_arith(u128 m, std::uint32_t scale, bool negative) {
    return Decimal::make(m, scale, negative && m != 0);
  }

  // Rounds a wide mantissa at `scale` until it has at most `max_scale` fraction digits and
  // fits 96 bits. nullopt when the integer part alone is too large. A zero result is positive.
  static std::optional<Decimal> fit(Wide m, int scale, bool negative, RoundingMode mode,
                                    int max_scale) {
    bool sticky = false;
    std::uint64_t last_rem = 0;
    std::uint64_t last_div = 1;
    bool dropped = false;
    auto drop = [&](unsigned k) {
      sticky = sticky || last_rem != 0;
      last_div = pow10_64(k);
      last_rem = m.divmod_small(last_div);
      scale -= static_cast<int>(k);
      dropped = true;
    };
    while (scale > max_scale) drop(static_cast<unsigned>(std::min(scale - max_scale, 19)));
    while (!m.fits_mantissa()) {
      if (scale <= 0) return std::nullopt;
      int bits = m.bit_length();
      int k = bits > 97 ? (bits - 97) * 30103 / 100000 : 0;
      k = std::clamp(k, 1, std::min(scale, 19));
      drop(static_cast<unsigned>(k));
    }
    if (dropped) {
      Frac frac = classify(last_rem, last_div, sticky);
      if (round_up(mode, negative, frac, m.is_odd())) {
        m.increment();
        if (!m.fits_mantissa()) {  // exactly 2^96: one digit more, rounding its 6 up
          if (scale <= 0) return std::nullopt;
          m.divmod_small(10);
          m.increment();
          --scale;
        }
      }
    }
    if (scale < 0) {
      // Only from exact integers at a negative scale; bring them to scale 0.
      while (scale < 0) {
        m.mul_small(10);
        if (!m.fits_mantissa()) return std::nullopt;
        ++scale;
      }
    }
    return make_arith(m.low128(), static_cast<std::uint32_t>(scale), negative);
  }

  static std::optional<Decimal> add(const Decimal& a, const Decimal& b, bool negate_b) {
    const bool an = a.is_sign_negative();
    const bool bn = b.is_sign_negative() != negate_b;
    const std::uint32_t sa = a.scale(), sb = b.scale();
    u128 ma = a.unsigned_mantissa(), mb = b.unsigned_mantissa();
    const std::uint32_t k = std::max(sa, sb);
    bool ok = true;
    if (sa < sb) {
      ok = !__builtin_mul_overflow(ma, kPow10[sb - sa], &ma);
    } else if (sb < sa) {
      ok = !__builtin_mul_overflow(mb, kPow10[sa - sb], &mb);
    }
    if (ok) {
      if (an == bn) {
        u128 sum;
        if (!__builtin_add_overflow(ma, mb, &sum)) {
          if (sum <= kMax) return make_arith(sum, k, an);
          return fit(Wide::from(sum), static_cast<int>(k), an, RoundingMode::HalfEven, 28);
        }
      } else {
        bool neg = ma >= mb ? an : bn;
        u128 diff = ma >= mb ? ma - mb : mb - ma;
        if (diff <= kMax) return make_arith(diff, k, neg);
        return fit(Wide::from(diff), static_cast<int>(k), neg, RoundingMode::HalfEven, 28);
      }
    }
    // Wide path: an aligned mantissa or the sum passed 128 bits.
    Wide wa = Wide::from(a.unsigned_mantissa());
    Wide wb = Wide::from(b.unsigned_mantissa());
    wa.mul_pow10(k - sa);
    wb.mul_pow10(k - sb);
    if (an == bn) {
      wa.add(wb);
      return fit(wa, static_cast<int>(k), an, RoundingMode::HalfEven, 28);
    }
    int c = Wide::cmp(wa, wb);
    if (c >= 0) {
      wa.sub(wb);
      return fit(wa, static_cast<int>(k), an, RoundingMode::HalfEven, 28);
    }
    wb.sub(wa);
    return fit(wb, static_cast<int>(k), bn, RoundingMode::HalfEven, 28);
  }

  static std::optional<Decimal> mul(const Decimal& a, const Decimal& b) {
    const bool neg = a.is_sign_negative() != b.is_sign_negative();
    const std::uint32_t s = a.scale() + b.scale();
    if (a.hi_ == 0 && b.hi_ == 0) {
      u128 p = u128{a.lo_} * b.lo_;
      if (p <= kMax && s <= Decimal::kMaxScale) return make_arith(p, s, neg);
      return fit(Wide::from(p), static_cast<int>(s), neg, RoundingMode::HalfEven, 28);
    }
    Wide p = mul_wide(a.unsigned_mantissa(), b.unsigned_mantissa());
    return fit(p, static_cast<int>(s), neg, RoundingMode::HalfEven, 28);
  }

  // The quotient with at most max_scale fraction digits, rounded by `mode`. An exact
  // quotient keeps the smallest scale at or above the dividend's scale less the divisor's.
  static std::optional<Decimal> div(const Decimal& a, const Decimal& b, int max_scale,
                                    RoundingMode mode) {
    if (b.is_zero()) return std::nullopt;
    const bool neg = a.is_sign_negative() != b.is_sign_negative();
    int sc = static_cast<int>(a.scale()) - static_cast<int>(b.scale());
    const u128 bm = b.unsigned_mantissa();
    if (a.is_zero())
      return make(0, static_cast<std::uint32_t>(std::clamp(sc, 0, max_scale)), false);
    u128 q = a.unsigned_mantissa() / bm;
    u128 r = a.unsigned_mantissa() % bm;
    while (!(r == 0 && sc >= 0) && sc < max_scale) {
      int k = std::min(9, max_scale - sc);
      if (r == 0) k = std::min(k, -sc);  // exact: only the zeros up to scale 0
      bool advanced = false;
      while (k > 0) {
        u128 rk = r * kPow10[k];  // r < 2^96, 10^9 < 2^30
        u128 digits = rk / bm;
        u128 nq = q * kPow10[k] + digits;
        if (nq <= kMax) {
          q = nq;
          sc += k;
          bool had_rem = r != 0;
          r = rk % bm;
          if (r == 0 && had_rem) {
            // The digits ran out inside this chunk: drop the zeros it padded with.
            for (int i = 1; i < k && sc > 0 && q % 10 == 0; ++i) {
              q /= 10;
              --sc;
            }
          }
          advanced = true;
          break;
        }
        k = k > 1 ? 1 : 0;
      }
      if (!advanced) break;
    }
    Frac frac;
    if (sc > max_scale) {
      int d = sc - max_scale;
      u128 p = kPow10[d];
      frac = classify(q % p, p, r != 0);
      q /= p;
      sc = max_scale;
    } else {
      frac = classify_quotient(r, bm);
    }
    if (sc < 0) return std::nullopt;
    if (round_up(mode, neg, frac, (q & 1) != 0)) {
      ++q;
      if (q > kMax) {
        if (sc == 0) return std::nullopt;
        q = q / 10 + 1;
        --sc;
      }
    }
    return make_arith(q, static_cast<std::uint32_t>(sc), neg);
  }

  static std::optional<Decimal> rem(const Decimal& a, const Decimal& b) {
    if (b.is_zero()) return std::nullopt;
    const std::uint32_t sa = a.scale(), sb = b.scale();
    const bool neg = a.is_sign_negative();
    u128 ma = a.unsigned_mantissa(), mb = b.unsigned_mantissa();
    if (sa >= sb) {
      // Divisor raised to the dividend's scale; when that passes 128 bits it exceeds ma.
      u128 bs;
      if (__builtin_mul_overflow(mb, kPow10[sa - sb], &bs) || bs > ma) {
        return make_arith(ma, sa, neg);
      }
      return make_arith(ma % bs, sa, neg);
    }
    // Dividend raised to the divisor's scale: (ma * 10^d) mod mb, digit group by group.
    u128 r = ma % mb;
    unsigned d = sb - sa;
    while (d > 0) {
      unsigned k = std::min(d, 9u);
      r = (r * kPow10[k]) % mb;
      d -= k;
    }
    return make_arith(r, sb, neg);
  }

  static Decimal round_dp(const Decimal& x, std::uint32_t dp, RoundingMode mode) {
    const std::uint32_t s = x.scale();
    if (dp >= s) return x;
    const std::uint32_t d = s - dp;
    const bool neg = x.is_sign_negative();
    u128 q, r;
    if (x.hi_ == 0 && d <= 19) {
      std::uint64_t p = pow10_64(d);
      q = x.lo_ / p;
      r = x.lo_ % p;
    } else {
      u128 m = x.unsigned_mantissa();
      q = m / kPow10[d];
      r = m % kPow10[d];
    }
    if (round_up(mode, neg, classify(r, kPow10[d], false), (q & 1) != 0)) ++q;
    return make(q, dp, neg);
  }

  static int cmp_magnitude(const Decimal& a, const Decimal& b) {
    u128 ma = a.unsigned_mantissa(), mb = b.unsigned_mantissa();
    const std::uint32_t sa = a.scale(), sb = b.scale();
    if (sa < sb) {
      if (__builtin_mul_overflow(ma, kPow10[sb - sa], &ma)) return 1;
    } else if (sb < sa) {
      if (__builtin_mul_overflow(mb, kPow10[sa - sb], &mb)) return -1;
    }
    return ma == mb ? 0 : (ma < mb ? -1 : 1);
  }

  static std::size_t digit_count(u128 m) {
    std::size_t n = 1;
    while (n < kPow10.size() && m >= kPow10[n]) ++n;
    return n;
  }
};

// ---- construction -----------------------------------------------------------------------

std::optional<Decimal> Decimal::from_mantissa(u128 mantissa, std::uint32_t scale, bool negative) {
  if (mantissa > kMaxMantissa || scale > kMaxScale) return std::nullopt;
  return make(mantissa, scale, negative);
}

std::optional<Decimal> Decimal::from_i128_with_scale(i128 mantissa, std::uint32_t scale) {
  bool neg = mantissa < 0;
  u128 m = neg ? u128{0} - static_cast<u128>(mantissa) : static_cast<u128>(mantissa);
  return from_mantissa(m, scale, neg);
}

// ---- text -------------------------------------------------------------------------------

std::expected<Decimal, DecimalError> Decimal::from_str(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  if (p == end) return std::unexpected(DecimalError::Empty);
  bool neg = false;
  if (*p == '-') {
    neg = true;
    ++p;
  } else if (*p == '+') {
    ++p;
  }
  std::uint64_t m = 0;
  std::uint32_t scale = 0;
  bool point = false;
  bool any = false;
  // Fast path: while the mantissa stays well inside 64 bits.
  for (; p < end; ++p) {
    const unsigned d = static_cast<unsigned char>(*p) - '0';
    if (d <= 9) {
      if (m >= 1844674407370955161ull || (point && scale == kMaxScale)) break;
      m = m * 10 + d;
      scale += point;
      any = true;
    } else if (*p == '.') {
      if (point) return std::unexpected(DecimalError::TwoDecimalPoints);
      point = true;
    } else {
      return std::unexpected(DecimalError::UnknownCharacter);
    }
  }
  if (p == end) {
    if (!any) return std::unexpected(DecimalError::NoDigits);
    return make(m, scale, neg);
  }
  // 96-bit path, then rounding of the fraction digits that do not fit.
  u128 big = m;
  for (; p < end; ++p) {
    const unsigned d = static_cast<unsigned char>(*p) - '0';
    if (d <= 9) {
      if (point && scale == kMaxScale) break;
      u128 next = big * 10 + d;
      if (next > kMaxMantissa) {
        if (!point) return std::unexpected(DecimalError::TooManyDigits);
        break;
      }
      big = next;
      scale += point;
      any = true;
    } else if (*p == '.') {
      if (point) return std::unexpected(DecimalError::TwoDecimalPoints);
      point = true;
    } else {
      return std::unexpected(DecimalError::UnknownCharacter);
    }
  }
  if (p == end) return make(big, scale, neg);
  // *p is the first fraction digit that does not fit; the rest must still be digits.
  const unsigned first = static_cast<unsigned>(*p - '0');
  bool sticky = false;
  for (++p; p < end; ++p) {
    const unsigned d = static_cast<unsigned char>(*p) - '0';
    if (d <= 9) {
      sticky = sticky || d != 0;
    } else if (*p == '.') {
      return std::unexpected(DecimalError::TwoDecimalPoints);
    } else {
      return std::unexpected(DecimalError::UnknownCharacter);
    }
  }
  Frac frac = first > 5                ? Frac::Above
              : first == 5             ? (sticky ? Frac::Above : Frac::Half)
              : (first != 0 || sticky) ? Frac::Below
                                       : Frac::Zero;
  if (round_up(RoundingMode::HalfEven, neg, frac, (big & 1) != 0)) {
    ++big;
    if (big > kMaxMantissa) {
      if (scale == 0) return std::unexpected(DecimalError::TooManyDigits);
      big = big / 10 + 1;  // 2^96 / 10 ends in .6
      --scale;
    }
  }
  return make(big, scale, neg);
}

std::expected<Decimal, DecimalError> Decimal::from_scientific(std::string_view text) {
  if (text.empty()) return std::unexpected(DecimalError::Empty);
  std::size_t e = text.find_first_of("eE");
  if (e == std::string_view::npos) return std::unexpected(DecimalError::InvalidExponent);
  auto mantissa = from_str(text.substr(0, e));
  if (!mantissa) return mantissa;
  std::string_view exp_text = text.substr(e + 1);
  bool exp_neg = false;
  if (!exp_text.empty() && (exp_text[0] == '+' || exp_text[0] == '-')) {
    exp_neg = exp_text[0] == '-';
    exp_text.remove_prefix(1);
  }
  if (exp_text.empty()) return std::unexpected(DecimalError::InvalidExponent);
  std::int64_t exp = 0;
  for (char c : exp_text) {
    if (c < '0' || c > '9') return std::unexpected(DecimalError::InvalidExponent);
    exp = std::min<std::int64_t>(exp * 10 + (c - '0'), 1'000'000);  // saturates
  }
  const u128 m = mantissa->unsigned_mantissa();
  const std::int64_t sc = mantissa->scale();
  const bool neg = mantissa->is_sign_negative();
  if (exp_neg) {
    const std::int64_t new_scale = sc + exp;
    if (new_scale <= kMaxScale) return make(m, static_cast<std::uint32_t>(new_scale), neg);
    const std::int64_t d = new_scale - kMaxScale;
    u128 q = 0;
    Frac frac = m == 0 ? Frac::Zero : Frac::Below;
    if (d < static_cast<std::int64_t>(kPow10.size())) {
      q = m / kPow10[d];
      frac = classify(m % kPow10[d], kPow10[d], false);
    }
    if (round_up(RoundingMode::HalfEven, neg, frac, (q & 1) != 0)) ++q;
    return make(q, kMaxScale, neg);
  }
  if (exp <= sc) return make(m, static_cast<std::uint32_t>(sc - exp), neg);
  if (m == 0) return make(0, 0, neg);
  const std::int64_t k = exp - sc;
  u128 scaled;
  if (k > static_cast<std::int64_t>(kMaxScale) + 1 ||
      __builtin_mul_overflow(m, kPow10[k], &scaled) || scaled > kMaxMantissa) {
    return std::unexpected(DecimalError::OutOfRange);
  }
  return make(scaled, 0, neg);
}

std::expected<Decimal, DecimalError> Decimal::parse(std::string_view text) {
  auto plain = from_str(text);
  if (plain || text.find_first_of("eE") == std::string_view::npos) return plain;
  return from_scientific(text);
}

Decimal Decimal::parse_or_panic(std::string_view text) {
  auto d = parse(text);
  if (!d) panic(vantrell::to_string(d.error()));
  return *d;
}

std::size_t Decimal::write(char* out) const {
  char digits[40];
  std::size_t n = 0;
  {
    char rev[40];
    std::size_t r = 0;
    u128 m = unsigned_mantissa();
    if (hi_ == 0) {
      std::uint64_t v = lo_;
      do {
        rev[r++] = static_cast<char>('0' + v % 10);
        v /= 10;
      } while (v != 0);
    } else {
      constexpr std::uint64_t kChunk = 10'000'000'000'000'000'000ull;
      std::uint64_t low = static_cast<std::uint64_t>(m % kChunk);
      std::uint64_t high = static_cast<std::uint64_t>(m / kChunk);
      for (int i = 0; i < 19; ++i) {
        rev[r++] = static_cast<char>('0' + low % 10);
        low /= 10;
      }
      while (high != 0) {
        rev[r++] = static_cast<char>('0' + high % 10);
        high /= 10;
      }
    }
    while (r > 0) digits[n++] = rev[--r];
  }
  char* p = out;
  if (is_sign_negative()) *p++ = '-';
  const std::size_t s = scale();
  if (n <= s) {
    *p++ = '0';
    *p++ = '.';
    for (std::size_t i = n; i < s; ++i) *p++ = '0';
    for (std::size_t i = 0; i < n; ++i) *p++ = digits[i];
  } else {
    const std::size_t int_len = n - s;
    for (std::size_t i = 0; i < int_len; ++i) *p++ = digits[i];
    if (s > 0) {
      *p++ = '.';
      for (std::size_t i = int_len; i < n; ++i) *p++ = digits[i];
    }
  }
  return static_cast<std::size_t>(p - out);
}

std::string Decimal::to_string() const {
  char buf[kMaxTextLen];
  return std::string(buf, write(buf));
}

std::ostream& operator<<(std::ostream& os, const Decimal& d) {
  char buf[Decimal::kMaxTextLen];
  return os.write(buf, static_cast<std::streamsize>(d.write(buf)));
}

// ---- floating point ---------------------------------------------------------------------

namespace {
Decimal positive_zero_sign(Decimal d) {
  return d.is_zero() ? d.abs() : d;
}
}  // namespace

std::expected<Decimal, DecimalError> Decimal::from_f64(double value) {
  if (!std::isfinite(value)) return std::unexpected(DecimalError::NotFinite);
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  auto d = parse(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
  if (!d) return d;
  return positive_zero_sign(*d);
}

std::expected<Decimal, DecimalError> Decimal::from_f64_plain(double value) {
  if (!std::isfinite(value)) return std::unexpected(DecimalError::NotFinite);
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (res.ec != std::errc()) return std::unexpected(DecimalError::OutOfRange);
  auto d = from_str(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
  if (!d) return d;
  return positive_zero_sign(*d);
}

std::expected<Decimal, DecimalError> Decimal::from_f64_exact(double value) {
  if (!std::isfinite(value)) return std::unexpected(DecimalError::NotFinite);
  if (std::fabs(value) >= 79228162514264337593543950336.0) {
    return std::unexpected(DecimalError::OutOfRange);
  }
  char buf[128];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 28);
  if (res.ec != std::errc()) return std::unexpected(DecimalError::OutOfRange);
  auto d = from_str(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
  if (!d) return std::unexpected(DecimalError::OutOfRange);
  return d->normalize();
}

std::expected<Decimal, DecimalError> Decimal::from_f32_exact(float value) {
  return from_f64_exact(static_cast<double>(value));
}

double Decimal::to_f64() const {
  static constexpr double kPow10d[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const std::uint32_t s = scale();
  if (hi_ == 0 && lo_ < (1ull << 53) && s <= 22) {
    // Both operands exact, so the one division rounds correctly.
    double v = static_cast<double>(lo_) / kPow10d[s];
    return is_sign_negative() ? -v : v;
  }
  char buf[kMaxTextLen];
  std::size_t n = write(buf);
  double v = 0;
  std::from_chars(buf, buf + n, v);
  return v;
}

// ---- integers ---------------------------------------------------------------------------

std::optional<std::int64_t> Decimal::to_i64() const {
  u128 m = trunc().unsigned_mantissa();
  if (is_sign_negative()) {
    if (m > (u128{1} << 63)) return std::nullopt;
    return static_cast<std::int64_t>(u128{0} - m);
  }
  if (m > static_cast<u128>(INT64_MAX)) return std::nullopt;
  return static_cast<std::int64_t>(m);
}

std::optional<std::uint64_t> Decimal::to_u64() const {
  u128 m = trunc().unsigned_mantissa();
  if (is_sign_negative() && m != 0) return std::nullopt;
  if (m > UINT64_MAX) return std::nullopt;
  return static_cast<std::uint64_t>(m);
}

// ---- scale and rounding -----------------------------------------------------------------

bool Decimal::is_integer() const {
  const std::uint32_t s = scale();
  return s == 0 || unsigned_mantissa() % kPow10[s] == 0;
}

Decimal Decimal::normalize() const {
  if (is_zero()) return Decimal();
  std::uint32_t s = scale();
  if (s == 0) return *this;
  if (hi_ == 0) {
    std::uint64_t m = lo_;
    while (s > 0 && m % 10 == 0) {
      m /= 10;
      --s;
    }
    return make(m, s, is_sign_negative());
  }
  u128 m = unsigned_mantissa();
  while (s > 0 && m % 10 == 0) {
    m /= 10;
    --s;
  }
  return make(m, s, is_sign_negative());
}

Decimal Decimal::round_dp(std::uint32_t dp, RoundingMode mode) const {
  return DecimalOps::round_dp(*this, dp, mode);
}

std::optional<Decimal> Decimal::round_sf(std::uint32_t digits, RoundingMode mode) const {
  if (digits == 0) return std::nullopt;
  if (is_zero()) return *this;
  const u128 m = unsigned_mantissa();
  const std::size_t n = DecimalOps::digit_count(m);
  if (n <= digits) return *this;
  const std::uint32_t drop = static_cast<std::uint32_t>(n - digits);
  const std::uint32_t s = scale();
  if (drop <= s) return round_dp(s - drop, mode);
  // Rounds inside the integer part: 12345 to two digits is 12000.
  const bool neg = is_sign_negative();
  u128 q = m / kPow10[drop];
  if (round_up(mode, neg, classify(m % kPow10[drop], kPow10[drop], false), (q & 1) != 0)) ++q;
  u128 r;
  if (__builtin_mul_overflow(q, kPow10[drop - s], &r) || r > kMaxMantissa) return std::nullopt;
  return make(r, 0, neg);
}

Decimal Decimal::rescale(std::uint32_t new_scale) const {
  new_scale = std::min(new_scale, kMaxScale);
  const std::uint32_t s = scale();
  if (new_scale < s) return round_dp(new_scale, RoundingMode::HalfAwayFromZero);
  u128 m = unsigned_mantissa();
  std::uint32_t sc = s;
  while (sc < new_scale && m * 10 <= kMaxMantissa) {
    m *= 10;
    ++sc;
  }
  return make(m, sc, is_sign_negative());
}

std::expected<Decimal, DecimalError> Decimal::set_scale(std::uint32_t new_scale) const {
  if (new_scale > kMaxScale) return std::unexpected(DecimalError::ScaleTooLarge);
  Decimal d = *this;
  d.flags_ = (d.flags_ & kSignBit) | (new_scale << 16);
  return d;
}

Decimal Decimal::fract() const {
  const std::uint32_t s = scale();
  return make(unsigned_mantissa() % kPow10[s], s, is_sign_negative());
}

std::optional<Decimal> Decimal::checked_round_to_step(const Decimal& step,
                                                      RoundingMode mode) const {
  if (step.is_zero()) return *this;
  auto q = DecimalOps::div(*this, step, 0, mode);
  if (!q) return std::nullopt;
  return DecimalOps::mul(*q, step);
}

Decimal Decimal::round_to_step(const Decimal& step, RoundingMode mode) const {
  if (step.is_zero()) return *this;
  auto q = DecimalOps::div(*this, step, 0, mode);
  if (!q) panic("Division overflowed");
  return *q * step;
}

// ---- arithmetic -------------------------------------------------------------------------

std::optional<Decimal> Decimal::checked_add(const Decimal& rhs) const {
  return DecimalOps::add(*this, rhs, false);
}
std::optional<Decimal> Decimal::checked_sub(const Decimal& rhs) const {
  return DecimalOps::add(*this, rhs, true);
}
std::optional<Decimal> Decimal::checked_mul(const Decimal& rhs) const {
  return DecimalOps::mul(*this, rhs);
}
std::optional<Decimal> Decimal::checked_div(const Decimal& rhs) const {
  return DecimalOps::div(*this, rhs, kMaxScale, RoundingMode::HalfEven);
}
std::optional<Decimal> Decimal::checked_div_rounded(const Decimal& rhs, std::uint32_t dp,
                                                    RoundingMode mode) const {
  return DecimalOps::div(*this, rhs, static_cast<int>(std::min(dp, kMaxScale)), mode);
}
std::optional<Decimal> Decimal::checked_rem(const Decimal& rhs) const {
  return DecimalOps::rem(*this, rhs);
}

Decimal operator+(const Decimal& a, const Decimal& b) {
  auto r = DecimalOps::add(a, b, false);
  if (!r) panic("Addition overflowed");
  return *r;
}
Decimal operator-(const Decimal& a, const Decimal& b) {
  auto r = DecimalOps::add(a, b, true);
  if (!r) panic("Subtraction overflowed");
  return *r;
}
Decimal operator*(const Decimal& a, const Decimal& b) {
  auto r = DecimalOps::mul(a, b);
  if (!r) panic("Multiplication overflowed");
  return *r;
}
Decimal operator/(const Decimal& a, const Decimal& b) {
  if (b.is_zero()) panic("Division by zero");
  auto r = DecimalOps::div(a, b, static_cast<int>(Decimal::kMaxScale), RoundingMode::HalfEven);
  if (!r) panic("Division overflowed");
  return *r;
}
Decimal operator%(const Decimal& a, const Decimal& b) {
  if (b.is_zero()) panic("Division by zero");
  auto r = DecimalOps::rem(a, b);
  if (!r) panic("Remainder overflowed");
  return *r;
}

// ---- comparison and hashing -------------------------------------------------------------

int Decimal::compare_slow(const Decimal& a, const Decimal& b) {
  const bool az = a.is_zero(), bz = b.is_zero();
  if (az && bz) return 0;
  const bool an = a.is_sign_negative() && !az;
  const bool bn = b.is_sign_negative() && !bz;
  if (an != bn) return an ? -1 : 1;
  int c = DecimalOps::cmp_magnitude(a, b);
  return an ? -c : c;
}

std::size_t Decimal::hash() const {
  const Decimal n = normalize();
  std::uint64_t h = n.lo_ * 0x9E3779B97F4A7C15ull;
  h ^= (static_cast<std::uint64_t>(n.hi_) << 32 | n.flags_) + 0x632BE59BD9B4E019ull + (h << 6) +
       (h >> 2);
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 29;
  return static_cast<std::size_t>(h);
}

}  // namespace vantrell
