#pragma once
// The chart pane settings (`panes.chart` of the settings file): what every chart pane starts
// from, with complete per-exchange records in `exchange_overrides`.
//
//   chart:
//     default_time_frame:
//       unit: Minute
//       interval: 15
//     font_size: 12.0
//     ...
//     trades_limit: 50
//     exchange_overrides:      # left out when empty
//       Okx: { ...a whole chart record... }
#include <cstdint>

#include "base/serde/record.h"
#include "core/market/exchange.h"
#include "core/market/time_frame.h"
#include "core/records/order_book_settings.h"
#include "core/storage/settings/shared/exchange_map.h"

namespace vantrell::core::storage::settings::panes {

using market::ExchangeName;
using market::TimeFrame;
using market::TimeUnit;
using records::CurrencyType;

// The volume indicator: all three keys required inside a present `volume` mapping.
struct VolumeIndicator {
  float space_ratio = 0.2f;
  CurrencyType currency_type = CurrencyType::Quote;
  bool along_with_chart = false;
  friend bool operator==(const VolumeIndicator&, const VolumeIndicator&) = default;
};
BOOST_DESCRIBE_STRUCT(VolumeIndicator, (), (space_ratio, currency_type, along_with_chart))
inline void serde_record(serde::RecordBuilder<VolumeIndicator>& r) {
  r.name("VolumeIndicator");
}

// The chart's indicators: `volume` is required inside a present `indicators` mapping.
struct ChartIndicators {
  VolumeIndicator volume;
  friend bool operator==(const ChartIndicators&, const ChartIndicators&) = default;
};
BOOST_DESCRIBE_STRUCT(ChartIndicators, (), (volume))
inline void serde_record(serde::RecordBuilder<ChartIndicators>& r) {
  r.name("ChartIndicators");
}

struct Chart {
  TimeFrame default_time_frame{TimeUnit::Minute, 15};
  float font_size = 12.0f;
  bool show_volume = false;
  ChartIndicators indicators;
  bool compact_small_prices = true;
  std::uint32_t top_padding = 0;
  std::uint32_t bottom_padding = 0;
  bool volume_hover_tooltip = true;
  bool show_trades = false;
  bool show_position = false;
  std::uint32_t trades_limit = 50;
  // Complete per-exchange records (copied deeply, compared by value); a record made by the
  // program keeps its own map empty.
  shared::OverrideMap<Chart> exchange_overrides;
  friend bool operator==(const Chart&, const Chart&) = default;
};
BOOST_DESCRIBE_STRUCT(Chart, (),
                      (default_time_frame, font_size, show_volume, indicators, compact_small_prices,
                       top_padding, bottom_padding, volume_hover_tooltip, show_trades,
                       show_position, trades_limit, exchange_overrides))
inline void serde_record(serde::RecordBuilder<Chart>& r) {
  r.name("Chart").all_defaulted();
  r.field(&Chart::exchange_overrides).skip_if_empty();
}

// Bounds of the chart settings kept after a load.
inline constexpr std::uint32_t kMaxChartPadding = 500;
inline constexpr std::uint32_t kMaxChartTradesLimit = 500;

// Brings the common record and each per-exchange record into bounds (paddings at most 500,
// trades limit 1 to 500) and copies the fields that never differ per exchange (`font_size`,
// `show_volume`, `indicators`) into every per-exchange record. Nested maps are left alone.
void normalize_chart_settings(Chart& chart);

// The settings dialog's restore of the chart settings of every exchange: drops all
// per-exchange records, resets the fields that may differ per exchange to their defaults,
// keeps `font_size`, `show_volume` and `indicators`, then normalises.
void reset_chart_settings(Chart& chart);

}  // namespace vantrell::core::storage::settings::panes
