#pragma once
// The order-book pane's volume preset buttons: their labels, the active one, and the value a
// one-click order takes from it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/decimal/decimal.h"
#include "core/market/exchange.h"
#include "core/storage/settings/order_book/order_book.h"

namespace vantrell::gui::panes::order_book {

using core::storage::settings::order_book::ValueOrRange;

// One button's text: a single value, or a range's two values in their order; each in the
// value's own scale without digit grouping.
struct PresetLabel {
  std::string first;
  std::optional<std::string> second;  // set for a range
  static PresetLabel single(std::string text) { return {std::move(text), std::nullopt}; }
  bool is_range() const { return second.has_value(); }
  friend bool operator==(const PresetLabel&, const PresetLabel&) = default;
};

struct PresetLabels {
  std::vector<PresetLabel> labels;
  std::uint64_t active = 0;
  friend bool operator==(const PresetLabels&, const PresetLabels&) = default;
  // The active button's value; none for a range, a text that is not a number or an active
  // index beyond the list (an order then is not placed).
  std::optional<Decimal> active_value() const;
};

PresetLabel format_preset_label(const ValueOrRange& preset);
std::vector<PresetLabel> repeat_preset_label(const PresetLabel& label, std::size_t n);
// The quote presets of a new pane: `presets` buttons labelled from the exchange's list (or the
// default list), "1" where the list runs out.
PresetLabels build_preset_labels(const core::storage::settings::order_book::OrderBook& settings,
                                 core::market::ExchangeName exchange);

}  // namespace vantrell::gui::panes::order_book
