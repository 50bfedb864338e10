#include "core/storage/settings/order_book/field_overrides.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <tuple>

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

// Where each overridable field sits, in the order of `OrderBookOverrideField`. The
// `trading`, `trades` and `display` sections are the same records in a pane's values and in
// the order-book settings, so a row names the member within the section; the top level and
// `cluster` are records of their own in a pane's values (`OrderBookFieldOverrides`,
// `ClusterFieldOverrides`), so a row names the member in both.
template <class T>
struct Top {
  T OrderBook::*settings;
  T OrderBookFieldOverrides::*overrides;
};
template <class Section, class T>
struct In {
  Section OrderBook::*settings_section;
  Section OrderBookFieldOverrides::*overrides_section;
  T Section::*member;
};
template <class T>
struct InCluster {
  T Cluster::*settings;
  T ClusterFieldOverrides::*overrides;
};
template <class T>
struct InNumberFormat {
  T NumberFormat::*member;
};
// A field that carries a second value with it.
template <class A, class B>
struct Pair {
  A first;
  B second;
};

template <class T>
constexpr Top<T> top(T OrderBook::*s, T OrderBookFieldOverrides::*o) {
  return {s, o};
}
template <class T>
constexpr In<Trading, T> trading(T Trading::*m) {
  return {&OrderBook::trading, &OrderBookFieldOverrides::trading, m};
}
template <class T>
constexpr In<Trades, T> trades(T Trades::*m) {
  return {&OrderBook::trades, &OrderBookFieldOverrides::trades, m};
}
template <class T>
constexpr In<Display, T> display(T Display::*m) {
  return {&OrderBook::display, &OrderBookFieldOverrides::display, m};
}
template <class T>
constexpr InNumberFormat<T> number_format(T NumberFormat::*m) {
  return {m};
}
template <class T>
constexpr InCluster<T> cluster(T Cluster::*s, T ClusterFieldOverrides::*o) {
  return {s, o};
}

template <class T>
void copy(const Top<T>& p, const OrderBook& from, OrderBook& to) {
  to.*p.settings = from.*p.settings;
}
template <class T>
void copy(const Top<T>& p, const OrderBookFieldOverrides& from, OrderBook& to) {
  to.*p.settings = from.*p.overrides;
}
template <class Section, class T>
void copy(const In<Section, T>& p, const OrderBook& from, OrderBook& to) {
  to.*p.settings_section.*p.member = from.*p.settings_section.*p.member;
}
template <class Section, class T>
void copy(const In<Section, T>& p, const OrderBookFieldOverrides& from, OrderBook& to) {
  to.*p.settings_section.*p.member = from.*p.overrides_section.*p.member;
}
template <class T>
void copy(const InCluster<T>& p, const OrderBook& from, OrderBook& to) {
  to.cluster.*p.settings = from.cluster.*p.settings;
}
template <class T>
void copy(const InCluster<T>& p, const OrderBookFieldOverrides& from, OrderBook& to) {
  to.cluster.*p.settings = from.cluster.*p.overrides;
}
template <class T, class Source>
void copy(const InNumberFormat<T>& p, const Source& from, OrderBook& to) {
  to.display.number_format.*p.member = from.display.number_format.*p.member;
}
template <class A, class B, class Source>
void copy(const Pair<A, B>& p, const Source& from, OrderBook& to) {
  copy(p.first, from, to);
  copy(p.second, from, to);
}

template <class Place>
struct Row {
  OrderBookOverrideField field;
  Place place;
};
template <class Place>
constexpr Row<Place> row(OrderBookOverrideField field, Place place) {
  return {field, place};
}

