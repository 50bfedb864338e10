#include "core/order_book/cluster_view.h"

#include <algorithm>

namespace vantrell::core::order_book {

namespace {

void collect_zones(const std::vector<ClusterRowView>& rows, bool ClusterRowView::*flag,
                   std::uint8_t kind, std::uint64_t min_length, std::vector<StackedZone>& out) {
  std::size_t i = 0;
  while (i < rows.size()) {
    if (!(rows[i].*flag)) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < rows.size() && rows[j].*flag) ++j;
    const std::uint64_t n = j - i;
    if (n >= min_length) out.push_back({rows[i].price, rows[j - 1].price, n, kind});
    i = j;
  }
}

}  // namespace

std::optional<ClusterView> cluster_take_view(OrderBookState& state) {
  if (!state.cluster || !state.cluster->view_dirty) return std::nullopt;
  ClusterState& c = *state.cluster;
  const Decimal step = Decimal(c.row_ticks).checked_mul(c.tick_size).value_or(Decimal());
  const bool min_off = c.imbalance_min_volume.is_zero();

  ClusterView view;
  view.bars.reserve(c.bars.size());
  Decimal cum;
  for (const ClusterBar& bar : c.bars) {
    ClusterBarView bv;
    bv.rows.reserve(bar.rows.size());
    for (const auto& [price, row] : bar.rows) {
      bv.rows.push_back({price, row.bid_vol, row.ask_vol, row.trades, false, false});
    }
    for (auto& r : bv.rows) {
      if (auto below = r.price.checked_sub(step)) {
        auto it = bar.rows.find(*below);
        if (it != bar.rows.end() && (min_off || r.ask_vol >= c.imbalance_min_volume) &&
            it->second.bid_vol.is_positive()) {
          if (auto need = it->second.bid_vol.checked_mul(c.imbalance_threshold)) {
            r.buy_imbalance = r.ask_vol >= *need;
          }
        }
      }
      if (auto above = r.price.checked_add(step)) {
        auto it = bar.rows.find(*above);
        if (it != bar.rows.end() && (min_off || r.bid_vol >= c.imbalance_min_volume) &&
            it->second.ask_vol.is_positive()) {
          if (auto need = it->second.ask_vol.checked_mul(c.imbalance_threshold)) {
            r.sell_imbalance = r.bid_vol >= *need;
          }
        }
      }
    }
    std::reverse(bv.rows.begin(), bv.rows.end());  // highest first
    if (c.stacked_min_length > 0) {
      collect_zones(bv.rows, &ClusterRowView::sell_imbalance, 0, c.stacked_min_length,
                    bv.stacked_zones);
      collect_zones(bv.rows, &ClusterRowView::buy_imbalance, 1, c.stacked_min_length,
                    bv.stacked_zones);
    }
    cum = cum.checked_add(bar.delta).value_or(cum);
    view.max_cum_delta = std::max(view.max_cum_delta, cum);
    view.min_cum_delta = std::min(view.min_cum_delta, cum);
    bv.cum_delta = cum;
    bv.poc = bar.poc;
    bv.bid_vol = bar.bid_vol;
    bv.ask_vol = bar.ask_vol;
    bv.volume = bar.volume;
    bv.delta = bar.delta;
    bv.max_bid_vol = bar.max_bid_vol;
    bv.max_ask_vol = bar.max_ask_vol;
    bv.max_row_volume = bar.max_row_volume;
    bv.time = bar.time;
    view.bars.push_back(std::move(bv));
  }
  view.symbol = c.symbol;
  view.time_frame = c.time_frame;
  view.row_ticks = c.row_ticks;
  c.view_dirty = false;
  return view;
}

}  // namespace vantrell::core::order_book
