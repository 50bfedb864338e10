#include "base/serde/ron/text_forms.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>

#include "base/serde/ron/ron_parser.h"

namespace vantrell {

namespace {

// Shortest round-trip digits of a finite, non-zero magnitude and the position of the decimal
// point relative to them: value = 0.DIGITS * 10^point.
template <typename F>
void shortest_digits(F value, std::string& digits, int& point) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view s(buf, res.ptr - buf);
  auto e = s.find('e');
  std::string_view mantissa = s.substr(0, e);
  int exponent = 0;
  std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exponent);
  digits.clear();
  for (char c : mantissa) {
    if (c >= '0' && c <= '9') digits += c;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  point = exponent + 1;
}

template <typename F>
std::string ron_float(F value) {
  if (std::isnan(value)) return std::signbit(value) ? "-NaN" : "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  std::string out = std::signbit(value) ? "-" : "";
  if (value == 0) return out + "0.0";
  std::string digits;
  int point;
  shortest_digits(std::fabs(value), digits, point);
  int n = static_cast<int>(digits.size());
  if (point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out += digits;
  } else if (point < n) {
    out += digits.substr(0, point);
    out += '.';
    out += digits.substr(point);
  } else {
    out += digits;
    out.append(static_cast<std::size_t>(point - n), '0');
    out += ".0";
  }
  return out;
}

template <typename F>
std::string yaml_float(F value, int max_plain, int min_point) {
  if (std::isnan(value)) return ".nan";
  if (std::isinf(value)) return value < 0 ? "-.inf" : ".inf";
  std::string out = std::signbit(value) ? "-" : "";
  if (value == 0) return out + "0.0";
  std::string digits;
  int kk;
  shortest_digits(std::fabs(value), digits, kk);
  int n = static_cast<int>(digits.size());
  int k = kk - n;
  if (0 <= k && kk <= max_plain) {
    out += digits;
    out.append(static_cast<std::size_t>(k), '0');
    out += ".0";
  } else if (0 < kk && kk <= max_plain) {
    out += digits.substr(0, kk);
    out += '.';
    out += digits.substr(kk);
  } else if (min_point < kk && kk <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-kk), '0');
    out += digits;
  } else if (n == 1) {
    out += digits;
    out += fmt::format("e{}", kk - 1);
  } else {
    out += digits[0];
    out += '.';
    out += digits.substr(1);
    out += fmt::format("e{}", kk - 1);
  }
  return out;
}

bool in(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

// Control, format, separator (other than the blank), private-use and combining characters:
// the ones a reader cannot see, so they are written as \u{..}.
bool needs_unicode_escape(char32_t c) {
  if (c < 0x20 || in(c, 0x7F, 0x9F)) return true;
  if (c < 0xA0) return false;
  if (c == 0xA0 || c == 0xAD || c == 0x1680 || in(c, 0x2000, 0x200F) || in(c, 0x2028, 0x202F) ||
      in(c, 0x205F, 0x2064) || in(c, 0x2066, 0x206F) || c == 0x3000 || c == 0xFEFF ||
      in(c, 0xFFF9, 0xFFFB) || c == 0xFFFE || c == 0xFFFF) {
    return true;
  }
  if (in(c, 0x600, 0x605) || c == 0x61C || c == 0x6DD || c == 0x70F || c == 0x8E2 || c == 0x180E) {
    return true;
  }
  if (in(c, 0x300, 0x36F) || in(c, 0x483, 0x489) || in(c, 0x591, 0x5BD) || in(c, 0x610, 0x61A) ||
      in(c, 0x64B, 0x65F) || in(c, 0x1AB0, 0x1AFF) || in(c, 0x1DC0, 0x1DFF) ||
      in(c, 0x20D0, 0x20F0) || in(c, 0xFE00, 0xFE0F) || in(c, 0xFE20, 0xFE2F)) {
    return true;
  }
  if (in(c, 0xD800, 0xF8FF)) return true;  // surrogates and private use
  if (c == 0x110BD || c == 0x110CD || in(c, 0x13430, 0x1343F) || in(c, 0x1BCA0, 0x1BCA3) ||
      in(c, 0x1D173, 0x1D17A) || c == 0xE0001 || in(c, 0xE0020, 0xE007F) ||
      in(c, 0xE0100, 0xE01EF) || c >= 0xF0000) {
    return true;
  }
  return false;
}

void append_escaped(std::string& out, char32_t c, std::string_view raw) {
  switch (c) {
    case '"':
      out += "\\\"";
      return;
    case '\'':
      out += "\\'";
      return;
    case '\\':
      out += "\\\\";
      return;
    case 0:
      out += "\\0";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    default:
      break;
  }
  if (needs_unicode_escape(c)) {
    out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
  } else {
    out += raw;
  }
}

std::string utf8_of(char32_t c) {
  std::string out;
  append_utf8(out, c);
  return out;
}

}  // namespace

std::string ron_float_text(double value) { return ron_float(value); }
std::string ron_float_text(float value) { return ron_float(value); }
std::string yaml_float_text(double value) { return yaml_float(value, 16, -5); }
std::string yaml_float_text(float value) { return yaml_float(value, 13, -6); }

void append_ron_string(std::string& out, std::string_view text) {
  out += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<unsigned char>(text[i]);
    std::size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    if (i + n > text.size()) n = text.size() - i;
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    append_escaped(out, c, text.substr(i, n));
    i += n;
  }
  out += '"';
}

void append_ron_char(std::string& out, char32_t c) {
  out += '\'';
  append_escaped(out, c, utf8_of(c));
  out += '\'';
}

}  // namespace vantrell
