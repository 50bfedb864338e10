#include "core/format/number_format.h"

#include <algorithm>

namespace vantrell::core::format {
namespace {

// Whether a byte starts a character (is not a UTF-8 continuation byte).
constexpr bool starts_character(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

std::string plain_text(const Decimal& d) {
  char buf[Decimal::kMaxTextLen];
  return std::string(buf, d.write(buf));
}

}  // namespace

std::string format_decimal_text(std::string_view text) {
  const std::size_t point = text.find('.');
  std::string_view integer = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point);
  std::string_view sign;
  if (!integer.empty() && integer.front() == '-') {
    sign = integer.substr(0, 1);
    integer.remove_prefix(1);
  }

  // Characters counted from the right; a blank goes before the 4th, 7th, 10th ...
  std::size_t chars = 0;
  for (char c : integer) chars += starts_character(c) ? 1 : 0;
  const std::size_t blanks = chars > 0 ? (chars - 1) / 3 : 0;

  std::string out;
  out.reserve(text.size() + blanks);
  out.append(sign);
  std::size_t remaining = chars;  // characters not yet written, this one included
  for (std::size_t i = 0; i < integer.size(); ++i) {
    const char c = integer[i];
    if (starts_character(c)) {
      if (remaining != chars && remaining % 3 == 0) out.push_back(' ');
      --remaining;
    }
    out.push_back(c);
  }
  out.append(fraction);
  return out;
}

std::string compact_small_price_text(std::string_view text) {
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos || point == 0) return std::string(text);
  const std::string_view integer = text.substr(0, point);
  const bool negative = integer == "-0";
  if (integer != "0" && !negative) return std::string(text);
  const std::string_view fraction = text.substr(point + 1);
  if (fraction.empty()) return std::string(text);
  const std::size_t zeros = std::min(fraction.find_first_not_of('0'), fraction.size());
  if (zeros < 2) return std::string(text);
  const std::string_view rest = fraction.substr(zeros);
  if (rest.empty()) return std::string(text);

  std::string out;
  out.reserve(rest.size() + 8);
  if (negative) out.push_back('-');
  out.push_back('(');
  out.append(std::to_string(zeros));
  out.push_back(')');
  out.append(rest);
  return out;
}

std::string format_amount_text(const Decimal& value, bool compact) {
  const Decimal a = value.abs();
  if (compact && !a.is_zero() && a >= Decimal(1000)) return format_compact_amount(a, 2);
  const Decimal rounded = a.round_dp(2, RoundingMode::HalfAwayFromZero).rescale(2);
  return format_decimal_text(plain_text(rounded));
}

std::string format_compact_amount(const Decimal& value, std::uint32_t decimals) {
  if (value.is_zero()) return std::string();
  struct Row {
    std::int64_t at_least;
    std::int64_t divisor;
    char suffix;
    std::uint32_t decimals;
  };
  static constexpr Row kRows[] = {
      {10'000'000'000, 1'000'000'000, 'B', 0},
      {1'000'000'000, 1'000'000'000, 'B', 1},
      {10'000'000, 1'000'000, 'M', 0},
      {1'000'000, 1'000'000, 'M', 1},
      {10'000, 1'000, 'K', 0},
      {1'000, 1'000, 'K', 1},
  };
  const Decimal r = value.abs().round_dp(0, RoundingMode::HalfAwayFromZero);
  for (const Row& row : kRows) {
    if (r >= Decimal(row.at_least)) {
      // Dividing by a power of ten is exact for every decimal, so checked_div cannot fail.
      const Decimal q = value.checked_div(Decimal(row.divisor)).value_or(value);
      std::string out = plain_text(q.round_dp(row.decimals, RoundingMode::HalfAwayFromZero));
      out.push_back(row.suffix);
      return out;
    }
  }
  return plain_text(value.round_dp(decimals, RoundingMode::HalfAwayFromZero));
}

SignedValueLabel signed_value_label(const Decimal& value) {
  SignedValueLabel label;
  std::string_view prefix;
  if (value.is_positive()) {
    label.tone = ValueTone::Positive;
    prefix = "+";
  } else if (value.is_negative()) {
    label.tone = ValueTone::Negative;
  } else {
    label.tone = ValueTone::Zero;
  }
  const std::uint32_t dp = value.abs() < Decimal(10) ? 2 : 0;
  const Decimal rounded = value.round_dp(dp, RoundingMode::HalfAwayFromZero);
  label.text = std::string(prefix) + format_decimal_text(plain_text(rounded));
  return label;
}

Decimal round_to_step(const Decimal& value, const Decimal& step) {
  if (step.is_zero()) return value;
  return value.checked_round_to_step(step, RoundingMode::HalfEven).value_or(value);
}

Decimal floor_to_step(const Decimal& value, const Decimal& step) {
  if (step.is_zero()) return value;
  return value.checked_round_to_step(step, RoundingMode::Floor).value_or(value);
}

}  // namespace vantrell::core::format
