#pragma once
// Per-exchange overrides of a settings record. The order-book (`OrderBook`) and chart
// (`Chart`) pane settings exist once as common settings and optionally once more per
// exchange, in their `exchange_overrides` map (exchange -> an owned record of the same type
// whose own map is always empty). The settings dialog edits the record these functions
// return; the first edit for an exchange creates its override as a copy of the common
// settings, and from then on the two are independent records.
#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/market/exchange.h"

namespace vantrell::core::storage::settings::overrides {

using market::ExchangeName;

namespace detail {
template <class P, class T>
concept OwningPointerTo = requires(P p) {
  { *p } -> std::same_as<T&>;
  { std::make_unique<T>() } -> std::convertible_to<P>;
};
}  // namespace detail

// A settings record with an `exchange_overrides` map from ExchangeName to an owned record of
// its own type (std::unique_ptr<T>), and a copy that copies the map's entries deeply.
template <class T>
concept OverridableSettings = std::is_copy_constructible_v<T> && requires(T t, ExchangeName e) {
  t.exchange_overrides.find(e);
  t.exchange_overrides.clear();
  requires detail::OwningPointerTo<typename decltype(t.exchange_overrides)::mapped_type, T>;
};

// The record to edit for `exchange`: the common settings when none is given, else the
// exchange's override, created on first use as a copy of the common settings with an empty
// override map of its own (overrides never nest; the other exchanges' entries are untouched).
template <OverridableSettings T>
T& exchange_override_mut(T& common, std::optional<ExchangeName> exchange) {
  if (!exchange) return common;
  if (auto it = common.exchange_overrides.find(*exchange); it != common.exchange_overrides.end()) {
    return *it->second;
  }
  // Copy without the nested map: set it aside while copying, so nothing nested is copied.
  auto others = std::move(common.exchange_overrides);
  common.exchange_overrides.clear();
  auto copy = std::make_unique<T>(common);
  common.exchange_overrides = std::move(others);
  auto [it, inserted] = common.exchange_overrides.emplace(*exchange, std::move(copy));
  return *it->second;
}

// The order-book settings (`OrderBook`) to edit for an exchange, or the common ones.
template <OverridableSettings OrderBook>
OrderBook& order_book_exchange_override_mut(OrderBook& common,
                                            std::optional<ExchangeName> exchange) {
  return exchange_override_mut(common, exchange);
}

// The chart settings (`Chart`) to edit for an exchange, or the common ones.
template <OverridableSettings Chart>
Chart& chart_exchange_override_mut(Chart& common, std::optional<ExchangeName> exchange) {
  return exchange_override_mut(common, exchange);
}

}  // namespace vantrell::core::storage::settings::overrides
