#include "core/market/chart_series.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace vantrell::core::market {
namespace {

void widen(std::optional<PriceRange>& range, const Candle& c) {
  if (range) {
    range->low = range->low.min(c.low);
    range->high = range->high.max(c.high);
  } else {
    range = PriceRange{c.low, c.high};
  }
}

void append_candles(std::vector<Candle>& to, std::vector<Candle>&& from) {
  if (to.empty()) {
    to = std::move(from);
  } else {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
  }
}

std::size_t gap_limit(const ChartSeries& series) {
  return std::max(kMaxGapCandles, series.history.size());
}

}  // namespace

const Candle& update_current(const ChartUpdate& update) {
  return std::visit([](const auto& u) -> const Candle& { return u.current; }, update);
}

std::expected<ChartSeries, ChartSeriesError> build_chart_series(std::vector<Candle> candles,
                                                                Symbol symbol,
                                                                std::uint32_t interval,
                                                                TimeUnit unit) {
  if (candles.empty()) return std::unexpected(ChartSeriesError{});
  ChartSeries s;
  s.current = std::move(candles.back());
  candles.pop_back();
  s.history = std::move(candles);
  for (const auto& c : s.history) widen(s.range, c);
  s.current_open = s.current.open_time;
  // Made mutable so that push_chart_update can append to it while it is the only owner.
  s.pending = ChartSnapshot{std::make_shared<std::vector<Candle>>(s.history), s.current};
  s.symbol = std::move(symbol);
  s.interval = interval;
  s.unit = unit;
  return s;
}

void extend_history(ChartSeries& series, std::vector<Candle> completed) {
  for (const auto& c : completed) widen(series.range, c);
  append_candles(series.history, std::move(completed));
}

void push_chart_update(ChartSeries& series, ChartUpdate update) {
  if (!series.pending) {
    series.pending = std::move(update);
    return;
  }
  std::vector<Candle>* new_completed = nullptr;
  if (auto* closed = std::get_if<ChartClosed>(&update)) new_completed = &closed->completed;
  Candle current = update_current(update);

  if (auto* snap = std::get_if<ChartSnapshot>(&*series.pending)) {
    if (new_completed && !new_completed->empty()) {
      // The list was made here and only the pending update refers to it unless the GUI
      // still holds it; copy it in that case.
      if (!snap->history || snap->history.use_count() > 1) {
        auto copy = snap->history ? std::make_shared<std::vector<Candle>>(*snap->history)
                                  : std::make_shared<std::vector<Candle>>();
        append_candles(*copy, std::move(*new_completed));
        snap->history = std::move(copy);
      } else {
        auto& list = const_cast<std::vector<Candle>&>(*snap->history);
        append_candles(list, std::move(*new_completed));
      }
    }
    snap->current = std::move(current);
  } else if (auto* closed = std::get_if<ChartClosed>(&*series.pending)) {
    if (new_completed) append_candles(closed->completed, std::move(*new_completed));
    closed->current = std::move(current);
  } else {
    series.pending = std::move(update);
  }
}

void kline_series_extend(ChartSeries& series, CandleMerge merge) {
  switch (merge.kind) {
    case CandleMerge::Kind::Ignored:
      return;
    case CandleMerge::Kind::Updated:
      push_chart_update(series, ChartUpdated{series.current});
      return;
    case CandleMerge::Kind::Closed: {
      extend_history(series, merge.completed);
      push_chart_update(series, ChartClosed{std::move(merge.completed), series.current});
      return;
    }
  }
}

CandleMerge::Kind merge_kline_into_series(ChartSeries& series, const Candle& incoming) {
  CandleMerge m =
      kline_merge_update(series.current, incoming, series.interval, series.unit, gap_limit(series));
  const auto kind = m.kind;
  kline_series_extend(series, std::move(m));
  return kind;
}

CandleMerge::Kind merge_trade_into_series(ChartSeries& series, const CandleTrade& trade) {
  CandleMerge m =
      kline_merge_trade(series.current, trade, series.interval, series.unit, gap_limit(series));
  const auto kind = m.kind;
  kline_series_extend(series, std::move(m));
  return kind;
}

}  // namespace vantrell::core::market
