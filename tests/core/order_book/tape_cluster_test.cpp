#include <gtest/gtest.h>

#include <thread>

#include "base/time/clock.h"
#include "book_fixture.h"
#include "core/order_book/cluster.h"
#include "core/order_book/cluster_view.h"
#include "core/order_book/tape.h"

namespace vantrell::core::order_book {
namespace {

using namespace testing;

DateTime at_ms(std::int64_t ms) {
  return *DateTime::from_timestamp_millis(1'700'000'000'000 + ms);
}

MarketTrade trade(std::int64_t ms, const char* price, const char* qty, bool sell) {
  return {at_ms(ms), D(price), D(qty), sell};
}

TEST(TradeTape, MergesSameSideTradesWithinTheInterval) {
  auto s = make_book();
  tape_add_trade(s, trade(0, "100", "1", true));
  tape_add_trade(s, trade(60, "101", "2", true));
  tape_add_trade(s, trade(120, "99", "1", true));  // 120 ms after the print's first trade
  ASSERT_EQ(s.tape.size(), 2u);
  EXPECT_EQ(s.tape.back().volume, D("3"));
  EXPECT_EQ(s.tape.back().low, D("100"));
  EXPECT_EQ(s.tape.back().high, D("101"));

  auto e = make_book();
  e.settings.trades.extend_grouping = true;
  for (auto ms : {0, 60, 120}) tape_add_trade(e, trade(ms, "100", "1", true));
  ASSERT_EQ(e.tape.size(), 1u);
  EXPECT_EQ(e.tape.front().time, at_ms(120));

  auto sides = make_book();
  tape_add_trade(sides, trade(0, "100", "1", true));
  tape_add_trade(sides, trade(10, "100", "1", false));
  tape_add_trade(sides, trade(20, "100", "1", true));
  tape_add_trade(sides, trade(120, "100", "1", true));  // exactly the interval: a new print
  EXPECT_EQ(sides.tape.size(), 4u);
}

TEST(TradeTape, VolumeUnitAndCapacity) {
  auto q = make_book();
  q.settings.trades.values_in = CurrencyType::Quote;
  tape_add_trade(q, trade(0, "50", "2", false));
  EXPECT_EQ(q.tape.front().volume, D("100"));
  q.symbol.symbol = "MOEX:SBER";
  tape_add_trade(q, trade(500, "50", "2", false));
  EXPECT_EQ(q.tape.front().volume, D("2"));

  auto none = make_book();
  none.settings.trades.visible = 0;
  tape_add_trade(none, trade(0, "1", "1", false));
  EXPECT_TRUE(none.tape.empty());
}

TEST(TradeTape, BatchFeedsRecentTradesOrTheLastThirty) {
  ManualClock clock(at_ms(0) + TimeDelta::hours(1), MonotonicInstant{});
  ScopedManualClock scoped(clock);
  auto s = make_book();
  s.settings.trades.grouping_interval = TimeDelta::zero();  // one print per trade
  s.settings.trades.visible = 1000;
  std::vector<MarketTrade> old;
  for (int i = 0; i < 100; ++i) old.push_back(trade(i * 1000, "100", "1", i % 2 == 0));
  tape_merge_batch(s, old);
  EXPECT_EQ(s.tape.size(), 30u);
  EXPECT_TRUE(s.tape_changed && s.changed);

  auto r = make_book();
  r.settings.trades.grouping_interval = TimeDelta::zero();
  r.settings.trades.visible = 1000;
  std::vector<MarketTrade> mixed;
  for (int i = 0; i < 100; ++i) {
    const std::int64_t ms = i < 50 ? i * 1000 : 3'000'000 + i * 1000;  // last 50 are recent
    mixed.push_back(trade(ms, "100", "1", i % 2 == 0));
  }
  tape_merge_batch(r, mixed);
  EXPECT_EQ(r.tape.size(), 50u);
}

TEST(TradeTape, BackFillGoesBehindNewerLivePrints) {
  ManualClock clock(at_ms(0), MonotonicInstant{});
  ScopedManualClock scoped(clock);
  auto s = make_book();
  s.settings.trades.grouping_interval = TimeDelta::zero();
  tape_add_trade(s, trade(10'000, "105", "1", false));  // live
  tape_add_trade(s, trade(11'000, "106", "1", false));  // live
  tape_merge_batch(s, {trade(1'000, "100", "1", true), trade(2'000, "101", "1", true),
                       trade(10'000, "105", "1", false)});
  ASSERT_EQ(s.tape.size(), 4u);
  EXPECT_EQ(s.tape[0].time, at_ms(11'000));  // the newest live print stays in front
  EXPECT_EQ(s.tape[1].time, at_ms(10'000));  // covered by the batch: counted once
  EXPECT_EQ(s.tape[2].time, at_ms(2'000));
  EXPECT_EQ(s.tape[3].time, at_ms(1'000));
}

ClusterState make_cluster(market::TimeFrame tf = {market::TimeUnit::Minute, 5},
                          std::uint64_t bars = 100) {
  ClusterSettings settings;
  settings.time_frame = tf;
  settings.history_bars = bars;
  return *cluster_new(symbol_with_tick("0.1"), 1, settings);
}

TEST(ClusterBars, Bucketing) {
  const auto t = *DateTime::from_ymd_hms(2024, 1, 1, 10, 7, 59);
  EXPECT_EQ(*cluster_bucket_time(t + TimeDelta::milliseconds(900), {market::TimeUnit::Minute, 5}),
            *DateTime::from_ymd_hms(2024, 1, 1, 10, 5, 0));
  EXPECT_FALSE(cluster_bucket_time(t, {market::TimeUnit::Week, 1}).has_value());
  EXPECT_FALSE(cluster_bucket_time(t, {market::TimeUnit::Minute, 0}).has_value());
  const char* cases[][2] = {
      {"100.24", "100.0"}, {"100.25", "100.5"}, {"100.74", "100.5"}, {"100.75", "101.0"}};
  for (const auto& [price, row] : cases) {
    EXPECT_EQ(*cluster_row_price(D(price), 5, D("0.1")), D(row)) << price;
  }
  EXPECT_EQ(*cluster_row_price(D("7"), 0, D("0.1")), D("0"));
  EXPECT_EQ(clamp_history_bars(0), 1u);
  EXPECT_EQ(clamp_history_bars(5000), 1000u);
  EXPECT_FALSE(cluster_new(symbol_with_tick("0"), 1, {}).has_value());
}

TEST(ClusterBars, BarsSummaryAndCapacity) {
  auto c = make_cluster({market::TimeUnit::Minute, 1}, 3);
  c.values_in_quote = true;
  EXPECT_TRUE(cluster_apply_trade(c, at_ms(0), D("50"), D("2"), true));
  EXPECT_EQ(c.bars.back().rows.at(D("50")).bid_vol, D("100"));
  cluster_apply_trade(c, at_ms(0), D("50.1"), D("1"), false);
  cluster_apply_trade(c, at_ms(0), D("49.9"), D("2"), false);
  const ClusterBar& bar = c.bars.back();
  EXPECT_EQ(bar.delta, D("149.9") - D("100"));
  EXPECT_EQ(bar.poc, D("50"));
  for (int m = 1; m <= 3; ++m) cluster_apply_trade(c, at_ms(m * 60'000), D("50"), D("1"), true);
  EXPECT_EQ(c.bars.size(), 3u);
  EXPECT_EQ(c.bars.front().time, *cluster_bucket_time(at_ms(60'000), c.time_frame));

  ClusterBar tie;
  tie.rows[D("101")] = {D("5"), D("0"), 1};
  tie.rows[D("100")] = {D("0"), D("5"), 1};
  cluster_finalize_bar(tie);
  EXPECT_EQ(tie.poc, D("100"));
}

TEST(ClusterBars, LateTradesGoToTheirOwnBar) {
  auto c = make_cluster({market::TimeUnit::Minute, 1}, 3);
  for (int m : {0, 2, 3}) cluster_apply_trade(c, at_ms(m * 60'000), D("10"), D("1"), true);
  // Minute 1 was never seen: it is inserted in time order, not counted in the newest bar.
  EXPECT_TRUE(cluster_apply_trade(c, at_ms(60'000), D("10"), D("7"), true));
  ASSERT_EQ(c.bars.size(), 3u);
  EXPECT_EQ(c.bars[0].time, *cluster_bucket_time(at_ms(60'000), c.time_frame));
  EXPECT_EQ(c.bars[0].bid_vol, D("7"));
  EXPECT_EQ(c.bars.back().bid_vol, D("1"));
  // Older than every kept bar of a full queue: left out of the bars.
  EXPECT_FALSE(cluster_apply_trade(c, at_ms(-600'000), D("10"), D("1"), true));
}

TEST(ClusterBars, BackgroundRebuildEqualsSynchronous) {
  auto a = make_cluster({market::TimeUnit::Minute, 1});
  auto history = std::make_shared<std::vector<HistoryCell>>();
  history->push_back({at_ms(0), D("10"), D("4"), D("1"), 3});
  a.history = history;
  for (int i = 0; i < 200; ++i) {
    push_recent_trade(a, trade(i * 1700, i % 3 ? "10.1" : "10.2", "0.5", i % 2 == 0));
  }
  auto b = a;
  std::vector<MarketTrade> batch;
  for (int i = 0; i < 50; ++i) batch.push_back(trade(i * 900, "9.9", "1", i % 4 == 0));

  // Background: job on another thread while live trades keep arriving under "the lock".
  auto job = cluster_merge_batch(a, batch);
  ASSERT_TRUE(job.has_value());
  ClusterRebuildResult result;
  std::thread worker([&] { result = cluster_run_job(std::move(*job)); });
  for (int i = 0; i < 20; ++i) push_recent_trade(a, trade(400'000 + i * 500, "10.3", "2", false));
  worker.join();
  cluster_apply_result(a, std::move(result));
  EXPECT_FALSE(a.capture.has_value());

  // Synchronous: the same batch, then the same live trades, then a rebuild under the lock.
  cluster_merge_batch(b, batch);
  for (int i = 0; i < 20; ++i) push_recent_trade(b, trade(400'000 + i * 500, "10.3", "2", false));
  cluster_rebuild(b);

  EXPECT_EQ(a.bars, b.bars);
  EXPECT_EQ(a.trades, b.trades);
}

TEST(ClusterBars, StaleResultsAreDroppedAndOverflowRebuilds) {
  auto c = make_cluster({market::TimeUnit::Minute, 1});
  push_recent_trade(c, trade(0, "10", "1", true));
  auto job = cluster_start_job(c);
  cluster_rebuild(c);  // a newer rebuild
  auto bars = c.bars;
  cluster_apply_result(c, cluster_run_job(job));
  EXPECT_EQ(c.bars, bars);

  // A job outstanding while 20000 live trades arrive: the bars are rebuilt from the ring at
  // the overflow, so the back-filled trades are in them.
  cluster_merge_batch(c, {trade(-120'000, "9", "5", true)});
  for (std::size_t i = 0; i <= kClusterRingCapacity; ++i) {
    push_recent_trade(c, trade(1000 + static_cast<std::int64_t>(i), "10", "1", false));
  }
  EXPECT_FALSE(c.capture.has_value());
  auto full = c;
  cluster_rebuild(full);
  EXPECT_EQ(c.bars, full.bars);
}

TEST(ClusterBars, SettingsChanges) {
  auto c = make_cluster({market::TimeUnit::Minute, 1}, 10);
  for (int m = 0; m < 6; ++m) push_recent_trade(c, trade(m * 60'000, "10", "1", true));
  ClusterSettings s;
  s.time_frame = {market::TimeUnit::Minute, 1};
  s.history_bars = 4;
  s.imbalance_threshold = D("0");
  cluster_apply_settings(c, s);
  EXPECT_EQ(c.bars.size(), 4u);
  EXPECT_EQ(c.imbalance_threshold, D("3"));  // a threshold of 0 is not taken
  s.time_frame = {market::TimeUnit::Minute, 5};
  cluster_apply_settings(c, s);
  EXPECT_EQ(c.bars.size(), 2u);  // rebuilt on 5-minute bars
}

TEST(ClusterView, ImbalancesZonesAndCumulativeDelta) {
  auto book = make_book("0.5");
  book.cluster = *cluster_new(book.symbol, 1, {});
  ClusterState& c = *book.cluster;
  c.imbalance_threshold = D("3");
  c.stacked_min_length = 0;
  ClusterBar bar;
  bar.rows[D("100")] = {D("10"), D("0"), 1};
  bar.rows[D("100.5")] = {D("0"), D("30"), 1};
  cluster_finalize_bar(bar);
  c.bars.push_back(bar);
  c.view_dirty = true;
  auto v = cluster_take_view(book);
  ASSERT_TRUE(v.has_value());
  ASSERT_EQ(v->bars[0].rows.size(), 2u);
  EXPECT_EQ(v->bars[0].rows[0].price, D("100.5"));  // highest first
  EXPECT_TRUE(v->bars[0].rows[0].buy_imbalance);
  EXPECT_FALSE(cluster_take_view(book).has_value());  // nothing changed since

  c.bars[0].rows[D("100.5")].ask_vol = D("29");
  c.view_dirty = true;
  EXPECT_FALSE(cluster_take_view(book)->bars[0].rows[0].buy_imbalance);
  c.bars[0].rows[D("100.5")].ask_vol = D("30");
  c.imbalance_min_volume = D("50");
  c.view_dirty = true;
  EXPECT_FALSE(cluster_take_view(book)->bars[0].rows[0].buy_imbalance);

  // Stacked sell imbalances on the top three rows.
  ClusterBar stacked;
  stacked.rows[D("98.5")] = {D("0"), D("1"), 1};
  stacked.rows[D("99")] = {D("3"), D("1"), 1};
  stacked.rows[D("99.5")] = {D("3"), D("1"), 1};
  stacked.rows[D("100")] = {D("3"), D("1"), 1};
  stacked.rows[D("100.5")] = {D("0"), D("1"), 1};
  c.bars.assign({stacked});
  c.imbalance_min_volume = Decimal();
  c.stacked_min_length = 3;
  c.view_dirty = true;
  auto z = cluster_take_view(book);
  ASSERT_EQ(z->bars[0].stacked_zones.size(), 1u);
  EXPECT_EQ(z->bars[0].stacked_zones[0], (StackedZone{D("100"), D("99"), 3, 0}));

  c.bars.clear();
  for (const char* d : {"5", "-20", "10", "2"}) {
    ClusterBar b;
    b.delta = D(d);
    c.bars.push_back(b);
  }
  c.view_dirty = true;
  auto cd = cluster_take_view(book);
  EXPECT_EQ(cd->bars[1].cum_delta, D("-15"));
  EXPECT_EQ(cd->bars[3].cum_delta, D("-3"));
  EXPECT_EQ(cd->max_cum_delta, D("5"));
  EXPECT_EQ(cd->min_cum_delta, D("-15"));
}

}  // namespace
}  // namespace vantrell::core::order_book
