#pragma once
// The header's financial-results summary: the total as "+12.35$" / "-12.35$" / "0.00$" with
// its tone, and the counts of open positions ("P") and open orders ("L") whose value, taken
// without sign, reaches the positions table's `hide_below` threshold.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "base/decimal/decimal.h"
#include "core/format/number_format.h"

namespace vantrell::gui::labels {

// One position or order as the counters see it.
struct QtyPrice {
  Decimal qty;
  Decimal price;
};

struct HeaderSummary {
  std::string amount;
  core::format::ValueTone tone = core::format::ValueTone::Zero;
  std::size_t positions = 0;
  std::size_t orders = 0;
};

// The threshold a `hide_below` text sets: trimmed, read as a plain or scientific decimal; 0
// for a text that is not a number (the empty text included).
Decimal summary_threshold(std::string_view hide_below);

HeaderSummary header_summary(const Decimal& total, std::string_view hide_below,
                             std::span<const QtyPrice> positions, std::span<const QtyPrice> orders);

}  // namespace vantrell::gui::labels
