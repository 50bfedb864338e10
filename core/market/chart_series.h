#pragma once
// ChartSeries: the candles one chart session holds, and the increments handed to the GUI.
//
// The stream task builds a series from fetched history, then merges every live kline or trade
// into its current candle and folds the outcome into `pending`. The GUI takes `pending` on
// its tick: once a Snapshot of the whole history (shared, never copied per tick), then only
// Updated / Closed increments.
#include <boost/describe/class.hpp>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/time/date_time.h"
#include "core/market/candle.h"
#include "core/market/symbol.h"
#include "core/market/time_frame.h"

namespace vantrell::core::market {

// A shared, read-only candle list.
using SharedCandles = std::shared_ptr<const std::vector<Candle>>;

// Only the current candle changed.
struct ChartUpdated {
  Candle current;
};
// Candles were completed since the GUI last took the update.
struct ChartClosed {
  std::vector<Candle> completed;
  Candle current;
};
// The whole history, once after a build.
struct ChartSnapshot {
  SharedCandles history;
  Candle current;
};
using ChartUpdate = std::variant<ChartUpdated, ChartClosed, ChartSnapshot>;

// The current candle an update carries.
const Candle& update_current(const ChartUpdate& update);

struct PriceRange {
  Decimal low;
  Decimal high;
  friend bool operator==(const PriceRange&, const PriceRange&) = default;
};
BOOST_DESCRIBE_STRUCT(PriceRange, (), (low, high))

struct ChartSeries {
  Symbol symbol;                       // the instrument of the chart
  std::vector<Candle> history;         // completed candles, oldest first
  Candle current;                      // the newest candle, still open
  std::optional<PriceRange> range;     // lowest low and highest high over history
  DateTime current_open;               // open time of the current candle when the series was built
  std::optional<ChartUpdate> pending;  // what the GUI has not taken yet
  std::uint32_t interval = 1;
  TimeUnit unit = TimeUnit::Minute;

  TimeFrame time_frame() const { return TimeFrame{unit, interval}; }
};

// Why no series could be built. Text: "klines is empty".
struct ChartSeriesError {
  std::string to_string() const { return "klines is empty"; }
};

// The last candle becomes current, the others the history; the range spans the history; the
// pending update is a Snapshot of the history. An empty list fails.
std::expected<ChartSeries, ChartSeriesError> build_chart_series(std::vector<Candle> candles,
                                                                Symbol symbol,
                                                                std::uint32_t interval,
                                                                TimeUnit unit);

// Appends completed candles, in order, to the history and widens the range over each (or
// sets it from the first one when absent).
void extend_history(ChartSeries& series, std::vector<Candle> completed);

// Folds an update into the pending one: with nothing pending it becomes pending; a pending
// Snapshot or Closed stays what it is and collects the new completed candles (a snapshot's
// shared list is copied first when someone else still holds it); a pending Updated is
// replaced. The pending current candle is always the update's.
void push_chart_update(ChartSeries& series, ChartUpdate update);

// Applies a merge outcome: Updated hands the current candle to the GUI; Closed appends the
// completed candles to the history and hands them over with the current candle.
void kline_series_extend(ChartSeries& series, CandleMerge merge);

// Merge and extend in one step, with the gap limit raised to the history's length when that
// is longer. Answers the outcome's kind.
CandleMerge::Kind merge_kline_into_series(ChartSeries& series, const Candle& incoming);
CandleMerge::Kind merge_trade_into_series(ChartSeries& series, const CandleTrade& trade);

}  // namespace vantrell::core::market
