#include "core/exchanges/common/tracker.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "base/async/redraw_signal.h"
#include "base/log/log.h"

namespace vantrell::core::exchanges::common {
namespace {

constexpr std::string_view kLogTarget = "vantrell_core::exchanges::common::tracker";

using market::Candle;
using market::ChartSeries;

// The open time the fresh series starts at: its first closed candle, else its current one.
DateTime first_open(const ChartSeries& series) {
  return series.history.empty() ? series.current.open_time : series.history.front().open_time;
}

}  // namespace

std::int64_t time_frame_length_ms(market::TimeFrame tf) {
  return tf.length_ms();
}

void extend_price_range(ChartSeries& series, std::span<const Candle> candles) {
  for (const Candle& c : candles) {
    if (!series.range) {
      series.range = market::PriceRange{c.low, c.high};
      continue;
    }
    if (c.low < series.range->low) series.range->low = c.low;
    if (c.high > series.range->high) series.range->high = c.high;
  }
}

void merge_older_candles(ChartSeries& series, std::vector<Candle> older) {
  const DateTime cut = first_open(series);
  std::erase_if(older, [&](const Candle& c) { return !(c.open_time < cut); });
  std::stable_sort(older.begin(), older.end(),
                   [](const Candle& a, const Candle& b) { return a.open_time < b.open_time; });
  older.erase(
      std::unique(older.begin(), older.end(),
                  [](const Candle& a, const Candle& b) { return a.open_time == b.open_time; }),
      older.end());
  const std::size_t held = series.history.size() + 1;
  const std::size_t room = held >= kMaxSeriesCandles ? 0 : kMaxSeriesCandles - held;
  if (older.size() > room) older.erase(older.begin(), older.end() - static_cast<long>(room));
  extend_price_range(series, older);
  older.insert(older.end(), std::make_move_iterator(series.history.begin()),
               std::make_move_iterator(series.history.end()));
  series.history = std::move(older);
  // A full update: the GUI rebuilds the chart from the whole series.
  series.pending =
      market::ChartSnapshot{std::make_shared<std::vector<Candle>>(series.history), series.current};
}

void reseed_chart(const market::ChartCells& session, ChartSeries fresh) {
  std::vector<Candle> old;
  bool same_series = false;
  {
    std::lock_guard lock(session.data->mutex);
    auto& held = session.data->series;
    if (held && held->symbol.symbol == fresh.symbol.symbol &&
        held->time_frame() == fresh.time_frame()) {
      old = std::exchange(held->history, {});
      same_series = true;
    }
  }

  if (same_series) {
    if (!old.empty()) {
      const std::int64_t gap =
          first_open(fresh).timestamp_millis() - old.back().open_time.timestamp_millis();
      const std::int64_t length = time_frame_length_ms(fresh.time_frame());
      if (length > 0 && gap > 2 * length) {
        VLOG_WARN(kLogTarget, "Chart reseed: gap between old and fresh series",
                  kv("symbol", fresh.symbol.symbol),
                  kv("time_frame", fresh.time_frame().to_string()),
                  kv("missed_bars", gap / length - 1));
      }
    }
    merge_older_candles(fresh, std::move(old));
  }

  {
    std::lock_guard lock(session.data->mutex);
    session.data->series = std::move(fresh);
  }
  session.reload->store(true, std::memory_order_release);
  request_redraw();
  session.updated->store(true, std::memory_order_release);
  request_redraw();
}

}  // namespace vantrell::core::exchanges::common
