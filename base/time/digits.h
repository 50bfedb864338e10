#pragma once
// Digit writers shared by the date-time formatters (internal to this folder).
#include <cstdint>
#include <string>

namespace vantrell::time_detail {

// Appends v with at least `width` digits, zero-padded; v must not be negative.
inline void append_padded(std::string& out, uint64_t v, int width) {
  char buf[24];
  int n = 0;
  do {
    buf[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  for (int i = n; i < width; ++i) out.push_back('0');
  while (n > 0) out.push_back(buf[--n]);
}

// Appends v in decimal, with a minus sign when negative.
inline void append_signed(std::string& out, int64_t v) {
  if (v < 0) {
    out.push_back('-');
    append_padded(out, static_cast<uint64_t>(0) - static_cast<uint64_t>(v), 1);
  } else {
    append_padded(out, static_cast<uint64_t>(v), 1);
  }
}

// Four digits for years 0..9999; other years carry a sign and at least four digits.
inline void append_year(std::string& out, int64_t year) {
  if (year < 0) {
    out.push_back('-');
    append_padded(out, static_cast<uint64_t>(-year), 4);
  } else {
    if (year > 9999) out.push_back('+');
    append_padded(out, static_cast<uint64_t>(year), 4);
  }
}

// The first `digits` (1..9) digits of a nanosecond part below 1e9.
inline void append_fraction(std::string& out, uint32_t nanos, int digits) {
  char buf[9];
  for (int i = 8; i >= 0; --i) {
    buf[i] = static_cast<char>('0' + nanos % 10);
    nanos /= 10;
  }
  out.append(buf, static_cast<size_t>(digits));
}

// 0, 3, 6 or 9: the fewest of these digit counts that hold nanos (below 1e9) exactly.
inline int fewest_fraction_digits(uint32_t nanos) {
  if (nanos == 0) return 0;
  if (nanos % 1'000'000 == 0) return 3;
  if (nanos % 1'000 == 0) return 6;
  return 9;
}

}  // namespace vantrell::time_detail
