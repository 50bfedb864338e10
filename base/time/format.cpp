#include "base/time/format.h"

#include "base/time/digits.h"

namespace vantrell {
namespace {

using time_detail::append_fraction;
using time_detail::append_padded;
using time_detail::append_signed;
using time_detail::append_year;
using time_detail::fewest_fraction_digits;

constexpr int64_t floor_div(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

constexpr int64_t floor_mod(int64_t a, int64_t b) {
  return a - floor_div(a, b) * b;
}

// The fields of one instant as a clock at some offset shows them, computed once per call.
struct Clock {
  int64_t days;  // local days since 1970-01-01
  CivilDate date;
  uint32_t hour, minute, second;
  uint32_t frac;  // below 1e9
  bool leap;
  int64_t unix_seconds;
  int32_t offset;

  Clock(DateTime t, FixedOffset o) : unix_seconds(t.timestamp()), offset(o.local_minus_utc()) {
    const int64_t local = unix_seconds + offset;
    days = floor_div(local, DateTime::kSecondsPerDay);
    const auto sod = static_cast<uint32_t>(local - days * DateTime::kSecondsPerDay);
    date = civil_from_days(days);
    hour = sod / 3600;
    minute = sod / 60 % 60;
    second = sod % 60;
    leap = t.nanosecond() >= DateTime::kNanosPerSecond;
    frac = leap ? t.nanosecond() - DateTime::kNanosPerSecond : t.nanosecond();
    if (leap) second += 1;  // shown as :60
  }

  Weekday weekday() const { return static_cast<Weekday>(floor_mod(days + 3, 7)); }
  uint32_t ordinal() const {
    return static_cast<uint32_t>(days - days_from_civil(date.year, 1, 1) + 1);
  }
};

void append_offset(std::string& out, int32_t offset, bool colon) {
  out.push_back(offset < 0 ? '-' : '+');
  const uint32_t a = static_cast<uint32_t>(offset < 0 ? -offset : offset);
  append_padded(out, a / 3600, 2);
  if (colon) out.push_back(':');
  append_padded(out, a / 60 % 60, 2);
  if (a % 60 != 0) {
    if (colon) out.push_back(':');
    append_padded(out, a % 60, 2);
  }
}

void append_ymd(std::string& out, const Clock& c) {
  append_year(out, c.date.year);
  out.push_back('-');
  append_padded(out, c.date.month, 2);
  out.push_back('-');
  append_padded(out, c.date.day, 2);
}

void append_hms(std::string& out, const Clock& c) {
  append_padded(out, c.hour, 2);
  out.push_back(':');
  append_padded(out, c.minute, 2);
  out.push_back(':');
  append_padded(out, c.second, 2);
}

void append_blank_padded(std::string& out, uint32_t v) {
  if (v < 10) out.push_back(' ');
  append_padded(out, v, 1);
}

uint32_t hour12(uint32_t h) {
  return h % 12 == 0 ? 12 : h % 12;
}

void append_rfc3339_clock(std::string& out, const Clock& c, SecondsFormat seconds) {
  append_ymd(out, c);
  out.push_back('T');
  append_hms(out, c);
  int digits = 0;
  switch (seconds) {
    case SecondsFormat::Secs:
      digits = 0;
      break;
    case SecondsFormat::Millis:
      digits = 3;
      break;
    case SecondsFormat::Micros:
      digits = 6;
      break;
    case SecondsFormat::Nanos:
      digits = 9;
      break;
    case SecondsFormat::AutoSi:
      digits = fewest_fraction_digits(c.frac);
      break;
  }
  if (digits > 0) {
    out.push_back('.');
    append_fraction(out, c.frac, digits);
  }
}

}  // namespace

void append_rfc3339(std::string& out, DateTime t, SecondsFormat seconds, bool use_z) {
  append_rfc3339_clock(out, Clock(t, FixedOffset::utc()), seconds);
  out.append(use_z ? "Z" : "+00:00");
}

std::string to_rfc3339(DateTime t) {
  std::string out;
  out.reserve(32);
  append_rfc3339(out, t, SecondsFormat::AutoSi, true);
  return out;
}

std::string to_rfc3339_opts(DateTime t, SecondsFormat seconds, bool use_z) {
  std::string out;
  out.reserve(36);
  append_rfc3339(out, t, seconds, use_z);
  return out;
}

std::string to_rfc3339_at(DateTime t, FixedOffset offset, SecondsFormat seconds) {
  std::string out;
  out.reserve(36);
  append_rfc3339_clock(out, Clock(t, offset), seconds);
  append_offset(out, offset.local_minus_utc(), true);
  return out;
}

void append_date_time(std::string& out, DateTime t, std::string_view pattern, FixedOffset offset) {
  const Clock c(t, offset);
  const size_t n = pattern.size();
  for (size_t i = 0; i < n; ++i) {
    const char ch = pattern[i];
    if (ch != '%' || i + 1 == n) {
      out.push_back(ch);
      continue;
    }
    const size_t start = i;
    const char spec = pattern[++i];
    switch (spec) {
      case 'Y':
        append_year(out, c.date.year);
        break;
      case 'C':
        if (c.date.year >= 0) {
          append_padded(out, static_cast<uint64_t>(c.date.year / 100), 2);
        } else {
          append_signed(out, floor_div(c.date.year, 100));
        }
        break;
      case 'y':
        append_padded(out, static_cast<uint64_t>(floor_mod(c.date.year, 100)), 2);
        break;
      case 'm':
        append_padded(out, c.date.month, 2);
        break;
      case 'b':
      case 'h':
        out.append(month_short_name(c.date.month));
        break;
      case 'B':
        out.append(month_name(c.date.month));
        break;
      case 'd':
        append_padded(out, c.date.day, 2);
        break;
      case 'e':
        append_blank_padded(out, c.date.day);
        break;
      case 'a':
        out.append(weekday_short_name(c.weekday()));
        break;
      case 'A':
        out.append(weekday_name(c.weekday()));
        break;
      case 'u':
        append_padded(out, number_from_monday(c.weekday()), 1);
        break;
      case 'w':
        append_padded(out, num_days_from_sunday(c.weekday()), 1);
        break;
      case 'j':
        append_padded(out, c.ordinal(), 3);
        break;
      case 'G':
        append_year(out, iso_week_from_days(c.days).year);
        break;
      case 'g':
        append_padded(out, static_cast<uint64_t>(floor_mod(iso_week_from_days(c.days).year, 100)),
                      2);
        break;
      case 'V':
        append_padded(out, iso_week_from_days(c.days).week, 2);
        break;
      case 'H':
        append_padded(out, c.hour, 2);
        break;
      case 'k':
        append_blank_padded(out, c.hour);
        break;
      case 'I':
        append_padded(out, hour12(c.hour), 2);
        break;
      case 'l':
        append_blank_padded(out, hour12(c.hour));
        break;
      case 'p':
        out.append(c.hour < 12 ? "AM" : "PM");
        break;
      case 'P':
        out.append(c.hour < 12 ? "am" : "pm");
        break;
      case 'M':
        append_padded(out, c.minute, 2);
        break;
      case 'S':
        append_padded(out, c.second, 2);
        break;
      case 'f':
        append_fraction(out, c.frac, 9);
        break;
      case '3':
      case '6':
      case '9':
        if (i + 1 < n && pattern[i + 1] == 'f') {
          ++i;
          append_fraction(out, c.frac, spec - '0');
        } else {
          out.append(pattern.substr(start, i - start + 1));
        }
        break;
      case '.':
        if (i + 1 < n && pattern[i + 1] == 'f') {
          ++i;
          if (const int digits = time_detail::fewest_fraction_digits(c.frac); digits > 0) {
            out.push_back('.');
            append_fraction(out, c.frac, digits);
          }
        } else if (i + 2 < n &&
                   (pattern[i + 1] == '3' || pattern[i + 1] == '6' || pattern[i + 1] == '9') &&
                   pattern[i + 2] == 'f') {
          out.push_back('.');
          append_fraction(out, c.frac, pattern[i + 1] - '0');
          i += 2;
        } else {
          out.append(pattern.substr(start, i - start + 1));
        }
        break;
      case 'z':
        append_offset(out, c.offset, false);
        break;
      case ':':
        if (i + 1 < n && pattern[i + 1] == 'z') {
          ++i;
          append_offset(out, c.offset, true);
        } else {
          out.append(pattern.substr(start, i - start + 1));
        }
        break;
      case 'Z':
        if (c.offset == 0) {
          out.append("UTC");
        } else {
          append_offset(out, c.offset, true);
        }
        break;
      case 's':
        append_signed(out, c.unix_seconds);
        break;
      case 'F':
        append_ymd(out, c);
        break;
      case 'T':
        append_hms(out, c);
        break;
      case 'R':
        append_padded(out, c.hour, 2);
        out.push_back(':');
        append_padded(out, c.minute, 2);
        break;
      case 'D':
        append_padded(out, c.date.month, 2);
        out.push_back('/');
        append_padded(out, c.date.day, 2);
        out.push_back('/');
        append_padded(out, static_cast<uint64_t>(floor_mod(c.date.year, 100)), 2);
        break;
      case 'n':
        out.push_back('\n');
        break;
      case 't':
        out.push_back('\t');
        break;
      case '%':
        out.push_back('%');
        break;
      default:
        out.append(pattern.substr(start, 2));
        break;
    }
  }
}

std::string format_date_time(DateTime t, std::string_view pattern, FixedOffset offset) {
  std::string out;
  out.reserve(pattern.size() + 24);
  append_date_time(out, t, pattern, offset);
  return out;
}

}  // namespace vantrell
