#include "core/exchanges/common/tracker.h"

#include <gtest/gtest.h>

#include "base/log/capture.h"

namespace vantrell::core::exchanges::common {
namespace {

using market::Candle;
using market::ChartCells;
using market::ChartSeries;
using market::TimeUnit;

constexpr std::string_view kGapWarning = "Chart reseed: gap between old and fresh series";

// A one-minute candle opening `minute` minutes after 10:00 with low/high around `price`.
Candle candle(int minute, int price = 100) {
  Candle c;
  c.open_time = *DateTime::from_ymd_hms(2024, 1, 1, 10, 0, 0) + TimeDelta::minutes(minute);
  c.close_time = c.open_time + TimeDelta::seconds(59);
  c.open = c.close = Decimal(price);
  c.low = Decimal(price - 1);
  c.high = Decimal(price + 1);
  return c;
}

ChartSeries series(std::string symbol, std::vector<int> minutes, int price = 100,
                   std::uint32_t interval = 1) {
  std::vector<Candle> cs;
  for (int m : minutes) cs.push_back(candle(m, price));
  market::Symbol s;
  s.symbol = std::move(symbol);
  return *market::build_chart_series(std::move(cs), s, interval, TimeUnit::Minute);
}

std::vector<int> minutes_of(const std::vector<Candle>& cs) {
  std::vector<int> out;
  const DateTime base = *DateTime::from_ymd_hms(2024, 1, 1, 10, 0, 0);
  for (const auto& c : cs) {
    out.push_back(static_cast<int>((c.open_time.timestamp() - base.timestamp()) / 60));
  }
  return out;
}

class ChartReseed : public ::testing::Test {
 protected:
  void hold(ChartSeries s) {
    std::lock_guard lock(cells.data->mutex);
    cells.data->series = std::move(s);
  }
  ChartSeries held() {
    std::lock_guard lock(cells.data->mutex);
    return *cells.data->series;
  }

  ChartCells cells = ChartCells::create();
  log::LogCapture capture{"warn"};
};

TEST_F(ChartReseed, OlderCandlesStayInFrontOverlapsGoToTheFresh) {
  hold(series("BTCUSDT", {-3, -2, -1, 0, 1, 2}));  // closed -3..1, current 2
  cells.reload->store(false);
  reseed_chart(cells, series("BTCUSDT", {0, 1, 2, 3}, 200));
  const ChartSeries s = held();
  EXPECT_EQ(minutes_of(s.history), (std::vector<int>{-3, -2, -1, 0, 1, 2}));
  EXPECT_EQ(s.history[3].close, Decimal(200));  // the fresh candle replaced the old one
  EXPECT_EQ(minutes_of({s.current}), (std::vector<int>{3}));
  ASSERT_TRUE(s.range);
  EXPECT_EQ(s.range->low, Decimal(99));
  EXPECT_EQ(s.range->high, Decimal(201));
  ASSERT_TRUE(s.pending);
  const auto* snap = std::get_if<market::ChartSnapshot>(&*s.pending);
  ASSERT_NE(snap, nullptr);
  EXPECT_EQ(snap->history->size(), 6u);
  EXPECT_TRUE(cells.reload->load());
  EXPECT_TRUE(cells.updated->load());
  EXPECT_FALSE(capture.find(kGapWarning));
}

TEST_F(ChartReseed, GapWarningPastTwoBars) {
  struct Case {
    int fresh_start;
    std::optional<std::int64_t> missed;
  };
  // Old closed candles end at 10:00 (current 10:01 is not part of the old list).
  for (const Case& c : std::vector<Case>{{1, {}}, {2, {}}, {3, 2}, {4, 3}}) {
    capture.clear();
    hold(series("ETHUSDT", {-1, 0, 1}));
    reseed_chart(cells, series("ETHUSDT", {c.fresh_start, c.fresh_start + 1}));
    auto e = capture.find(kGapWarning);
    ASSERT_EQ(e.has_value(), c.missed.has_value()) << c.fresh_start;
    if (!e) continue;
    EXPECT_EQ(e->level, LogLevel::Warn);
    EXPECT_EQ(e->target, "vantrell_core::exchanges::common::tracker");
    const auto lines = capture.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("symbol=\"ETHUSDT\""), std::string::npos) << lines.back();
    EXPECT_NE(lines.back().find("time_frame=\"1m\""), std::string::npos) << lines.back();
    EXPECT_NE(lines.back().find(fmt::format("missed_bars={}", *c.missed)), std::string::npos)
        << lines.back();
  }
}

TEST_F(ChartReseed, FreshSeriesWithoutClosedCandlesMeasuresToItsCurrent) {
  hold(series("ETHUSDT", {-1, 0, 1}));
  reseed_chart(cells, series("ETHUSDT", {4}));
  ASSERT_TRUE(capture.find(kGapWarning));
  EXPECT_EQ(minutes_of(held().history), (std::vector<int>{-1, 0}));
}

TEST_F(ChartReseed, AnotherSymbolOrTimeFrameIsReplacedWhole) {
  hold(series("BTCUSDT", {-5, -4, -3}));
  reseed_chart(cells, series("ETHUSDT", {10, 11}));
  EXPECT_EQ(minutes_of(held().history), (std::vector<int>{10}));
  hold(series("ETHUSDT", {-5, -4, -3}, 100, 5));
  reseed_chart(cells, series("ETHUSDT", {10, 11}));
  EXPECT_EQ(minutes_of(held().history), (std::vector<int>{10}));
  EXPECT_FALSE(capture.find(kGapWarning));
}

TEST(MergeOlderCandles, SortedDedupedAndCapped) {
  ChartSeries s = series("X", {100, 101, 102});
  merge_older_candles(s, {candle(5), candle(3), candle(5, 300), candle(100), candle(4)});
  EXPECT_EQ(minutes_of(s.history), (std::vector<int>{3, 4, 5, 100, 101}));
  EXPECT_EQ(s.history[2].close, Decimal(100));  // the first of two equal open times stays

  std::vector<int> many;
  for (int i = 0; i < 19'999; ++i) many.push_back(i);
  ChartSeries big = series("X", many);  // 19,998 closed + current
  merge_older_candles(big, {candle(-3), candle(-2), candle(-1)});
  EXPECT_EQ(big.history.size(), 19'999u);
  EXPECT_EQ(minutes_of({big.history.front()}), (std::vector<int>{-1}));
}

TEST(ExtendPriceRange, SetsFromFirstThenWidens) {
  ChartSeries s;
  extend_price_range(s, {});
  EXPECT_FALSE(s.range);
  const std::vector<Candle> one{candle(0, 50)};
  extend_price_range(s, one);
  ASSERT_TRUE(s.range);
  EXPECT_EQ(s.range->low, Decimal(49));
  EXPECT_EQ(s.range->high, Decimal(51));
  const std::vector<Candle> more{candle(1, 40), candle(2, 60)};
  extend_price_range(s, more);
  EXPECT_EQ(s.range->low, Decimal(39));
  EXPECT_EQ(s.range->high, Decimal(61));
}

}  // namespace
}  // namespace vantrell::core::exchanges::common
