#pragma once
// Number texts in the house style, as every view shows them: "." as the decimal separator,
// one blank (U+0020) between groups of three integer digits, no grouping in the fraction,
// compact forms for very small prices ("(4)123" for 0.0000123) and large amounts ("12K",
// "1.5M", "2B"), and rounding half away from zero wherever a value is rounded for display.
// Snapping to a price or quantity step rounds half to even instead.
//
// Pure functions; any thread.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/decimal/decimal.h"

namespace vantrell::core::format {

// The number with its integer part grouped: "1234567.891" -> "1 234 567.891". Everything from
// the first "." on is kept verbatim; a leading "-" is never followed by a blank. Works on
// whole characters (a multi-byte character counts as one).
std::string format_decimal_text(std::string_view text);

// The chart's compact form of a small price: "0.000012345" -> "(4)12345", "-0.005" -> "-(2)5".
// Any text not of that shape (no point, an integer part other than "0", fewer than two
// leading fraction zeros, a fraction of zeros only) comes back unchanged.
std::string compact_small_price_text(std::string_view text);

// An amount for dialogs and tables, sign dropped. With `compact` and |value| >= 1000 (before
// any rounding) the compact form with 2 decimals for small values; otherwise |value| rounded
// to two decimals, written with exactly two and grouped: "1 234.50".
std::string format_amount_text(const Decimal& value, bool compact);

// "12K", "1.5M", "2B" for large values (one decimal below ten units of the suffix, none
// above), the plain value rounded to `decimals` below 1000, and the empty text for zero.
// The sign is kept; nothing is grouped and no zeros are added.
std::string format_compact_amount(const Decimal& value, std::uint32_t decimals);

// The colour a signed value label takes from the theme.
enum class ValueTone : std::uint8_t { Positive, Negative, Zero };

// The text and colour choice of a profit-and-loss style label; drawing it is the GUI's.
struct SignedValueLabel {
  static constexpr float kTextSize = 12.0f;
  static constexpr std::string_view kFont = "Verdana";
  static constexpr float kLineHeight = 1.3f;  // times the text size

  std::string text;
  ValueTone tone = ValueTone::Zero;
};

// "+3.14", "-1 235", "0": two decimals below 10 in magnitude, none above, rounded half away
// from zero; positive values carry "+".
SignedValueLabel signed_value_label(const Decimal& value);

// The nearest multiple of the step (half to even) / the largest multiple not above the value.
// A zero step, or a quotient too large to hold, gives the value back unchanged.
Decimal round_to_step(const Decimal& value, const Decimal& step);
Decimal floor_to_step(const Decimal& value, const Decimal& step);

}  // namespace vantrell::core::format
