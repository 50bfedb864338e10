// The cluster warm-up's back-fill parameters and its wait for the order book.
#include "src/gui/util/cluster_warmup.h"

#include <gtest/gtest.h>

#include <atomic>

#include "base/log/capture.h"

namespace vantrell::gui::util {
namespace {

using namespace std::chrono_literals;
using core::market::TimeFrame;
using core::market::TimeUnit;

TEST(ClusterWarmup, BackfillParametersFollowTheTimeFrameCap) {
  EXPECT_EQ(cluster_backfill_params({TimeUnit::Minute, 5}, 100, false),
            (ClusterBackfillParams{10, 100, 36, false}));
  EXPECT_EQ(cluster_backfill_params({TimeUnit::Minute, 1}, 0, true),
            (ClusterBackfillParams{10, 1, 1, true}));
  const std::pair<TimeFrame, std::uint32_t> caps[] = {
      {{TimeUnit::Second, 30}, 60}, {{TimeUnit::Minute, 2}, 36}, {{TimeUnit::Minute, 6}, 24},
      {{TimeUnit::Hour, 4}, 24},    {{TimeUnit::Day, 1}, 30},    {{TimeUnit::Week, 1}, 24},
      {{TimeUnit::Month, 1}, 24},   {{TimeUnit::Year, 1}, 24}};
  for (const auto& [tf, cap] : caps) EXPECT_EQ(klines_cap(tf), cap) << tf.to_string();
}

TEST(ClusterWarmup, TheWaitAnswersOnceTheBookIsInitialisedOrGivesUpWithAWarning) {
  Runtime runtime{RuntimeOptions{.worker_threads = 1, .blocking_threads = 1}};
  std::atomic<int> probes{0};
  auto ready_on_third = [&probes] {
    return ++probes >= 3 ? BookStreamState::Disconnected : BookStreamState::NotInitialised;
  };
  auto ok = block_on(runtime, await_order_book_for_cluster_backfill(ready_on_third, "Binance: BTCUSDT",
                                                                    "disk-ring"));
  ASSERT_TRUE(ok);
  EXPECT_TRUE(*ok);
  EXPECT_EQ(probes.load(), 3);

  log::LogCapture capture("trace", log::LogCapture::Scope::Process);
  auto never = [] { return BookStreamState::NotInitialised; };
  auto timed_out = block_on(runtime, await_order_book_for_cluster_backfill(
                                         never, "Binance: BTCUSDT", "history", 120ms));
  ASSERT_TRUE(timed_out);
  EXPECT_FALSE(*timed_out);
  const auto e = capture.find(
      "Cluster backfill timeout — orderbook never initialized (WS depth not arrived in 10s)");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->target, kClusterBackfillLogTarget);
}

}  // namespace
}  // namespace vantrell::gui::util
