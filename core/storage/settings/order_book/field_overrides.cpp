#include "core/storage/settings/order_book/field_overrides.h"

#include <algorithm>
#include <array>

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include "base/log/log.h"

namespace vantrell::core::storage::settings::order_book {

namespace {

struct FieldName {
  OrderBookOverrideField field;
  std::string_view name;
};

constexpr auto kFieldNames = [] {
  std::array<FieldName, kOrderBookOverrideFieldCount> names{};
  std::size_t i = 0;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<OrderBookOverrideField>>(
      [&](auto D) {
        names[i++] = FieldName{D.value, D.name};
      });
  return names;
}();

constexpr auto kAllFields = [] {
  std::array<OrderBookOverrideField, kOrderBookOverrideFieldCount> all{};
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = kFieldNames[i].field;
  return all;
}();

// One copy for both sources: the order-book settings and a pane's values share the names
// and places of every overridable field (the pane's `cluster` holds the six overridable ones).
template <class Source>
void copy_field(OrderBookOverrideField field, const Source& from, OrderBook& to) {
  using F = OrderBookOverrideField;
  switch (field) {
    case F::MaxDepth:
      to.max_depth = from.max_depth;
      break;
    case F::ScrollStep:
      to.scroll_step = from.scroll_step;
      break;
    case F::AutoCenterThreshold:
      to.auto_center_threshold = from.auto_center_threshold;
      break;
    case F::ValuesIn:
      to.values_in = from.values_in;
      break;
    case F::DynamicPriceRescale:
      to.dynamic_price_rescale = from.dynamic_price_rescale;
      break;
    case F::TradingOrderValuesIn:
      to.trading.order_values_in = from.trading.order_values_in;
      break;
    case F::TradingPositionValuesIn:
      to.trading.position_values_in = from.trading.position_values_in;
      break;
    case F::DisplayCompactSmallPrices:
      to.display.number_format.compact_small_prices =
          from.display.number_format.compact_small_prices;
      break;
    case F::DisplayCancelButtonOnLeft:
      to.display.cancel_button_on_left = from.display.cancel_button_on_left;
      to.display.price_right_space_width = from.display.price_right_space_width;
      break;
    case F::DisplayVolumeDecimals:
      to.display.volume_decimals = from.display.volume_decimals;
      break;
    case F::DisplayIntermediateLevelsMultiplier:
      to.display.intermediate_levels_multiplier = from.display.intermediate_levels_multiplier;
      break;
    case F::DisplayMainLevelsMultiplier:
      to.display.main_levels_multiplier = from.display.main_levels_multiplier;
      break;
    case F::DisplayBoldMainLevels:
      to.display.bold_main_levels = from.display.bold_main_levels;
      break;
    case F::DisplayShowFunding:
      to.display.show_funding = from.display.show_funding;
      break;
    case F::DisplayCompactVolumes:
      to.display.compact_volumes = from.display.compact_volumes;
      break;
    case F::DisplayCumulativeVolume:
      to.display.cumulative_volume = from.display.cumulative_volume;
      break;
    case F::DisplayConditionalShowVolume:
      to.display.conditional_show_volume = from.display.conditional_show_volume;
      break;
    case F::DisplayConditionalShowPercent:
      to.display.conditional_show_percent = from.display.conditional_show_percent;
      break;
    case F::DisplayUserOrderTextAlign:
      to.display.user_order_text_align = from.display.user_order_text_align;
      break;
    case F::DisplayAutoVolumeFill:
      to.display.auto_volume_fill = from.display.auto_volume_fill;
      break;
    case F::DisplayManualVolumeFill:
      to.display.manual_volume_fill = from.display.manual_volume_fill;
      break;
    case F::DisplayLargeVolume1:
      to.display.large_volume_1 = from.display.large_volume_1;
      break;
    case F::DisplayLargeVolume1Alert:
      to.display.large_volume_1_alert = from.display.large_volume_1_alert;
      break;
    case F::DisplayLargeVolume2:
      to.display.large_volume_2 = from.display.large_volume_2;
      break;
    case F::DisplayLargeVolume2Alert:
      to.display.large_volume_2_alert = from.display.large_volume_2_alert;
      break;
    case F::DisplayLargeVolumeAlertDistance:
      to.display.large_volume_alert_max_distance = from.display.large_volume_alert_max_distance;
      break;
    case F::DisplayLargePrintAlert:
      to.display.large_print_alert = from.display.large_print_alert;
      break;
    case F::DisplayLargePrintMinSize:
      to.display.large_print_min_size = from.display.large_print_min_size;
      break;
    case F::TradesValuesIn:
      to.trades.values_in = from.trades.values_in;
      break;
    case F::TradesVisible:
      to.trades.visible = from.trades.visible;
      break;
    case F::TradesMinSizeFilter:
      to.trades.min_size_filter = from.trades.min_size_filter;
      break;
    case F::TradesPrintDecimals:
      to.trades.print_decimals = from.trades.print_decimals;
      break;
    case F::TradesMinSizeKeepGap:
      to.trades.min_size_keep_gap = from.trades.min_size_keep_gap;
      break;
    case F::TradesMinValueLabel:
      to.trades.min_value_label = from.trades.min_value_label;
      break;
    case F::TradesGroupingInterval:
      to.trades.grouping_interval = from.trades.grouping_interval;
      break;
    case F::ClusterTimeFrame:
      to.cluster.time_frame = from.cluster.time_frame;
      break;
    case F::ClusterValuesIn:
      to.cluster.values_in = from.cluster.values_in;
      break;
    case F::ClusterHideVolumeBelow:
      to.cluster.hide_volume_below = from.cluster.hide_volume_below;
      break;
    case F::ClusterImbalanceThreshold:
      to.cluster.imbalance_threshold = from.cluster.imbalance_threshold;
      break;
    case F::ClusterImbalanceMinVolume:
      to.cluster.imbalance_min_volume = from.cluster.imbalance_min_volume;
      break;
    case F::ClusterStackedMinLength:
      to.cluster.stacked_min_length = from.cluster.stacked_min_length;
      break;
  }
}

// The base of a pane: the entry for its exchange, without that entry's own (unused) map.
OrderBook base_for(const OrderBook& settings, ExchangeName exchange) {
  return settings.for_exchange(exchange);
}

}  // namespace

std::span<const OrderBookOverrideField> all_order_book_override_fields() {
  return kAllFields;
}

std::string_view to_string(OrderBookOverrideField field) {
  for (const auto& n : kFieldNames)
    if (n.field == field) return n.name;
  return {};
}

std::optional<OrderBookOverrideField> order_book_override_field_from_str(std::string_view text) {
  for (const auto& n : kFieldNames)
    if (n.name == text) return n.field;
  return std::nullopt;
}

void copy_override_field(OrderBookOverrideField field, const OrderBookFieldOverrides& from,
                         OrderBook& to) {
  copy_field(field, from, to);
}

void copy_setting_field(OrderBookOverrideField field, const OrderBook& from, OrderBook& to) {
  copy_field(field, from, to);
}

OrderBookFieldOverrides field_overrides_of(const OrderBook& s) {
  OrderBookFieldOverrides o;
  o.max_depth = s.max_depth;
  o.scroll_step = s.scroll_step;
  o.auto_center_threshold = s.auto_center_threshold;
  o.values_in = s.values_in;
  o.dynamic_price_rescale = s.dynamic_price_rescale;
  o.trading = s.trading;
  o.trades = s.trades;
  o.display = s.display;
  o.cluster.time_frame = s.cluster.time_frame;
  o.cluster.values_in = s.cluster.values_in;
  o.cluster.hide_volume_below = s.cluster.hide_volume_below;
  o.cluster.imbalance_threshold = s.cluster.imbalance_threshold;
  o.cluster.imbalance_min_volume = s.cluster.imbalance_min_volume;
  o.cluster.stacked_min_length = s.cluster.stacked_min_length;
  return o;
}

PaneOrderBookSettings apply_order_book_field_overrides(
    const OrderBook& settings, ExchangeName exchange,
    std::span<const std::string> overridden_fields,
    const std::optional<OrderBookFieldOverrides>& field_overrides) {
  PaneOrderBookSettings pane{base_for(settings, exchange), {}};
  if (!field_overrides) return pane;
  for (const auto& name : overridden_fields) {
    auto field = order_book_override_field_from_str(name);
    if (!field) {
      VLOG_WARN(kOverridesLogTarget, "Unknown order book override field, skipped", kv("key", name));
      continue;
    }
    copy_override_field(*field, *field_overrides, pane.settings);
    pane.overridden.insert(*field);
  }
  return pane;
}

PaneOrderBookSettings rebuild_order_book_settings(const OrderBook& settings, ExchangeName exchange,
                                                  const OverrideSet& keep,
                                                  const OrderBook& current) {
  return {merge_shared_settings(settings, exchange, keep, current), keep};
}

OrderBook merge_shared_settings(const OrderBook& settings, ExchangeName exchange,
                                const OverrideSet& keep, const OrderBook& current) {
  OrderBook merged = base_for(settings, exchange);
  for (auto field : keep) copy_setting_field(field, current, merged);
  return merged;
}

SavedOverrides saved_overrides(const OverrideSet& overridden, const OrderBook& current) {
  SavedOverrides saved;
  if (overridden.empty()) return saved;
  for (auto field : overridden) saved.overridden_fields.emplace_back(to_string(field));
  std::sort(saved.overridden_fields.begin(), saved.overridden_fields.end());
  saved.field_overrides = field_overrides_of(current);
  return saved;
}

}  // namespace vantrell::core::storage::settings::order_book
