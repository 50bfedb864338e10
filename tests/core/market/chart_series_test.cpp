#include "core/market/chart_series.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/market/shared_charts.h"
#include "test_util.h"

namespace vantrell::core::market {
namespace {

using testing::at;
using testing::candle;
using testing::dec;

// One-minute candles from 10:00, one per entry of `closes` (low = close - 1, high = close + 1).
std::vector<Candle> minutes(std::initializer_list<int> closes) {
  std::vector<Candle> out;
  DateTime open = at("2024-05-01T10:00:00Z");
  for (int c : closes) {
    Candle k;
    k.open_time = open;
    k.close_time = open + TimeDelta::seconds(60) - TimeDelta::milliseconds(1);
    k.open = k.close = Decimal(c);
    k.low = Decimal(c - 1);
    k.high = Decimal(c + 1);
    k.volume = Decimal(1);
    out.push_back(k);
    open = open + TimeDelta::seconds(60);
  }
  return out;
}

Symbol btc() {
  Symbol s;
  s.symbol = "BTCUSDT";
  s.pair = {"BTC", "USDT"};
  s.price_precision = dec("0.1");
  s.size_precision = dec("0.001");
  return s;
}

TEST(ChartSeriesBuild, SplitsHistoryAndCurrentAndPendsASnapshot) {
  auto s = build_chart_series(minutes({10, 20, 5, 15}), btc(), 1, TimeUnit::Minute);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->history.size(), 3u);
  EXPECT_EQ(s->current.close, dec("15"));
  EXPECT_EQ(s->current_open, at("2024-05-01T10:03:00Z"));
  ASSERT_TRUE(s->range);
  EXPECT_EQ(s->range->low, dec("4"));
  EXPECT_EQ(s->range->high, dec("21"));
  EXPECT_EQ(s->symbol, btc());
  EXPECT_EQ(s->time_frame(), (TimeFrame{TimeUnit::Minute, 1}));
  ASSERT_TRUE(s->pending);
  const auto& snap = std::get<ChartSnapshot>(*s->pending);
  EXPECT_EQ(*snap.history, s->history);
  EXPECT_EQ(snap.current, s->current);

  auto one = build_chart_series(minutes({7}), btc(), 1, TimeUnit::Minute);
  ASSERT_TRUE(one);
  EXPECT_TRUE(one->history.empty());
  EXPECT_FALSE(one->range);
  EXPECT_TRUE(std::get<ChartSnapshot>(*one->pending).history->empty());

  auto none = build_chart_series({}, btc(), 1, TimeUnit::Minute);
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().to_string(), "klines is empty");
}

// The stream's view: build, let the GUI take the snapshot, then merge live input.
class ChartSeriesIncrements : public ::testing::Test {
 protected:
  void SetUp() override {
    series = *build_chart_series(minutes({10, 20}), btc(), 1, TimeUnit::Minute);
    series.pending.reset();  // the GUI took the snapshot
  }
  Candle next(int minute, int close, int volume) {
    Candle k = minutes({close})[0];
    k.open_time = k.open_time + TimeDelta::minutes(minute);
    k.close_time = k.close_time + TimeDelta::minutes(minute);
    k.volume = Decimal(volume);
    return k;
  }
  ChartSeries series;
};

TEST_F(ChartSeriesIncrements, UpdatesReplaceEachOtherUntilTaken) {
  EXPECT_EQ(merge_kline_into_series(series, next(1, 21, 2)), CandleMerge::Kind::Updated);
  EXPECT_EQ(merge_kline_into_series(series, next(1, 22, 3)), CandleMerge::Kind::Updated);
  ASSERT_TRUE(series.pending);
  const auto& u = std::get<ChartUpdated>(*series.pending);
  EXPECT_EQ(u.current.close, dec("22"));
  EXPECT_EQ(series.history.size(), 1u);
}

TEST_F(ChartSeriesIncrements, ClosedCollectsCompletedCandlesAndWidensTheRange) {
  EXPECT_EQ(merge_kline_into_series(series, next(1, 21, 2)), CandleMerge::Kind::Updated);
  // 10:03 skips 10:02: the 10:01 candle and one gap candle are completed.
  EXPECT_EQ(merge_kline_into_series(series, next(3, 40, 1)), CandleMerge::Kind::Closed);
  EXPECT_EQ(merge_kline_into_series(series, next(3, 41, 2)), CandleMerge::Kind::Updated);
  EXPECT_EQ(merge_kline_into_series(series, next(4, 2, 1)), CandleMerge::Kind::Closed);
  ASSERT_TRUE(series.pending);
  const auto& closed = std::get<ChartClosed>(*series.pending);
  ASSERT_EQ(closed.completed.size(), 3u);
  EXPECT_EQ(closed.completed[0].close, dec("21"));
  EXPECT_EQ(closed.completed[1].close, dec("21"));  // the gap
  EXPECT_EQ(closed.completed[2].close, dec("41"));
  EXPECT_EQ(closed.current.close, dec("2"));
  EXPECT_EQ(series.history.size(), 4u);
  EXPECT_EQ(series.range->high, dec("42"));
  EXPECT_EQ(series.range->low, dec("9"));
  // Ignored input leaves the pending update alone.
  EXPECT_EQ(merge_kline_into_series(series, next(0, 1, 1)), CandleMerge::Kind::Ignored);
  EXPECT_EQ(std::get<ChartClosed>(*series.pending).completed.size(), 3u);
}

