#pragma once
// The checks of the recurring-orders form: its inputs are typed as text, and the pane enables
// its start control only when the whole form passes. Invalid input is never an error: the
// parsers answer invalid and the form check false.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "base/decimal/decimal.h"
#include "core/market/exchange.h"

namespace vantrell::core::alerts {

// A single text or a (from, to) pair of texts.
using TextOrRange = std::variant<std::string, std::pair<std::string, std::string>>;

struct Invalid {
  friend bool operator==(const Invalid&, const Invalid&) = default;
};

struct CountSingle {
  std::uint64_t value = 0;
  friend bool operator==(const CountSingle&, const CountSingle&) = default;
};
struct CountRange {
  std::uint64_t from = 0;
  std::uint64_t to = 0;
  friend bool operator==(const CountRange&, const CountRange&) = default;
};
using CountOrRange = std::variant<Invalid, CountSingle, CountRange>;

struct DecimalSingle {
  Decimal value;
  friend bool operator==(const DecimalSingle&, const DecimalSingle&) = default;
};
struct DecimalRange {
  Decimal from;
  Decimal to;
  friend bool operator==(const DecimalRange&, const DecimalRange&) = default;
};
using DecimalOrRange = std::variant<Invalid, DecimalSingle, DecimalRange>;

// A count: not empty, not a lone sign, one optional leading "+", then only the digits 0-9,
// and within 64 bits.
std::optional<std::uint64_t> parse_count(std::string_view text);
// Single: a count of at least 1. Range: counts with 1 <= from <= to.
CountOrRange parse_count_or_range(const TextOrRange& input);
// Single: a decimal above 0. Range: decimals with 0 < from <= to.
DecimalOrRange parse_decimal_or_range(const TextOrRange& input);
// A decimal above 0 and at most 100.
std::optional<Decimal> parse_percent(std::string_view text);

template <class V>
bool is_valid(const V& v) {
  return !std::holds_alternative<Invalid>(v);
}

struct SwitchedText {
  bool on = false;
  std::string text;
};

// The form's inputs. Which stored pane fields the generic inputs stand for is the pane's
// choice; the checks fix only their kinds and bounds.
struct RecurringForm {
  TextOrRange interval;  // seconds
  TextOrRange volume;
  bool smart = false;
  std::optional<market::ExchangeName> smart_main;
  std::set<market::ExchangeName> smart_secondaries;
  std::map<market::ExchangeName, std::string> smart_ratios;  // percentages
  bool smart_ping = false;
  std::string smart_ping_offset;  // whole milliseconds, -600000..600000
  bool smart_finish = false;
  std::string smart_finish_limit;              // a decimal above 0
  std::string spread;                          // empty, or a decimal not below 0
  SwitchedText first_limit;                    // a decimal above 0, checked before the smart branch
  std::array<SwitchedText, 3> further_limits;  // decimals above 0
  bool secondary_volume = false;               // needs a spread and a valid volume in smart mode
};

bool recurring_form_is_valid(const RecurringForm& form);

}  // namespace vantrell::core::alerts
