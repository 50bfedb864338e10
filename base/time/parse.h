#pragma once
// Reading instants and UTC offsets from text. Failures are values with fixed texts.
#include <cstdint>
#include <expected>
#include <string_view>
#include <utility>

#include "base/time/date_time.h"

namespace vantrell {

enum class DateTimeParseError : uint8_t {
  OutOfRange,  // "input is out of range": a field or the result outside its range
  Impossible,  // "no possible date and time matching input"
  NotEnough,   // "input is not enough for unique date and time"
  Invalid,     // "input contains invalid characters"
  TooShort,    // "premature end of input"
  TooLong,     // "trailing input"
  BadFormat,   // "bad or unsupported format string"
};

std::string_view to_string(DateTimeParseError e);

// RFC 3339 date and time: "YYYY-MM-DD", then 'T', 't' or a blank, then "hh:mm:ss", an optional
// fraction (one or more digits; digits past the ninth are dropped), then 'Z', 'z' or a
// "+hh:mm"/"-hh:mm" offset. The instant is converted to UTC. A date without a time, a time
// without an offset, an impossible date and anything after the offset are refused. Second 60
// is read as a leap second.
std::expected<DateTime, DateTimeParseError> parse_rfc3339(std::string_view text);
// As above, also giving the offset that the text carried.
std::expected<std::pair<DateTime, FixedOffset>, DateTimeParseError> parse_rfc3339_with_offset(
    std::string_view text);

// Reads `text` by a pattern of the language of format_date_time. Supported:
//   %Y (four digits, or a sign and 1 to 6 digits)  %y (two digits: 69..99 are 19xx, else 20xx)
//   %m %d %H %M %S (one or two digits)  %j (day of year, one to three digits)
//   %b %h %B (English month name, any case)  %a %A (English weekday name, not checked)
//   %f %3f %6f %9f (fraction digits)  %.f (optional dot and digits)  %.3f %.6f %.9f
//   %z (+hhmm or +hh:mm)  %:z (+hh:mm)  %s (Unix seconds)  %F %T %R  %%
// A blank in the pattern matches any run of blanks, none included; other characters match
// themselves. Without an offset the fields are read as UTC; missing time fields are zero.
std::expected<DateTime, DateTimeParseError> parse_date_time(std::string_view text,
                                                            std::string_view pattern);

// A fixed UTC offset as settings write it ("+03:00", "-05:30", "+0300"): a sign ('+', '-' or
// U+2212 MINUS SIGN), two hour digits, any run of colons and Unicode blanks, two minute
// digits; whatever follows is ignored. Minutes above 59 or an offset of 24 hours or more
// fail with OutOfRange. FixedOffset::to_string writes the stored form back.
std::expected<FixedOffset, DateTimeParseError> parse_fixed_offset(std::string_view text);

}  // namespace vantrell