TEST_F(ChartSeriesIncrements, TradesFeedTheSameIncrements) {
  EXPECT_EQ(
      merge_trade_into_series(series, CandleTrade{at("2024-05-01T10:01:10Z"), dec("25"), dec("2")}),
      CandleMerge::Kind::Updated);
  EXPECT_EQ(series.current.volume, dec("3"));
  EXPECT_EQ(
      merge_trade_into_series(series, CandleTrade{at("2024-05-01T10:02:00Z"), dec("26"), dec("1")}),
      CandleMerge::Kind::Closed);
  const auto& closed = std::get<ChartClosed>(*series.pending);
  ASSERT_EQ(closed.completed.size(), 1u);
  EXPECT_EQ(closed.completed[0].close, dec("25"));
  EXPECT_EQ(closed.current.open, dec("26"));
}

TEST(ChartPushUpdate, SnapshotStaysASnapshotAndCopiesOnlyASharedList) {
  auto s = *build_chart_series(minutes({1, 2}), btc(), 1, TimeUnit::Minute);
  const SharedCandles before = std::get<ChartSnapshot>(*s.pending).history;  // the GUI holds it
  const Candle c3 = minutes({1, 2, 3})[2];
  push_chart_update(s, ChartClosed{{s.current}, c3});
  auto& snap = std::get<ChartSnapshot>(*s.pending);
  EXPECT_EQ(before->size(), 1u);  // the GUI's list is untouched
  EXPECT_EQ(snap.history->size(), 2u);
  EXPECT_EQ(snap.current, c3);

  // Now only the pending update holds the list: it is appended in place.
  const auto* list = snap.history.get();
  push_chart_update(s, ChartClosed{{c3}, c3});
  EXPECT_EQ(std::get<ChartSnapshot>(*s.pending).history.get(), list);
  EXPECT_EQ(list->size(), 3u);
  push_chart_update(s, ChartUpdated{c3});
  EXPECT_TRUE(std::holds_alternative<ChartSnapshot>(*s.pending));
}

TEST(ChartHandleTake, GuiTakesEachChangeOnceAndNeverWaits) {
  ChartCells cells = ChartCells::create();
  ChartHandle gui{cells};
  EXPECT_FALSE(gui.try_take());                          // nothing published
  EXPECT_FALSE(cells.with_series([](ChartSeries&) {}));  // no series: message dropped

  cells.publish(*build_chart_series(minutes({1, 2}), btc(), 1, TimeUnit::Minute));
  auto first = gui.try_take();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->reload);
  ASSERT_TRUE(first->update);
  EXPECT_TRUE(std::holds_alternative<ChartSnapshot>(*first->update));
  EXPECT_FALSE(gui.try_take());

  EXPECT_TRUE(cells.with_series([](ChartSeries& s) {
    Candle k = s.current;
    k.volume = Decimal(5);
    merge_kline_into_series(s, k);
  }));
  {
    // While the stream holds the lock the GUI skips this tick.
    std::lock_guard busy(cells.data->mutex);
    EXPECT_FALSE(gui.try_take());
  }
  auto second = gui.try_take();
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->reload);
  ASSERT_TRUE(second->update);
  EXPECT_EQ(std::get<ChartUpdated>(*second->update).current.volume, dec("5"));
}

TEST(ChartHandleTake, ConcurrentStreamAndGuiLoseNoCandle) {
  ChartCells cells = ChartCells::create();
  ChartHandle gui{cells};
  cells.publish(*build_chart_series(minutes({1, 2, 3}), btc(), 1, TimeUnit::Minute));
  constexpr int kMessages = 5000;
  std::atomic<bool> done{false};
  std::thread stream([&] {
    Candle k = minutes({1, 2, 3})[2];
    for (int i = 0; i < kMessages; ++i) {
      k.open_time = k.open_time + TimeDelta::seconds(60);
      k.close_time = k.close_time + TimeDelta::seconds(60);
      cells.with_series([&](ChartSeries& s) { merge_kline_into_series(s, k); });
    }
    done = true;
  });
  std::size_t seen = 0;
  Candle last_current;
  auto take = [&] {
    if (auto t = gui.try_take(); t && t->update) {
      if (auto* snap = std::get_if<ChartSnapshot>(&*t->update)) seen = snap->history->size();
      if (auto* closed = std::get_if<ChartClosed>(&*t->update)) seen += closed->completed.size();
      last_current = update_current(*t->update);
    }
  };
  while (!done) take();
  stream.join();
  take();
  std::lock_guard lock(cells.data->mutex);
  EXPECT_EQ(seen, cells.data->series->history.size());
  EXPECT_EQ(seen, static_cast<std::size_t>(2 + kMessages));
  EXPECT_EQ(last_current, cells.data->series->current);
}

}  // namespace
}  // namespace vantrell::core::market
