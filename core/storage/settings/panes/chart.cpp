#include "core/storage/settings/panes/chart.h"

#include <algorithm>

namespace vantrell::core::storage::settings::panes {

namespace {

void clamp_bounds(Chart& c) {
  c.top_padding = std::min(c.top_padding, kMaxChartPadding);
  c.bottom_padding = std::min(c.bottom_padding, kMaxChartPadding);
  c.trades_limit = std::clamp(c.trades_limit, std::uint32_t{1}, kMaxChartTradesLimit);
}

}  // namespace

void normalize_chart_settings(Chart& chart) {
  clamp_bounds(chart);
  for (auto& [exchange, record] : chart.exchange_overrides) {
    if (!record) record = std::make_unique<Chart>();
    record->font_size = chart.font_size;
    record->show_volume = chart.show_volume;
    record->indicators = chart.indicators;
    clamp_bounds(*record);
  }
}

void reset_chart_settings(Chart& chart) {
  chart.exchange_overrides.clear();
  const Chart defaults;
  chart.default_time_frame = defaults.default_time_frame;
  chart.top_padding = defaults.top_padding;
  chart.bottom_padding = defaults.bottom_padding;
  chart.trades_limit = defaults.trades_limit;
  chart.compact_small_prices = defaults.compact_small_prices;
  chart.volume_hover_tooltip = defaults.volume_hover_tooltip;
  chart.show_trades = defaults.show_trades;
  chart.show_position = defaults.show_position;
  normalize_chart_settings(chart);
}

}  // namespace vantrell::core::storage::settings::panes
