#pragma once
// The compact small-price form: a price text whose fraction starts with a run of zeros shows
// the run as its length in parentheses ("0.00001234" -> "(4)1234"). The ladder, the chart's
// price labels, the tables and the settings previews call it with their `compact_small_prices`.
#include <string>
#include <string_view>

namespace vantrell::core::storage::settings::order_book {

// The text in compact form when `enabled` and the text is "0.<fraction>" or "-0.<fraction>"
// with at least two leading zeros in the fraction; at most F - 3 zeros are folded (F the
// fraction's length) and never fewer than two, so that with five or more fraction digits at
// least three remain after the parentheses. Any other text comes back unchanged.
std::string format_compact_small_price(bool enabled, std::string_view price);

}  // namespace vantrell::core::storage::settings::order_book
