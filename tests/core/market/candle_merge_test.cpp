#include <gtest/gtest.h>

#include <vector>

#include "base/log/capture.h"
#include "base/time/clock.h"
#include "core/market/candle.h"
#include "test_util.h"

namespace vantrell::core::market {
namespace {

using testing::at;
using testing::candle;
using testing::dec;
using Kind = CandleMerge::Kind;

constexpr std::uint32_t kOne = 1;
constexpr TimeUnit kMinute = TimeUnit::Minute;

// The one-minute candle [10:00:00.000, 10:00:59.999].
Candle ten_o_clock() {
  return candle("2024-05-01T10:00:00Z", "2024-05-01T10:00:59.999Z", "100", "110", "95", "105", "10",
                "1000");
}

CandleTrade trade(const char* time, const char* price, const char* qty) {
  return CandleTrade{at(time), dec(price), dec(qty)};
}

void expect_flat(const Candle& c, const char* open_time, const char* price) {
  SCOPED_TRACE(open_time);
  EXPECT_EQ(c.open_time, at(open_time));
  EXPECT_EQ(c.close_time, c.open_time + TimeDelta::seconds(60) - TimeDelta::milliseconds(1));
  EXPECT_EQ(c.open, dec(price));
  EXPECT_EQ(c.high, dec(price));
  EXPECT_EQ(c.low, dec(price));
  EXPECT_EQ(c.close, dec(price));
  EXPECT_TRUE(c.volume.is_zero());
  EXPECT_TRUE(c.quote_volume.is_zero());
}

TEST(KlineMergeUpdate, LaterBucketCompletesCurrentAndFillsGapsAtTheOldClose) {
  Candle current = ten_o_clock();
  const Candle incoming = candle("2024-05-01T10:03:00Z", "2024-05-01T10:03:59.999Z", "106", "107",
                                 "104", "104", "3", "312");
  CandleMerge m = kline_merge_update(current, incoming, kOne, kMinute);
  ASSERT_EQ(m.kind, Kind::Closed);
  ASSERT_EQ(m.completed.size(), 3u);
  EXPECT_EQ(m.completed[0], ten_o_clock());
  expect_flat(m.completed[1], "2024-05-01T10:01:00Z", "105");
  expect_flat(m.completed[2], "2024-05-01T10:02:00Z", "105");
  EXPECT_EQ(current, incoming);
}

TEST(KlineMergeUpdate, NextBucketCompletesOnlyTheCurrentCandle) {
  Candle current = ten_o_clock();
  const Candle incoming =
      candle("2024-05-01T10:01:00Z", "2024-05-01T10:01:59.999Z", "105", "105", "105", "105", "1");
  CandleMerge m = kline_merge_update(current, incoming, kOne, kMinute);
  ASSERT_EQ(m.kind, Kind::Closed);
  ASSERT_EQ(m.completed.size(), 1u);
  EXPECT_EQ(m.completed[0], ten_o_clock());
  EXPECT_EQ(current, incoming);
}

TEST(KlineMergeUpdate, SameBucketByVolume) {
  {
    // Higher volume: close, high, low and volumes taken over; open and times stay.
    Candle current = ten_o_clock();
    const Candle incoming = candle("2024-05-01T10:00:00Z", "2024-05-01T10:00:59.999Z", "999", "120",
                                   "90", "118", "12", "1300");
    EXPECT_EQ(kline_merge_update(current, incoming, kOne, kMinute).kind, Kind::Updated);
    Candle expected = ten_o_clock();
    expected.close = dec("118");
    expected.high = dec("120");
    expected.low = dec("90");
    expected.volume = dec("12");
    expected.quote_volume = dec("1300");
    EXPECT_EQ(current, expected);
  }
  {
    // Lower volume: the exchange restarted the bucket, the candle is replaced whole.
    Candle current = ten_o_clock();
    const Candle incoming = candle("2024-05-01T10:00:00Z", "2024-05-01T10:00:59.999Z", "101", "102",
                                   "100", "101", "2", "202");
    CandleMerge m = kline_merge_update(current, incoming, kOne, kMinute);
    EXPECT_EQ(m.kind, Kind::Closed);
    EXPECT_TRUE(m.completed.empty());
    EXPECT_EQ(current, incoming);
  }
  {
    // Older open time: ignored.
    Candle current = ten_o_clock();
    const Candle incoming =
        candle("2024-05-01T09:59:00Z", "2024-05-01T09:59:59.999Z", "1", "1", "1", "1", "100");
    EXPECT_EQ(kline_merge_update(current, incoming, kOne, kMinute).kind, Kind::Ignored);
    EXPECT_EQ(current, ten_o_clock());
  }
}

TEST(KlineMergeUpdate, CandlesClosingAtTheNextOpenRollOverOnTheOpenTime) {
  // Some exchanges close a candle at the next bucket's open. The next bucket's first update
  // (open time equal to the old close time, higher volume) must not be merged into the old
  // candle.
  Candle current =
      candle("2024-05-01T10:00:00Z", "2024-05-01T10:01:00Z", "100", "110", "95", "105", "10");
  const Candle incoming =
      candle("2024-05-01T10:01:00Z", "2024-05-01T10:02:00Z", "105", "108", "104", "107", "50");
  CandleMerge m = kline_merge_update(current, incoming, kOne, kMinute);
  ASSERT_EQ(m.kind, Kind::Closed);
  ASSERT_EQ(m.completed.size(), 1u);
  EXPECT_EQ(m.completed[0].open_time, at("2024-05-01T10:00:00Z"));
  EXPECT_EQ(m.completed[0].volume, dec("10"));
  EXPECT_EQ(current, incoming);
}

TEST(KlineMergeUpdate, MonthBucketsFollowTheCalendar) {
  Candle current =
      candle("2024-01-31T00:00:00Z", "2024-02-28T23:59:59.999Z", "1", "2", "1", "2", "5");
  const Candle incoming =
      candle("2024-03-29T00:00:00Z", "2024-04-28T23:59:59.999Z", "3", "3", "3", "3", "1");
  CandleMerge m = kline_merge_update(current, incoming, kOne, TimeUnit::Month);
  ASSERT_EQ(m.kind, Kind::Closed);
  ASSERT_EQ(m.completed.size(), 2u);
  EXPECT_EQ(m.completed[1].open_time, at("2024-02-29T00:00:00Z"));
  EXPECT_EQ(m.completed[1].close_time, at("2024-03-28T23:59:59.999Z"));
  EXPECT_EQ(m.completed[1].close, dec("2"));
}

TEST(KlineMergeUpdate, AbsurdJumpIsLoggedAndSkipped) {
  log::LogCapture logs;
  Candle current = ten_o_clock();
  // A timestamp read in the wrong unit lands centuries ahead.
  const Candle absurd =
      candle("2999-05-01T10:00:00Z", "2999-05-01T10:00:59.999Z", "1", "1", "1", "1", "1");
  EXPECT_EQ(kline_merge_update(current, absurd, kOne, kMinute).kind, Kind::Ignored);
  EXPECT_EQ(current, ten_o_clock());
  auto event = logs.find("Candle input skipped: jump past the gap limit");
  ASSERT_TRUE(event);
  EXPECT_EQ(event->level, LogLevel::Warn);
  EXPECT_EQ(event->field_text("time_frame"), "1m");

  // Exactly at the limit is filled; one more period is refused (month frames step).
  Candle c = ten_o_clock();
  const Candle at_limit =
      candle("2024-05-01T10:04:00Z", "2024-05-01T10:04:59.999Z", "1", "1", "1", "1", "1");
  EXPECT_EQ(kline_merge_update(c, at_limit, kOne, kMinute, 3).completed.size(), 4u);
  c = ten_o_clock();
  const Candle past_limit =
      candle("2024-05-01T10:05:00Z", "2024-05-01T10:05:59.999Z", "1", "1", "1", "1", "1");
  EXPECT_EQ(kline_merge_update(c, past_limit, kOne, kMinute, 3).kind, Kind::Ignored);
  Candle month =
      candle("2024-01-01T00:00:00Z", "2024-01-31T23:59:59.999Z", "1", "1", "1", "1", "1");
  const Candle far =
      candle("2024-06-01T00:00:00Z", "2024-06-30T23:59:59.999Z", "1", "1", "1", "1", "1");
  EXPECT_EQ(kline_merge_update(month, far, kOne, TimeUnit::Month, 3).kind, Kind::Ignored);
  EXPECT_EQ(kline_merge_update(month, far, kOne, TimeUnit::Month, 4).completed.size(), 5u);
}

TEST(KlineMergeUpdate, ZeroIntervalNeverLoops) {
  log::LogCapture logs;
  Candle current = ten_o_clock();
  const Candle later =
      candle("2024-05-01T10:05:00Z", "2024-05-01T10:05:59.999Z", "1", "1", "1", "1", "1");
  EXPECT_EQ(kline_merge_update(current, later, 0, kMinute).kind, Kind::Ignored);
  EXPECT_TRUE(logs.contains(LogLevel::Warn, "Candle input skipped: time frame does not advance"));
  EXPECT_EQ(kline_merge_trade(current, trade("2024-05-01T10:00:30Z", "1", "1"), 0, kMinute).kind,
            Kind::Ignored);
}

TEST(KlineMergeTrade, InsideTheBucketMovesPricesAndAddsVolume) {
  Candle current = ten_o_clock();
  EXPECT_EQ(
      kline_merge_trade(current, trade("2024-05-01T10:00:20Z", "100", "2"), kOne, kMinute).kind,
      Kind::Updated);
  Candle expected = ten_o_clock();
  expected.close = dec("100");
  expected.volume = dec("12");
  expected.quote_volume = dec("1200");
  EXPECT_EQ(current, expected);

  EXPECT_EQ(
      kline_merge_trade(current, trade("2024-05-01T10:00:30Z", "111", "1"), kOne, kMinute).kind,
      Kind::Updated);
  EXPECT_EQ(current.high, dec("111"));
  EXPECT_EQ(
      kline_merge_trade(current, trade("2024-05-01T10:00:40Z", "94.5", "0.5"), kOne, kMinute).kind,
      Kind::Updated);
  EXPECT_EQ(current.low, dec("94.5"));
  EXPECT_EQ(current.close, dec("94.5"));
  EXPECT_EQ(current.volume, dec("13.5"));
  EXPECT_EQ(current.quote_volume, dec("1358.25"));
}

TEST(KlineMergeTrade, BucketEdges) {
  {
    // Exactly at the close time: still this bucket.
    Candle current = ten_o_clock();
    EXPECT_EQ(
        kline_merge_trade(current, trade("2024-05-01T10:00:59.999Z", "106", "1"), kOne, kMinute)
            .kind,
        Kind::Updated);
    EXPECT_EQ(current.open_time, at("2024-05-01T10:00:00Z"));
  }
  {
    // One millisecond later: the next bucket opens with the trade.
    Candle current = ten_o_clock();
    CandleMerge m =
        kline_merge_trade(current, trade("2024-05-01T10:01:00Z", "106", "2"), kOne, kMinute);
    ASSERT_EQ(m.kind, Kind::Closed);
    ASSERT_EQ(m.completed.size(), 1u);
    EXPECT_EQ(m.completed[0], ten_o_clock());
    EXPECT_EQ(current, candle("2024-05-01T10:01:00Z", "2024-05-01T10:01:59.999Z", "106", "106",
                              "106", "106", "2", "212"));
  }
  {
    // Before the bucket: ignored.
    Candle current = ten_o_clock();
    EXPECT_EQ(
        kline_merge_trade(current, trade("2024-05-01T09:59:59.999Z", "1", "1"), kOne, kMinute).kind,
        Kind::Ignored);
    EXPECT_EQ(current, ten_o_clock());
  }
}

TEST(KlineMergeTrade, GapsBeforeTheTradesBucketAreFlatAtTheLastClose) {
  Candle current = ten_o_clock();
  CandleMerge m =
      kline_merge_trade(current, trade("2024-05-01T10:02:30.5Z", "120", "0.1"), kOne, kMinute);
  ASSERT_EQ(m.kind, Kind::Closed);
  ASSERT_EQ(m.completed.size(), 2u);
  EXPECT_EQ(m.completed[0], ten_o_clock());
  expect_flat(m.completed[1], "2024-05-01T10:01:00Z", "105");
  EXPECT_EQ(current, candle("2024-05-01T10:02:00Z", "2024-05-01T10:02:59.999Z", "120", "120", "120",
                            "120", "0.1", "12.0"));
}

TEST(KlineMergeTrade, OverflowingVolumesDropTheTrade) {
  log::LogCapture logs;
  Candle current = ten_o_clock();
  current.volume = Decimal::max_value();
  EXPECT_EQ(kline_merge_trade(current, trade("2024-05-01T10:00:10Z", "1", "1"), kOne, kMinute).kind,
            Kind::Ignored);
  EXPECT_EQ(current.close, dec("105"));
  EXPECT_TRUE(logs.contains(LogLevel::Warn, "Trade skipped: candle volume overflowed"));

  current = ten_o_clock();
  const CandleTrade huge{at("2024-05-01T10:03:00Z"), Decimal::max_value(), dec("2")};
  EXPECT_EQ(kline_merge_trade(current, huge, kOne, kMinute).kind, Kind::Ignored);
  EXPECT_EQ(current, ten_o_clock());
  EXPECT_TRUE(logs.contains(LogLevel::Warn, "Trade skipped: price × qty overflowed"));
}

TEST(CandleFromKline, CloseTimeAndExchangeAdjustments) {
  KlineFields k;
  k.open_time = at("2024-05-01T10:00:00Z");
  k.open = dec("1");
  k.high = dec("3");
  k.low = dec("0.5");
  k.close = dec("2");
  k.volume = dec("10");
  auto c = candle_from_kline(k, TimeFrame{TimeUnit::Hour, 4});
  ASSERT_TRUE(c);
  EXPECT_EQ(c->close_time, at("2024-05-01T13:59:59.999Z"));
  EXPECT_EQ(c->high, dec("3"));
  EXPECT_TRUE(c->quote_volume.is_zero());

  auto month = candle_from_kline(KlineFields{.open_time = at("2024-01-31T00:00:00Z")},
                                 TimeFrame{TimeUnit::Month, 1});
  ASSERT_TRUE(month);
  EXPECT_EQ(month->close_time, at("2024-02-28T23:59:59.999Z"));

  auto scaled = candle_from_kline(
      k, TimeFrame{TimeUnit::Minute, 1},
      KlineOptions{.contract_size = dec("0.01"), .quote_volume_from_close = true});
  ASSERT_TRUE(scaled);
  EXPECT_EQ(scaled->volume, dec("0.1"));
  EXPECT_EQ(scaled->quote_volume, dec("0.2"));

  log::LogCapture logs;
  k.volume = Decimal::max_value();
  EXPECT_FALSE(candle_from_kline(k, TimeFrame{TimeUnit::Minute, 1},
                                 KlineOptions{.contract_size = dec("10")}));
  EXPECT_TRUE(logs.contains(LogLevel::Warn, "Kline dropped: volume × contract size overflowed"));
  EXPECT_FALSE(
      candle_from_kline(KlineFields{.open_time = DateTime::max()}, TimeFrame{TimeUnit::Minute, 1}));
  EXPECT_TRUE(logs.contains(LogLevel::Warn, "Kline dropped: close time out of range"));
}

TEST(CandleFromKline, TimestampsConvertExactlyOrFallBack) {
  EXPECT_EQ(kline_time_from_millis(1714557600123, OutOfRangeTime::Now),
            at("2024-05-01T10:00:00.123Z"));
  EXPECT_EQ(kline_time_from_millis(-1, OutOfRangeTime::Now), at("1969-12-31T23:59:59.999Z"));
  EXPECT_EQ(kline_time_from_seconds(1714557600, OutOfRangeTime::UnixEpoch),
            at("2024-05-01T10:00:00Z"));
  EXPECT_EQ(kline_time_from_seconds(INT64_MAX, OutOfRangeTime::UnixEpoch), DateTime());
  ManualClock clock;
  ScopedManualClock scoped(clock);
  EXPECT_EQ(kline_time_from_seconds(INT64_MIN, OutOfRangeTime::Now), clock.wall_now());
}

TEST(CandleFromKline, HistoryIsKeyedByOpenTimeLaterDuplicateWins) {
  std::vector<Candle> rows = {
      candle("2024-05-01T10:02:00Z", "2024-05-01T10:02:59.999Z", "3", "3", "3", "3", "1"),
      candle("2024-05-01T10:00:00Z", "2024-05-01T10:00:59.999Z", "1", "1", "1", "1", "1"),
      candle("2024-05-01T10:02:00Z", "2024-05-01T10:02:59.999Z", "4", "4", "4", "4", "1"),
  };
  auto sorted = rows;
  sort_candles_by_open_time(sorted);
  EXPECT_EQ(sorted[1].open, dec("3"));  // stable: equal open times keep their order
  auto by_open = candles_by_open_time(rows);
  ASSERT_EQ(by_open.size(), 2u);
  EXPECT_EQ(by_open.begin()->second.open, dec("1"));
  EXPECT_EQ(by_open.rbegin()->second.open, dec("4"));
}

}  // namespace
}  // namespace vantrell::core::market
