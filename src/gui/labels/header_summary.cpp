#include "src/gui/labels/header_summary.h"

namespace vantrell::gui::labels {

namespace {

std::string_view trim(std::string_view t) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const auto b = t.find_first_not_of(kBlanks);
  if (b == std::string_view::npos) return {};
  return t.substr(b, t.find_last_not_of(kBlanks) - b + 1);
}

std::size_t count_reaching(std::span<const QtyPrice> records, const Decimal& threshold) {
  std::size_t n = 0;
  for (const QtyPrice& r : records) {
    if (threshold.is_zero() || (r.qty * r.price).abs() >= threshold) ++n;
  }
  return n;
}

}  // namespace

Decimal summary_threshold(std::string_view hide_below) {
  auto value = Decimal::parse(trim(hide_below));
  return value ? *value : Decimal();
}

HeaderSummary header_summary(const Decimal& total, std::string_view hide_below,
                             std::span<const QtyPrice> positions, std::span<const QtyPrice> orders) {
  HeaderSummary out;
  const Decimal rounded = total.round_dp(2, RoundingMode::HalfAwayFromZero).rescale(2);
  out.amount = core::format::format_decimal_text(rounded.to_string());
  if (rounded.is_positive()) {
    out.amount.insert(0, "+");
    out.tone = core::format::ValueTone::Positive;
  } else if (rounded.is_negative()) {
    out.tone = core::format::ValueTone::Negative;
  }
  out.amount += '$';
  const Decimal threshold = summary_threshold(hide_below);
  out.positions = count_reaching(positions, threshold);
  out.orders = count_reaching(orders, threshold);
  return out;
}

}  // namespace vantrell::gui::labels
