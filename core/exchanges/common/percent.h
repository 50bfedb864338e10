#pragma once
// Small exact-decimal helpers and display texts that features outside the adapters use: the
// percentage functions of price-level tracking, the minimum order amount OKX shows, and why a
// recurring order run stopped. (The crossing direction of a level, "Above"/"Below", is
// core/alerts' CrossDirection.)
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/decimal/decimal.h"

namespace vantrell::core::exchanges::common {

// part ÷ whole × 100 clamped to 0..100 with the fraction cut off; none when whole ≤ 0.
std::optional<std::uint32_t> percent_of(const Decimal& whole, const Decimal& part);

// part ≤ whole × p ÷ 100 (multiplied first); false when whole ≤ 0.
bool at_or_below_percent(const Decimal& whole, const Decimal& part, const Decimal& p);

// OKX's minimum order amount: min_size × (contract size, else factor, else 1), normalised;
// with a zero min_size the contract size, else the factor, else 1, as stored.
Decimal okx_min_order_amount(const Decimal& min_size, const Decimal& factor,
                             const Decimal& contract_size);

// Why a recurring (automatic) order run stopped.
enum class RecurringStopReason : std::uint8_t {
  QueueLimitOnEveryConnection,
  NoPrice,
  VolumeRoundsToZero,
  BelowExchangeMinimum,
  LegDidNotStart,
};
std::string_view to_string(RecurringStopReason reason);

// The title of the notice that reports a stop, and its text: the caller's leading text, the
// reason and " — nothing left to trade, stopped".
inline constexpr std::string_view kAutoOrdersTitle = "Auto Orders";
std::string recurring_stop_notice(std::string_view leading, RecurringStopReason reason);

}  // namespace vantrell::core::exchanges::common
