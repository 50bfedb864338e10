#include "core/settings/panes/chart.h"

#include <algorithm>

namespace vantrell::core::settings::panes {

namespace {

ChartOverrides copy_overrides(const ChartOverrides& from) {
  ChartOverrides out;
  for (const auto& [exchange, chart] : from) {
    out.emplace(exchange, chart ? std::make_unique<Chart>(*chart) : std::make_unique<Chart>());
  }
  return out;
}

void clamp_bounds(Chart& c) {
  c.top_padding = std::min(c.top_padding, kMaxChartPadding);
  c.bottom_padding = std::min(c.bottom_padding, kMaxChartPadding);
  c.trades_limit = std::clamp(c.trades_limit, std::uint32_t{1}, kMaxChartTradesLimit);
}

}  // namespace

Chart::Chart(const Chart& o)
    : default_time_frame(o.default_time_frame),
      font_size(o.font_size),
      show_volume(o.show_volume),
      indicators(o.indicators),
      compact_small_prices(o.compact_small_prices),
      top_padding(o.top_padding),
      bottom_padding(o.bottom_padding),
      volume_hover_tooltip(o.volume_hover_tooltip),
      show_trades(o.show_trades),
      show_position(o.show_position),
      trades_limit(o.trades_limit),
      exchange_overrides(copy_overrides(o.exchange_overrides)) {}

Chart& Chart::operator=(const Chart& o) {
  if (this != &o) *this = Chart(o);
  return *this;
}

bool operator==(const Chart& a, const Chart& b) {
  if (!(a.default_time_frame == b.default_time_frame && a.font_size == b.font_size &&
        a.show_volume == b.show_volume && a.indicators == b.indicators &&
        a.compact_small_prices == b.compact_small_prices && a.top_padding == b.top_padding &&
        a.bottom_padding == b.bottom_padding &&
        a.volume_hover_tooltip == b.volume_hover_tooltip && a.show_trades == b.show_trades &&
        a.show_position == b.show_position && a.trades_limit == b.trades_limit &&
        a.exchange_overrides.size() == b.exchange_overrides.size())) {
    return false;
  }
  return std::equal(a.exchange_overrides.begin(), a.exchange_overrides.end(),
                    b.exchange_overrides.begin(), [](const auto& x, const auto& y) {
                      if (x.first != y.first) return false;
                      if (!x.second || !y.second) return !x.second && !y.second;
                      return *x.second == *y.second;
                    });
}

void serde_record(serde::RecordBuilder<Chart>& r) {
  r.name("Chart").all_defaulted();
  r.field(&Chart::exchange_overrides).skip_if_empty();
}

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

}  // namespace vantrell::core::settings::panes