using Field = OrderBookOverrideField;
using F = OrderBook;
using O = OrderBookFieldOverrides;
using OC = ClusterFieldOverrides;
constexpr std::tuple kFieldPlaces{
    row(Field::MaxDepth, top(&F::max_depth, &O::max_depth)),
    row(Field::ScrollStep, top(&F::scroll_step, &O::scroll_step)),
    row(Field::AutoCenterThreshold, top(&F::auto_center_threshold, &O::auto_center_threshold)),
    row(Field::ValuesIn, top(&F::values_in, &O::values_in)),
    row(Field::DynamicPriceRescale, top(&F::dynamic_price_rescale, &O::dynamic_price_rescale)),
    row(Field::TradingOrderValuesIn, trading(&Trading::order_values_in)),
    row(Field::TradingPositionValuesIn, trading(&Trading::position_values_in)),
    row(Field::DisplayCompactSmallPrices, number_format(&NumberFormat::compact_small_prices)),
    row(Field::DisplayCancelButtonOnLeft,
        Pair{display(&Display::cancel_button_on_left), display(&Display::price_right_space_width)}),
    row(Field::DisplayVolumeDecimals, display(&Display::volume_decimals)),
    row(Field::DisplayIntermediateLevelsMultiplier,
        display(&Display::intermediate_levels_multiplier)),
    row(Field::DisplayMainLevelsMultiplier, display(&Display::main_levels_multiplier)),
    row(Field::DisplayBoldMainLevels, display(&Display::bold_main_levels)),
    row(Field::DisplayShowFunding, display(&Display::show_funding)),
    row(Field::DisplayCompactVolumes, display(&Display::compact_volumes)),
    row(Field::DisplayCumulativeVolume, display(&Display::cumulative_volume)),
    row(Field::DisplayConditionalShowVolume, display(&Display::conditional_show_volume)),
    row(Field::DisplayConditionalShowPercent, display(&Display::conditional_show_percent)),
    row(Field::DisplayUserOrderTextAlign, display(&Display::user_order_text_align)),
    row(Field::DisplayAutoVolumeFill, display(&Display::auto_volume_fill)),
    row(Field::DisplayManualVolumeFill, display(&Display::manual_volume_fill)),
    row(Field::DisplayLargeVolume1, display(&Display::large_volume_1)),
    row(Field::DisplayLargeVolume1Alert, display(&Display::large_volume_1_alert)),
    row(Field::DisplayLargeVolume2, display(&Display::large_volume_2)),
    row(Field::DisplayLargeVolume2Alert, display(&Display::large_volume_2_alert)),
    row(Field::DisplayLargeVolumeAlertDistance, display(&Display::large_volume_alert_max_distance)),
    row(Field::DisplayLargePrintAlert, display(&Display::large_print_alert)),
    row(Field::DisplayLargePrintMinSize, display(&Display::large_print_min_size)),
    row(Field::TradesValuesIn, trades(&Trades::values_in)),
    row(Field::TradesVisible, trades(&Trades::visible)),
    row(Field::TradesMinSizeFilter, trades(&Trades::min_size_filter)),
    row(Field::TradesPrintDecimals, trades(&Trades::print_decimals)),
    row(Field::TradesMinSizeKeepGap, trades(&Trades::min_size_keep_gap)),
    row(Field::TradesMinValueLabel, trades(&Trades::min_value_label)),
    row(Field::TradesGroupingInterval, trades(&Trades::grouping_interval)),
    row(Field::ClusterTimeFrame, cluster(&Cluster::time_frame, &OC::time_frame)),
    row(Field::ClusterValuesIn, cluster(&Cluster::values_in, &OC::values_in)),
    row(Field::ClusterHideVolumeBelow,
        cluster(&Cluster::hide_volume_below, &OC::hide_volume_below)),
    row(Field::ClusterImbalanceThreshold,
        cluster(&Cluster::imbalance_threshold, &OC::imbalance_threshold)),
    row(Field::ClusterImbalanceMinVolume,
        cluster(&Cluster::imbalance_min_volume, &OC::imbalance_min_volume)),
    row(Field::ClusterStackedMinLength,
        cluster(&Cluster::stacked_min_length, &OC::stacked_min_length)),
};
static_assert(std::tuple_size_v<decltype(kFieldPlaces)> == kOrderBookOverrideFieldCount,
              "one place per overridable field");
static_assert(
    [] {
      bool in_order = true;
      std::size_t i = 0;
      std::apply([&](const auto&... r) { ((in_order = in_order && r.field == Field(i++)), ...); },
                 kFieldPlaces);
      return in_order;
    }(),
    "the places follow the order of the fields");

// One copy for both sources: the order-book settings and a pane's values.
template <class Source>
void copy_field(OrderBookOverrideField field, const Source& from, OrderBook& to) {
  std::apply(
      [&](const auto&... row) {
        ((row.field == field ? (copy(row.place, from, to), true) : false) || ...);
      },
      kFieldPlaces);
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
