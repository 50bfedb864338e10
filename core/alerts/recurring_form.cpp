#include "core/alerts/recurring_form.h"

#include <limits>

namespace vantrell::core::alerts {

namespace {

std::optional<Decimal> parse_decimal(std::string_view text) {
  auto d = Decimal::from_str(text);
  if (!d) return std::nullopt;
  return *d;
}

bool positive_decimal(std::string_view text) {
  auto d = parse_decimal(text);
  return d && *d > Decimal(0);
}

bool non_negative_decimal(std::string_view text) {
  auto d = parse_decimal(text);
  return d && *d >= Decimal(0);
}

// A whole number with an optional sign whose magnitude is at most 600000.
bool valid_ping_offset(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  if (text.empty() || text.size() > 7) return false;
  std::uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return v <= 600000;
}

}  // namespace

std::optional<std::uint64_t> parse_count(std::string_view text) {
  if (text.empty() || text == "+" || text == "-") return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (v > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    v = v * 10 + digit;
  }
  return v;
}

CountOrRange parse_count_or_range(const TextOrRange& input) {
  if (const auto* single = std::get_if<std::string>(&input)) {
    auto v = parse_count(*single);
    if (v && *v >= 1) return CountSingle{*v};
    return Invalid{};
  }
  const auto& [from_text, to_text] = std::get<std::pair<std::string, std::string>>(input);
  auto from = parse_count(from_text);
  auto to = parse_count(to_text);
  if (from && to && *from >= 1 && *to >= *from) return CountRange{*from, *to};
  return Invalid{};
}

DecimalOrRange parse_decimal_or_range(const TextOrRange& input) {
  if (const auto* single = std::get_if<std::string>(&input)) {
    auto v = parse_decimal(*single);
    if (v && *v > Decimal(0)) return DecimalSingle{*v};
    return Invalid{};
  }
  const auto& [from_text, to_text] = std::get<std::pair<std::string, std::string>>(input);
  auto from = parse_decimal(from_text);
  auto to = parse_decimal(to_text);
  if (from && to && *from <= *to && *from > Decimal(0)) return DecimalRange{*from, *to};
  return Invalid{};
}

std::optional<Decimal> parse_percent(std::string_view text) {
  auto v = parse_decimal(text);
  if (v && *v > Decimal(0) && *v <= Decimal(100)) return v;
  return std::nullopt;
}

bool recurring_form_is_valid(const RecurringForm& f) {
  if (!is_valid(parse_count_or_range(f.interval))) return false;
  if (f.first_limit.on && !positive_decimal(f.first_limit.text)) return false;
  if (!f.smart) return is_valid(parse_decimal_or_range(f.volume));

  if (!f.smart_main || f.smart_ratios.empty()) return false;
  if (auto it = f.smart_ratios.find(*f.smart_main);
      it == f.smart_ratios.end() || !parse_percent(it->second)) {
    return false;
  }
  if (!f.spread.empty() && !non_negative_decimal(f.spread)) return false;
  for (const auto& exchange : f.smart_secondaries) {
    auto it = f.smart_ratios.find(exchange);
    if (it == f.smart_ratios.end() || !parse_percent(it->second)) return false;
  }
  if (f.secondary_volume) {
    if (!non_negative_decimal(f.spread)) return false;
    if (!is_valid(parse_decimal_or_range(f.volume))) return false;
  }
  for (const auto& limit : f.further_limits) {
    if (limit.on && !positive_decimal(limit.text)) return false;
  }
  if (f.smart_ping && !valid_ping_offset(f.smart_ping_offset)) return false;
  if (f.smart_finish && !positive_decimal(f.smart_finish_limit)) return false;
  return true;
}

}  // namespace vantrell::core::alerts
