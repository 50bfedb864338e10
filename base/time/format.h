#pragma once
// Writing instants as text: RFC 3339 and a small strftime-like pattern language. No locale
// takes part; names of months and weekdays are English.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/time/date_time.h"

namespace vantrell {

// Fraction digits of the seconds in RFC 3339 text.
enum class SecondsFormat : uint8_t {
  Secs,    // none
  Millis,  // always 3
  Micros,  // always 6
  Nanos,   // always 9
  AutoSi,  // none when zero, else 3, 6 or 9: the fewest that hold the value exactly
};

// The stored form: "2024-05-01T12:30:45Z", "2024-05-01T12:30:45.120Z".
std::string to_rfc3339(DateTime t);
// UTC with a chosen fraction; ends in "Z", or in "+00:00" when use_z is false.
std::string to_rfc3339_opts(DateTime t, SecondsFormat seconds, bool use_z = true);
// The wall-clock time at `offset`, followed by that offset ("2024-05-01T15:30:45+03:00").
std::string to_rfc3339_at(DateTime t, FixedOffset offset,
                          SecondsFormat seconds = SecondsFormat::AutoSi);
void append_rfc3339(std::string& out, DateTime t, SecondsFormat seconds = SecondsFormat::AutoSi,
                    bool use_z = true);

// Formats the fields of `t` as a clock at `offset` shows them (UTC by default).
//   %Y year (four digits, signed outside 0..9999)  %C century  %y two-digit year
//   %m month  %b %h short month name  %B month name  %d day  %e day padded with a blank
//   %a short weekday name  %A weekday name  %u weekday 1..7 from Monday  %w 0..6 from Sunday
//   %j day of year (three digits)  %G %g ISO week year  %V ISO week number
//   %H hour  %k hour padded with a blank  %I %l 12-hour clock  %p AM/PM  %P am/pm
//   %M minute  %S second (60 within a leap second)
//   %f nanoseconds (nine digits)  %3f %6f %9f the first 3, 6 or 9 fraction digits
//   %.f a dot and 3, 6 or 9 digits, the fewest that hold the fraction, or nothing when zero
//   %.3f %.6f %.9f a dot and exactly 3, 6 or 9 digits
//   %z +hhmm  %:z +hh:mm  %Z "UTC" at offset zero, else +hh:mm
//   %s Unix seconds  %F %Y-%m-%d  %T %H:%M:%S  %R %H:%M  %D %m/%d/%y
//   %n newline  %t tab  %% a percent sign
// Any other sequence after % is written as it stands.
std::string format_date_time(DateTime t, std::string_view pattern, FixedOffset offset = {});
void append_date_time(std::string& out, DateTime t, std::string_view pattern,
                      FixedOffset offset = {});

}  // namespace vantrell
