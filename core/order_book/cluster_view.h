#pragma once
// The footprint view: a self-contained copy of the cluster bars with each row flagged for
// diagonal imbalance, runs of imbalanced rows as stacked zones, and the running cumulative
// delta. Built only when something changed.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/order_book/state.h"

namespace vantrell::core::order_book {

struct ClusterRowView {
  Decimal price;
  Decimal bid_vol;
  Decimal ask_vol;
  std::uint32_t trades = 0;
  bool sell_imbalance = false;
  bool buy_imbalance = false;

  friend bool operator==(const ClusterRowView&, const ClusterRowView&) = default;
};

struct StackedZone {
  Decimal from_price;  // the run's first (highest) row
  Decimal to_price;    // the run's last (lowest) row
  std::uint64_t rows = 0;
  std::uint8_t kind = 0;  // 0 sell imbalances, 1 buy imbalances

  friend bool operator==(const StackedZone&, const StackedZone&) = default;
};

struct ClusterBarView {
  std::vector<ClusterRowView> rows;  // highest price first
  std::vector<StackedZone> stacked_zones;
  Decimal cum_delta;
  std::optional<Decimal> poc;
  Decimal bid_vol;
  Decimal ask_vol;
  Decimal volume;
  Decimal delta;
  Decimal max_bid_vol;
  Decimal max_ask_vol;
  Decimal max_row_volume;
  DateTime time;
};

struct ClusterView {
  market::Symbol symbol;
  std::vector<ClusterBarView> bars;  // oldest first
  market::TimeFrame time_frame;
  std::uint64_t row_ticks = 1;
  Decimal max_cum_delta;
  Decimal min_cum_delta;
};

// None when the book has no cluster state or nothing changed since the last view.
std::optional<ClusterView> cluster_take_view(OrderBookState& state);

}  // namespace vantrell::core::order_book
