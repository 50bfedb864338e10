#include "base/time/parse.h"

#include <array>
#include <optional>

namespace vantrell {
namespace {

using Err = DateTimeParseError;
template <class T>
using Result = std::expected<T, Err>;

constexpr bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

constexpr char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

class Cursor {
 public:
  explicit Cursor(std::string_view s) : s_(s) {}

  bool at_end() const { return i_ >= s_.size(); }
  size_t left() const { return s_.size() - i_; }
  char peek() const { return s_[i_]; }
  std::string_view rest() const { return s_.substr(i_); }
  void advance(size_t n) { i_ += n; }

  // Exactly n digits.
  Result<uint32_t> fixed(size_t n) {
    if (left() < n) {
      // Report a bad character before a short text, as a reader going left to right would.
      for (size_t k = i_; k < s_.size(); ++k) {
        if (!is_digit(s_[k])) return std::unexpected(Err::Invalid);
      }
      return std::unexpected(Err::TooShort);
    }
    uint32_t v = 0;
    for (size_t k = 0; k < n; ++k) {
      const char c = s_[i_ + k];
      if (!is_digit(c)) return std::unexpected(Err::Invalid);
      v = v * 10 + static_cast<uint32_t>(c - '0');
    }
    i_ += n;
    return v;
  }

  // min..max digits, as many as there are.
  Result<uint64_t> between(size_t min, size_t max) {
    uint64_t v = 0;
    size_t k = 0;
    while (k < max && i_ < s_.size() && is_digit(s_[i_])) {
      v = v * 10 + static_cast<uint64_t>(s_[i_] - '0');
      ++i_;
      ++k;
    }
    if (k < min) return std::unexpected(at_end() ? Err::TooShort : Err::Invalid);
    return v;
  }

  // One or more fraction digits as nanoseconds; digits past the ninth are dropped.
  Result<uint32_t> fraction() {
    if (at_end()) return std::unexpected(Err::TooShort);
    if (!is_digit(peek())) return std::unexpected(Err::Invalid);
    uint32_t v = 0;
    int k = 0;
    while (i_ < s_.size() && is_digit(s_[i_])) {
      if (k < 9) {
        v = v * 10 + static_cast<uint32_t>(s_[i_] - '0');
        ++k;
      }
      ++i_;
    }
    for (; k < 9; ++k) v *= 10;
    return v;
  }

  Result<void> expect(char c) {
    if (at_end()) return std::unexpected(Err::TooShort);
    if (s_[i_] != c) return std::unexpected(Err::Invalid);
    ++i_;
    return {};
  }

