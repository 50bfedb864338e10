#include "core/storage/settings/order_book/normalize.h"

#include <algorithm>

#include "core/storage/settings/overrides/overrides.h"

namespace vantrell::core::storage::settings::order_book {

namespace {

template <class T>
void clamp_to(T& v, T lo, T hi) {
  v = std::clamp(v, lo, hi);
}

void clamp_fonts(Fonts& f) {
  clamp_to(f.order_book.size, 10u, 20u);
  clamp_to(f.trade_print.size, 6u, 64u);
  clamp_to(f.trade_print_value.size, 6u, 64u);
  clamp_to(f.trade_print_max.size, 6u, 64u);
  f.order_book.bold = false;
  f.volume_presets.bold = false;
  f.trade_print.bold = false;
  f.trade_print_max.bold = false;
}

void clamp_display(Display& d) {
  clamp_to(d.volume_column_width, 40u, 400u);
  d.price_right_space_width = std::min(d.price_right_space_width, 200u);
  d.volume_decimals = std::min(d.volume_decimals, 8u);
}

}  // namespace

void clamp_cluster(Cluster& c) {
  if (c.tick_step == 0) c.tick_step = 1;
  clamp_to<std::uint64_t>(c.history_bars, 1, 1000);
  c.stacked_min_length = std::max<std::uint64_t>(c.stacked_min_length, 2);
  if (c.imbalance_threshold <= Decimal(0)) c.imbalance_threshold = Decimal(3);
  clamp_to(c.bar_width, 30u, 70u);
  clamp_to(c.pane_width, 30u, 1200u);
  clamp_to(c.font_size, 7u, 18u);
}

void clamp_order_book(OrderBook& r, bool common) {
  clamp_to<std::uint64_t>(r.max_depth, 10, 1000);
  clamp_to(r.scroll_step, 1u, 20u);
  if (common) {
    if (r.sml_threshold_pct <= Decimal(0) || r.sml_threshold_pct >= Decimal(100)) {
      r.sml_threshold_pct = Decimal(20);
    }
    clamp_to<std::uint64_t>(r.volume_presets.presets, 1, 10);
  }
  r.trades.visible = std::min(r.trades.visible, 1000u);
  r.trades.print_decimals = std::min(r.trades.print_decimals, 8u);
  clamp_fonts(r.fonts);
  clamp_display(r.display);
  clamp_cluster(r.cluster);
}

void sync_order_book_overrides(OrderBook& settings) {
  for (auto& [name, record] : settings.exchange_overrides) {
    if (!record) continue;
    OrderBook& o = *record;
    o.fonts = settings.fonts;
    o.trades.print_decimals = settings.trades.print_decimals;
    o.display.volume_column_width = settings.display.volume_column_width;
    o.display.show_connection_label = settings.display.show_connection_label;
    if (o.display.cancel_button_on_left == settings.display.cancel_button_on_left) {
      o.display.price_right_space_width = settings.display.price_right_space_width;
    }
    o.show_arbitrage = settings.show_arbitrage;
    o.show_sml = settings.show_sml;
    o.sml_threshold_pct = settings.sml_threshold_pct;
    o.sml_auto_sl = settings.sml_auto_sl;
    o.sml_order_type = settings.sml_order_type;
    o.cluster.bar_width = settings.cluster.bar_width;
    o.cluster.pane_width = settings.cluster.pane_width;
    o.cluster.font_size = settings.cluster.font_size;
  }
}

void normalize_order_book_settings(OrderBook& settings) {
  clamp_order_book(settings, true);
  sync_order_book_overrides(settings);
  for (auto& [name, record] : settings.exchange_overrides) {
    if (record) clamp_order_book(*record, false);
  }
}

void reset_order_book_settings(OrderBook& s) {
  const OrderBook fresh;
  s.max_depth = fresh.max_depth;
  s.scroll_step = fresh.scroll_step;
  s.auto_center_threshold = fresh.auto_center_threshold;
  s.dynamic_price_rescale = fresh.dynamic_price_rescale;
  s.values_in = fresh.values_in;

  s.trades.grouping_interval = fresh.trades.grouping_interval;
  s.trades.min_size_filter = fresh.trades.min_size_filter;
  s.trades.min_size_keep_gap = fresh.trades.min_size_keep_gap;
  s.trades.min_value_label = fresh.trades.min_value_label;
  s.trades.visible = fresh.trades.visible;
  s.trades.print_decimals = fresh.trades.print_decimals;
  s.trades.values_in = fresh.trades.values_in;
  s.trading.order_values_in = fresh.trading.order_values_in;
  s.trading.position_values_in = fresh.trading.position_values_in;

  Display display = fresh.display;
  display.volume_column_width = s.display.volume_column_width;
  display.conditional_orders_enabled = s.display.conditional_orders_enabled;
  display.show_connection_label = s.display.show_connection_label;
  display.price_right_space_width =
      s.display.cancel_button_on_left ? s.display.price_right_space_width : 0;
  s.display = display;

  Cluster cluster = fresh.cluster;
  cluster.tick_step = s.cluster.tick_step;
  cluster.bar_width = s.cluster.bar_width;
  cluster.pane_width = s.cluster.pane_width;
  cluster.font_size = s.cluster.font_size;
  s.cluster = cluster;

  s.exchange_overrides.clear();
  normalize_order_book_settings(s);
}

void reset_order_book_exchange(OrderBook& settings, ExchangeName exchange) {
  settings.exchange_overrides.erase(exchange);
}

const Cluster& cluster_for(const OrderBook& settings, ExchangeName exchange) {
  return settings.for_exchange(exchange).cluster;
}

std::optional<ClusterField> cluster_field_from_kind(std::uint8_t kind) {
  if (kind > static_cast<std::uint8_t>(ClusterField::DefaultRenderMode)) return std::nullopt;
  return static_cast<ClusterField>(kind);
}

void copy_cluster_field_to_overrides(OrderBook& settings, ClusterField field) {
  const Cluster& from = settings.cluster;
  for (auto& [name, record] : settings.exchange_overrides) {
    if (!record) continue;
    Cluster& to = record->cluster;
    switch (field) {
      case ClusterField::TimeFrame:
        to.time_frame = from.time_frame;
        break;
      case ClusterField::ValuesIn:
        to.values_in = from.values_in;
        break;
      case ClusterField::ImbalanceThreshold:
        to.imbalance_threshold = from.imbalance_threshold;
        break;
      case ClusterField::ImbalanceMinVolume:
        to.imbalance_min_volume = from.imbalance_min_volume;
        break;
      case ClusterField::StackedMinLength:
        to.stacked_min_length = from.stacked_min_length;
        break;
      case ClusterField::HistoryBars:
        to.history_bars = from.history_bars;
        break;
      case ClusterField::HideVolumeBelow:
        to.hide_volume_below = from.hide_volume_below;
        break;
      case ClusterField::DefaultEnabled:
        to.default_enabled = from.default_enabled;
        break;
      case ClusterField::DefaultRenderMode:
        to.default_render_mode = from.default_render_mode;
        break;
    }
  }
}

bool apply_cluster_settings(OrderBook& settings, const ClusterSectionEdit& edit) {
  if (!edit.per_exchange) {
    clamp_cluster(settings.cluster);
    return false;
  }
  OrderBook& entry = overrides::order_book_exchange_override_mut(settings, edit.exchange);
  clamp_cluster(entry.cluster);
  if (!edit.exchange && edit.changed) copy_cluster_field_to_overrides(settings, *edit.changed);
  return true;
}

}  // namespace vantrell::core::storage::settings::order_book
