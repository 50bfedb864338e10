#pragma once
// Small builders shared by the order-book tests.
#include <string>
#include <utility>
#include <vector>

#include "core/order_book/sequence.h"

namespace vantrell::core::order_book::testing {

inline Decimal D(std::string_view text) {
  return Decimal::parse_or_panic(text);
}

inline market::Symbol symbol_with_tick(std::string_view tick, std::string name = "BTCUSDT") {
  market::Symbol s;
  s.symbol = std::move(name);
  s.pair = {"BTC", "USDT"};
  s.price_precision = D(tick);
  s.size_precision = D("0.001");
  return s;
}

inline OrderBookState make_book(std::string_view tick = "0.01", OrderBookSettings settings = {}) {
  return *order_book_new(symbol_with_tick(tick), std::move(settings));
}

inline std::vector<PriceQty> levels(std::initializer_list<std::pair<const char*, const char*>> l) {
  std::vector<PriceQty> out;
  for (const auto& [p, q] : l) out.push_back({D(p), D(q)});
  return out;
}

inline DepthMessage update(UpdateSequence seq, std::vector<PriceQty> bids,
                           std::vector<PriceQty> asks = {}) {
  return DepthMessage{seq, std::move(bids), std::move(asks), false};
}

inline DepthMessage snapshot(UpdateSequence seq, std::vector<PriceQty> bids,
                             std::vector<PriceQty> asks) {
  return DepthMessage{seq, std::move(bids), std::move(asks), true};
}

// The grouped sides recomputed from the raw levels, to compare with the maintained ones.
inline std::pair<GroupedSide, GroupedSide> regroup(const OrderBookState& s) {
  GroupedSide bids, asks;
  const Decimal unit = order_book_group_unit(s);
  for (auto it = s.bids.begin(); it != s.bids.end(); ++it) {
    grouped_level_set(bids, it.key(), *floor_group(it.key(), unit), Decimal(), it.value().qty);
  }
  for (auto it = s.asks.begin(); it != s.asks.end(); ++it) {
    grouped_level_set(asks, it.key(), *ceil_group(it.key(), unit), Decimal(), it.value().qty);
  }
  return {std::move(bids), std::move(asks)};
}

}  // namespace vantrell::core::order_book::testing
