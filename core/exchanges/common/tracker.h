#pragma once
// The chart reseed every exchange's candle stream runs when it (re)connects: the fresh series
// fetched over REST goes into the chart session's slot without losing the older history the
// pane already had (back-filled candles that precede the fresh series stay in front), and a
// hole between the two is logged.
#include <cstddef>
#include <span>
#include <vector>

#include "core/market/chart_series.h"
#include "core/market/shared_charts.h"

namespace vantrell::core::exchanges::common {

// The most candles one series keeps after older ones are merged in.
inline constexpr std::size_t kMaxSeriesCandles = 20'000;

// Seconds per unit for a time frame's length: a month counts 31 days and a year 366.
std::int64_t time_frame_length_ms(market::TimeFrame time_frame);

// Widens the series' price range over `candles` (sets it from the first one when unset).
void extend_price_range(market::ChartSeries& series, std::span<const market::Candle> candles);

// Puts older closed candles in front of the series: only those strictly older than the
// series' first candle, sorted (stable) by open time, repeats of an open time dropped, the
// newest kMaxSeriesCandles - (closed + current candles of the series) of them kept; the range
// widens over them and the GUI gets a full snapshot of the whole series.
void merge_older_candles(market::ChartSeries& series, std::vector<market::Candle> older);

// Installs `fresh` into the session's slot. Closed candles of a series of the same symbol and
// time frame that the slot held survive in front of it; a gap of more than two bars between
// them logs "Chart reseed: gap between old and fresh series" (symbol, time_frame,
// missed_bars). Then the reload and updated flags are set, each with a redraw request.
void reseed_chart(const market::ChartCells& session, market::ChartSeries fresh);

}  // namespace vantrell::core::exchanges::common
