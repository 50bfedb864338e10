#pragma once
// Per-pane order-book overrides: the values one order-book pane keeps for itself
// (`OrderBookFieldOverrides`, saved with the pane in the window layout) and the names of the
// settings it keeps (`OrderBookOverrideField`, saved as texts in `overridden_fields`).
#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/serde/record.h"
#include "core/storage/settings/order_book/order_book.h"

namespace vantrell::core::storage::settings::order_book {

// The values of the overridable settings. Every key may be missing; a missing nested record
// is the record default of its type (`cluster`: the defaults of `ClusterFieldOverrides`).
struct OrderBookFieldOverrides {
  std::uint64_t max_depth = 0;
  std::uint32_t scroll_step = 0;
  std::uint32_t auto_center_threshold = 0;
  CurrencyType values_in = CurrencyType::Quote;
  bool dynamic_price_rescale = false;
  Trading trading;
  Trades trades;
  Display display;
  ClusterFieldOverrides cluster;
  friend bool operator==(const OrderBookFieldOverrides&, const OrderBookFieldOverrides&) = default;
};
BOOST_DESCRIBE_STRUCT(OrderBookFieldOverrides, (),
                      (max_depth, scroll_step, auto_center_threshold, values_in,
                       dynamic_price_rescale, trading, trades, display, cluster))
inline void serde_record(serde::RecordBuilder<OrderBookFieldOverrides>& r) {
  r.name("OrderBookFieldOverrides");
  r.all_defaulted();
  r.field(&OrderBookFieldOverrides::max_depth).codec<shared::Usize>();
}

// The 41 settings one pane can hold for itself, in their stored order.
enum class OrderBookOverrideField : std::uint8_t {
  MaxDepth,
  ScrollStep,
  AutoCenterThreshold,
  ValuesIn,
  DynamicPriceRescale,
  TradingOrderValuesIn,
  TradingPositionValuesIn,
  DisplayCompactSmallPrices,
  DisplayCancelButtonOnLeft,  // also carries `price_right_space_width`
  DisplayVolumeDecimals,
  DisplayIntermediateLevelsMultiplier,
  DisplayMainLevelsMultiplier,
  DisplayBoldMainLevels,
  DisplayShowFunding,
  DisplayCompactVolumes,
  DisplayCumulativeVolume,
  DisplayConditionalShowVolume,
  DisplayConditionalShowPercent,
  DisplayUserOrderTextAlign,
  DisplayAutoVolumeFill,
  DisplayManualVolumeFill,
  DisplayLargeVolume1,
  DisplayLargeVolume1Alert,
  DisplayLargeVolume2,
  DisplayLargeVolume2Alert,
  DisplayLargeVolumeAlertDistance,
  DisplayLargePrintAlert,
  DisplayLargePrintMinSize,
  TradesValuesIn,
  TradesVisible,
  TradesMinSizeFilter,
  TradesPrintDecimals,
  TradesMinSizeKeepGap,
  TradesMinValueLabel,
  TradesGroupingInterval,
  ClusterTimeFrame,
  ClusterValuesIn,
  ClusterHideVolumeBelow,
  ClusterImbalanceThreshold,
  ClusterImbalanceMinVolume,
  ClusterStackedMinLength,
};
BOOST_DESCRIBE_ENUM(OrderBookOverrideField, MaxDepth, ScrollStep, AutoCenterThreshold, ValuesIn,
                    DynamicPriceRescale, TradingOrderValuesIn, TradingPositionValuesIn,
                    DisplayCompactSmallPrices, DisplayCancelButtonOnLeft, DisplayVolumeDecimals,
                    DisplayIntermediateLevelsMultiplier, DisplayMainLevelsMultiplier,
                    DisplayBoldMainLevels, DisplayShowFunding, DisplayCompactVolumes,
                    DisplayCumulativeVolume, DisplayConditionalShowVolume,
                    DisplayConditionalShowPercent, DisplayUserOrderTextAlign, DisplayAutoVolumeFill,
                    DisplayManualVolumeFill, DisplayLargeVolume1, DisplayLargeVolume1Alert,
                    DisplayLargeVolume2, DisplayLargeVolume2Alert, DisplayLargeVolumeAlertDistance,
                    DisplayLargePrintAlert, DisplayLargePrintMinSize, TradesValuesIn, TradesVisible,
                    TradesMinSizeFilter, TradesPrintDecimals, TradesMinSizeKeepGap,
                    TradesMinValueLabel, TradesGroupingInterval, ClusterTimeFrame, ClusterValuesIn,
                    ClusterHideVolumeBelow, ClusterImbalanceThreshold, ClusterImbalanceMinVolume,
                    ClusterStackedMinLength)
inline void serde_record(serde::EnumBuilder<OrderBookOverrideField>& e) {
  e.name("OrderBookOverrideField");
}

inline constexpr std::size_t kOrderBookOverrideFieldCount = 41;

// Every override name in declared order.
std::span<const OrderBookOverrideField> all_order_book_override_fields();
// The stored name ("MaxDepth").
std::string_view to_string(OrderBookOverrideField field);
// The field a stored name selects, compared exactly (letter case included).
std::optional<OrderBookOverrideField> order_book_override_field_from_str(std::string_view text);

// Copies the setting(s) `field` selects from a pane's values into order-book settings.
void copy_override_field(OrderBookOverrideField field, const OrderBookFieldOverrides& from,
                         OrderBook& to);
// Copies the setting(s) `field` selects between two order-book settings records.
void copy_setting_field(OrderBookOverrideField field, const OrderBook& from, OrderBook& to);
// A pane's values taken from its effective settings (every overridable field).
OrderBookFieldOverrides field_overrides_of(const OrderBook& settings);

using OverrideSet = std::set<OrderBookOverrideField>;

struct PaneOrderBookSettings {
  OrderBook settings;      // the pane's effective settings
  OverrideSet overridden;  // the settings the pane holds for itself
};

// The settings of a pane created from its saved state: the entry of `settings` for the
// pane's exchange (or the common record), then each name of `overridden_fields` copied from
// `field_overrides`. Without a `field_overrides` record nothing is overridden. A name that
// is no override field is skipped with the warning "Unknown order book override field,
// skipped" (field `key`).
PaneOrderBookSettings apply_order_book_field_overrides(
    const OrderBook& settings, ExchangeName exchange,
    std::span<const std::string> overridden_fields,
    const std::optional<OrderBookFieldOverrides>& field_overrides);

// The settings of a pane whose content is built again without saved state: the entry for
// its exchange, with the fields of `keep` taken from the pane's current settings.
PaneOrderBookSettings rebuild_order_book_settings(const OrderBook& settings, ExchangeName exchange,
                                                  const OverrideSet& keep,
                                                  const OrderBook& current);

// New shared settings given to an open pane: the entry for its exchange, with the pane's own
// fields kept at their current values.
OrderBook merge_shared_settings(const OrderBook& settings, ExchangeName exchange,
                                const OverrideSet& keep, const OrderBook& current);

// What a pane saves: nothing when it overrides nothing; else the names sorted by byte value
// and the pane's current values of every overridable field.
struct SavedOverrides {
  std::vector<std::string> overridden_fields;
  std::optional<OrderBookFieldOverrides> field_overrides;
};
SavedOverrides saved_overrides(const OverrideSet& overridden, const OrderBook& current);

inline constexpr const char* kOverridesLogTarget = "vantrell::settings::order_book";

}  // namespace vantrell::core::storage::settings::order_book