 private:
  std::string_view s_;
  size_t i_ = 0;
};

// The calendar and clock fields read from a text, before they are checked.
struct Fields {
  std::optional<int64_t> year;
  std::optional<uint32_t> month;
  std::optional<uint32_t> day;
  std::optional<uint32_t> ordinal;
  uint32_t hour = 0;
  uint32_t minute = 0;
  uint32_t second = 0;
  uint32_t nanos = 0;
  std::optional<int32_t> offset;
  std::optional<int64_t> timestamp;
};

Result<DateTime> resolve(const Fields& f) {
  if (f.timestamp) {
    auto t = DateTime::from_timestamp(*f.timestamp, f.nanos);
    if (!t) return std::unexpected(Err::OutOfRange);
    return *t;
  }
  if (!f.year) return std::unexpected(Err::NotEnough);
  std::optional<Date> date;
  if (f.month && f.day) {
    if (*f.month < 1 || *f.month > 12 || *f.day < 1 || *f.day > days_in_month(*f.year, *f.month)) {
      return std::unexpected(Err::OutOfRange);
    }
    date = Date::from_ymd(*f.year, *f.month, *f.day);
    if (f.ordinal && date && date->ordinal() != *f.ordinal) {
      return std::unexpected(Err::Impossible);
    }
  } else if (f.ordinal) {
    date = Date::from_yo(*f.year, *f.ordinal);
  } else {
    return std::unexpected(Err::NotEnough);
  }
  if (!date) return std::unexpected(Err::OutOfRange);
  if (f.hour > 23 || f.minute > 59 || f.second > 60) return std::unexpected(Err::OutOfRange);
  uint32_t second = f.second;
  uint32_t nanos = f.nanos;
  if (second == 60) {  // a leap second
    second = 59;
    nanos += DateTime::kNanosPerSecond;
  }
  const int64_t local =
      date->days_since_epoch() * DateTime::kSecondsPerDay + f.hour * 3600 + f.minute * 60 + second;
  auto t = DateTime::from_timestamp(local - f.offset.value_or(0), nanos);
  if (!t) return std::unexpected(Err::OutOfRange);
  return *t;
}

// "+hh:mm" / "-hh:mm" with the colon required or optional.
Result<int32_t> read_numeric_offset(Cursor& c, bool colon_required) {
  if (c.at_end()) return std::unexpected(Err::TooShort);
  const char sign = c.peek();
  if (sign != '+' && sign != '-') return std::unexpected(Err::Invalid);
  c.advance(1);
  auto h = c.fixed(2);
  if (!h) return std::unexpected(h.error());
  if (colon_required) {
    if (auto r = c.expect(':'); !r) return std::unexpected(r.error());
  } else if (!c.at_end() && c.peek() == ':') {
    c.advance(1);
  }
  auto m = c.fixed(2);
  if (!m) return std::unexpected(m.error());
  if (*h > 23 || *m > 59) return std::unexpected(Err::OutOfRange);
  const auto v = static_cast<int32_t>(*h * 3600 + *m * 60);
  return sign == '-' ? -v : v;
}

Result<Fields> read_rfc3339(std::string_view text) {
  Cursor c(text);
  Fields f;
  auto year = c.fixed(4);
  if (!year) return std::unexpected(year.error());
  if (auto r = c.expect('-'); !r) return std::unexpected(r.error());
  auto month = c.fixed(2);
  if (!month) return std::unexpected(month.error());
  if (auto r = c.expect('-'); !r) return std::unexpected(r.error());
  auto day = c.fixed(2);
  if (!day) return std::unexpected(day.error());
  if (c.at_end()) return std::unexpected(Err::TooShort);
  if (const char sep = c.peek(); sep != 'T' && sep != 't' && sep != ' ') {
    return std::unexpected(Err::Invalid);
  }
  c.advance(1);
  auto hour = c.fixed(2);
  if (!hour) return std::unexpected(hour.error());
  if (auto r = c.expect(':'); !r) return std::unexpected(r.error());
  auto minute = c.fixed(2);
  if (!minute) return std::unexpected(minute.error());
  if (auto r = c.expect(':'); !r) return std::unexpected(r.error());
  auto second = c.fixed(2);
  if (!second) return std::unexpected(second.error());
  if (!c.at_end() && c.peek() == '.') {
    c.advance(1);
    auto frac = c.fraction();
    if (!frac) return std::unexpected(frac.error());
    f.nanos = *frac;
  }
  if (c.at_end()) return std::unexpected(Err::TooShort);
  if (c.peek() == 'Z' || c.peek() == 'z') {
    c.advance(1);
    f.offset = 0;
  } else {
    auto off = read_numeric_offset(c, true);
    if (!off) return std::unexpected(off.error());
    f.offset = *off;
  }
  if (!c.at_end()) return std::unexpected(Err::TooLong);
  f.year = *year;
  f.month = *month;
  f.day = *day;
  f.hour = *hour;
  f.minute = *minute;
  f.second = *second;
  return f;
}

// Case-insensitive match of one of `names` (full names; their first three letters also
// match when `allow_short`). Gives the index.
template <size_t N>
Result<uint32_t> read_name(Cursor& c, const std::array<std::string_view, N>& names,
                           bool allow_short) {
  const std::string_view rest = c.rest();
  auto matches = [&](std::string_view name) {
    if (rest.size() < name.size()) return false;
    for (size_t k = 0; k < name.size(); ++k) {
      if (lower(rest[k]) != lower(name[k])) return false;
    }
    return true;
  };
  for (uint32_t k = 0; k < N; ++k) {
    if (matches(names[k])) {
      c.advance(names[k].size());
      return k;
    }
  }
  if (allow_short) {
    for (uint32_t k = 0; k < N; ++k) {
      if (matches(names[k].substr(0, 3))) {
        c.advance(3);
        return k;
      }
    }
  }
  return std::unexpected(c.at_end() ? Err::TooShort : Err::Invalid);
}

constexpr std::array<std::string_view, 12> kMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kWeekdays = {
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

Result<void> read_pattern(Cursor& c, std::string_view pattern, Fields& f) {
  const size_t n = pattern.size();
  for (size_t i = 0; i < n; ++i) {
    const char pc = pattern[i];
    if (is_blank(pc)) {
      while (!c.at_end() && is_blank(c.peek())) c.advance(1);
      continue;
    }
    if (pc != '%') {
      if (auto r = c.expect(pc); !r) return r;
      continue;
    }
    if (i + 1 == n) return std::unexpected(Err::BadFormat);
    const char spec = pattern[++i];
    auto two = [&](uint32_t& out) -> Result<void> {
      auto v = c.between(1, 2);
      if (!v) return std::unexpected(v.error());
      out = static_cast<uint32_t>(*v);
      return {};
    };
    auto into = [&](std::optional<uint32_t>& out) -> Result<void> {
      uint32_t v = 0;
      if (auto r = two(v); !r) return r;
      out = v;
      return {};
    };
    auto fraction_digits = [&](size_t digits) -> Result<void> {
      auto v = c.fixed(digits);
      if (!v) return std::unexpected(v.error());
      uint32_t nanos = *v;
      for (size_t k = digits; k < 9; ++k) nanos *= 10;
      f.nanos = nanos;
      return {};
    };
    Result<void> r;
    switch (spec) {
      case 'Y': {
        bool negative = false;
        if (!c.at_end() && (c.peek() == '+' || c.peek() == '-')) {
          negative = c.peek() == '-';
          c.advance(1);
          auto v = c.between(1, 6);
          if (!v) return std::unexpected(v.error());
          f.year = negative ? -static_cast<int64_t>(*v) : static_cast<int64_t>(*v);
        } else {
          auto v = c.fixed(4);
          if (!v) return std::unexpected(v.error());
          f.year = *v;
        }
        break;
      }
      case 'y': {
        auto v = c.fixed(2);
        if (!v) return std::unexpected(v.error());
        f.year = *v >= 69 ? 1900 + *v : 2000 + *v;
        break;
      }
      case 'm':
        r = into(f.month);
        break;
      case 'd':
        r = into(f.day);
        break;
      case 'j': {
        auto v = c.between(1, 3);
        if (!v) return std::unexpected(v.error());
        f.ordinal = static_cast<uint32_t>(*v);
        break;
      }
      case 'H':
        r = two(f.hour);
        break;
      case 'M':
        r = two(f.minute);
        break;
      case 'S':
        r = two(f.second);
        break;
      case 'b':
      case 'h':
      case 'B': {
        auto v = read_name(c, kMonths, true);
        if (!v) return std::unexpected(v.error());
        f.month = *v + 1;
        break;
      }
      case 'a':
      case 'A': {
        auto v = read_name(c, kWeekdays, true);
        if (!v) return std::unexpected(v.error());
        break;
      }
      case 'f': {
        auto v = c.fraction();
        if (!v) return std::unexpected(v.error());
        f.nanos = *v;
        break;
      }
      case '3':
      case '6':
      case '9':
        if (i + 1 < n && pattern[i + 1] == 'f') {
          ++i;
          r = fraction_digits(static_cast<size_t>(spec - '0'));
        } else {
          return std::unexpected(Err::BadFormat);
        }
        break;
      case '.':
        if (i + 1 < n && pattern[i + 1] == 'f') {
          ++i;
          if (!c.at_end() && c.peek() == '.') {
            c.advance(1);
            auto v = c.fraction();
            if (!v) return std::unexpected(v.error());
            f.nanos = *v;
          }
        } else if (i + 2 < n &&
                   (pattern[i + 1] == '3' || pattern[i + 1] == '6' || pattern[i + 1] == '9') &&
                   pattern[i + 2] == 'f') {
          if (auto e = c.expect('.'); !e) return e;
          r = fraction_digits(static_cast<size_t>(pattern[i + 1] - '0'));
          i += 2;
        } else {
          return std::unexpected(Err::BadFormat);
        }
        break;
      case 'z': {
        auto v = read_numeric_offset(c, false);
        if (!v) return std::unexpected(v.error());
        f.offset = *v;
        break;
      }
      case ':':
        if (i + 1 < n && pattern[i + 1] == 'z') {
          ++i;
          auto v = read_numeric_offset(c, true);
          if (!v) return std::unexpected(v.error());
          f.offset = *v;
        } else {
          return std::unexpected(Err::BadFormat);
        }
        break;
      case 's': {
        bool negative = false;
        if (!c.at_end() && (c.peek() == '+' || c.peek() == '-')) {
          negative = c.peek() == '-';
          c.advance(1);
        }
        auto v = c.between(1, 18);
        if (!v) return std::unexpected(v.error());
        f.timestamp = negative ? -static_cast<int64_t>(*v) : static_cast<int64_t>(*v);
        break;
      }
      case 'F':
        r = read_pattern(c, "%Y-%m-%d", f);
        break;
      case 'T':
        r = read_pattern(c, "%H:%M:%S", f);
        break;
      case 'R':
        r = read_pattern(c, "%H:%M", f);
        break;
      case '%':
        r = c.expect('%');
        break;
      default:
        return std::unexpected(Err::BadFormat);
    }
    if (!r) return r;
  }
  return {};
}

// Decodes one UTF-8 code point at s[i]; gives it and its length, or (0xFFFD, 1) when bad.
std::pair<char32_t, size_t> decode_utf8(std::string_view s, size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return {b0, 1};
  size_t len = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
  if (len == 0 || i + len > s.size()) return {0xFFFD, 1};
  char32_t cp = b0 & (0xFF >> (len + 1));
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return {0xFFFD, 1};
    cp = (cp << 6) | (b & 0x3F);
  }
  return {cp, len};
}

bool is_unicode_blank(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace

std::string_view to_string(DateTimeParseError e) {
  switch (e) {
    case Err::OutOfRange:
      return "input is out of range";
    case Err::Impossible:
      return "no possible date and time matching input";
    case Err::NotEnough:
      return "input is not enough for unique date and time";
    case Err::Invalid:
      return "input contains invalid characters";
    case Err::TooShort:
      return "premature end of input";
    case Err::TooLong:
      return "trailing input";
    case Err::BadFormat:
      return "bad or unsupported format string";
  }
  return "input contains invalid characters";
}

std::expected<std::pair<DateTime, FixedOffset>, DateTimeParseError> parse_rfc3339_with_offset(
    std::string_view text) {
  auto f = read_rfc3339(text);
  if (!f) return std::unexpected(f.error());
  auto t = resolve(*f);
  if (!t) return std::unexpected(t.error());
  return std::pair{*t, *FixedOffset::east(*f->offset)};
}

std::expected<DateTime, DateTimeParseError> parse_rfc3339(std::string_view text) {
  auto f = read_rfc3339(text);
  if (!f) return std::unexpected(f.error());
  return resolve(*f);
}

std::expected<DateTime, DateTimeParseError> parse_date_time(std::string_view text,
                                                            std::string_view pattern) {
  Cursor c(text);
  Fields f;
  if (auto r = read_pattern(c, pattern, f); !r) return std::unexpected(r.error());
  if (!c.at_end()) return std::unexpected(Err::TooLong);
  return resolve(f);
}

std::expected<FixedOffset, DateTimeParseError> parse_fixed_offset(std::string_view text) {
  if (text.empty()) return std::unexpected(Err::TooShort);
  size_t i = 0;
  bool negative = false;
  if (text[0] == '+') {
    i = 1;
  } else if (text[0] == '-') {
    negative = true;
    i = 1;
  } else if (text.substr(0, 3) == "\xE2\x88\x92") {  // U+2212 MINUS SIGN
    negative = true;
    i = 3;
  } else {
    return std::unexpected(Err::Invalid);
  }
  if (text.size() - i < 2) return std::unexpected(Err::TooShort);
  if (!is_digit(text[i]) || !is_digit(text[i + 1])) return std::unexpected(Err::Invalid);
  const int32_t hours = (text[i] - '0') * 10 + (text[i + 1] - '0');
  i += 2;
  while (i < text.size()) {
    if (text[i] == ':') {
      ++i;
      continue;
    }
    auto [cp, len] = decode_utf8(text, i);
    if (!is_unicode_blank(cp)) break;
    i += len;
  }
  if (text.size() - i < 2) return std::unexpected(Err::TooShort);
  const char m0 = text[i];
  const char m1 = text[i + 1];
  if (m0 >= '6' && m0 <= '9' && is_digit(m1)) return std::unexpected(Err::OutOfRange);
  if (m0 < '0' || m0 > '5' || !is_digit(m1)) return std::unexpected(Err::Invalid);
  const int32_t seconds = hours * 3600 + ((m0 - '0') * 10 + (m1 - '0')) * 60;
  auto offset = FixedOffset::east(negative ? -seconds : seconds);
  if (!offset) return std::unexpected(Err::OutOfRange);
  return *offset;
}

}  // namespace vantrell
