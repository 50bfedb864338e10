#include "base/async/redraw_signal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace vantrell {
namespace {

TEST(RedrawSignal, RaiseWakesOnceUntilTaken) {
  RedrawSignal signal;
  int wakes = 0;
  signal.set_waker([&] { ++wakes; });
  EXPECT_FALSE(signal.take());
  signal.raise();
  signal.raise();
  signal.raise();
  EXPECT_EQ(wakes, 1);
  EXPECT_TRUE(signal.is_raised());
  EXPECT_TRUE(signal.take());
  EXPECT_FALSE(signal.take());
  signal.raise();
  EXPECT_EQ(wakes, 2);
}

TEST(RedrawSignal, RaiseWithoutWakerOnlySetsFlag) {
  RedrawSignal signal;
  signal.raise();
  EXPECT_TRUE(signal.take());
}

TEST(RedrawSignal, ReplacedWakerIsUsedForLaterRaises) {
  RedrawSignal signal;
  int first = 0, second = 0;
  signal.set_waker([&] { ++first; });
  signal.raise();
  signal.set_waker([&] { ++second; });
  signal.raise();  // still raised: no wake
  ASSERT_TRUE(signal.take());
  signal.raise();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

// Many threads raising between two takes cost one wake per take.
TEST(RedrawSignal, RaisesFromManyThreadsCoalesce) {
  RedrawSignal signal;
  std::atomic<int> wakes{0};
  signal.set_waker([&] { wakes.fetch_add(1); });
  constexpr int kThreads = 8;
  constexpr int kRounds = 200;
  for (int round = 0; round < kRounds; ++round) {
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&] {
        ready.fetch_add(1);
        while (ready.load() < kThreads) {
        }
        for (int i = 0; i < 10; ++i) signal.raise();
      });
    }
    for (auto& thread : threads) thread.join();
    ASSERT_EQ(wakes.load(), round + 1) << "round " << round;
    ASSERT_TRUE(signal.take());
  }
}

TEST(RedrawSignal, GlobalIsOneInstance) {
  EXPECT_EQ(&RedrawSignal::global(), &RedrawSignal::global());
  RedrawSignal::global().take();
  request_redraw();
  EXPECT_TRUE(RedrawSignal::global().take());
}

}  // namespace
}  // namespace vantrell
