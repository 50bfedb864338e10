#include "core/exchanges/common/percent.h"

namespace vantrell::core::exchanges::common {

std::optional<std::uint32_t> percent_of(const Decimal& whole, const Decimal& part) {
  if (!whole.is_positive()) return std::nullopt;
  auto ratio = part.checked_div(whole);
  std::optional<Decimal> value = ratio ? ratio->checked_mul(Decimal(100)) : std::nullopt;
  if (!value) {
    // Only a quotient too large for a decimal fails, and its sign says where it clamps.
    return part.is_negative() ? 0u : 100u;
  }
  if (value->is_negative()) return 0u;
  if (*value > Decimal(100)) return 100u;
  return static_cast<std::uint32_t>(value->trunc().to_i64().value_or(0));
}

bool at_or_below_percent(const Decimal& whole, const Decimal& part, const Decimal& p) {
  if (!whole.is_positive()) return false;
  auto product = whole.checked_mul(p);
  // Too large for a decimal: the limit lies beyond every part on the side of p's sign.
  if (!product) return p.is_positive();
  auto limit = product->checked_div(Decimal(100));
  if (!limit) return false;
  return part <= *limit;
}

Decimal okx_min_order_amount(const Decimal& min_size, const Decimal& factor,
                             const Decimal& contract_size) {
  const Decimal unit = !contract_size.is_zero() ? contract_size
                       : !factor.is_zero()      ? factor
                                                : Decimal(1);
  if (min_size.is_zero()) return unit;
  auto product = min_size.checked_mul(unit);
  return product ? product->normalize() : min_size;
}

std::string_view to_string(RecurringStopReason reason) {
  switch (reason) {
    case RecurringStopReason::QueueLimitOnEveryConnection:
      return "queue limit reached on every connection";
    case RecurringStopReason::NoPrice:
      return "no price to size orders with";
    case RecurringStopReason::VolumeRoundsToZero:
      return "volume rounds to zero every round";
    case RecurringStopReason::BelowExchangeMinimum:
      return "order value stays below the exchange minimum";
    case RecurringStopReason::LegDidNotStart:
      return "leg did not start";
  }
  return {};
}

std::string recurring_stop_notice(std::string_view leading, RecurringStopReason reason) {
  std::string out(leading);
  out.append(to_string(reason));
  out.append(" — nothing left to trade, stopped");
  return out;
}

}  // namespace vantrell::core::exchanges::common
