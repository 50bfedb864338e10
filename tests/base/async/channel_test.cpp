#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/async/async.h"
#include "tests/base/async/test_support.h"

namespace vantrell {
namespace {

using namespace test;

Awaitable<std::vector<int>> drain(Receiver<int> rx) {
  std::vector<int> out;
  while (auto value = co_await rx.recv()) out.push_back(*value);
  co_return out;
}

TEST(Channel, SendFailsOnceTheReceiverIsGoneAndGivesTheValueBack) {
  auto [tx, rx] = channel<std::string>();
  EXPECT_TRUE(tx.send("first").has_value());
  EXPECT_FALSE(tx.is_closed());
  rx = Receiver<std::string>();
  EXPECT_TRUE(tx.is_closed());
  auto failed = tx.send("second");
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error().value, "second");
  EXPECT_EQ(failed.error().to_string(), "channel closed");
}

TEST(Channel, TryRecvTellsEmptyFromDisconnected) {
  auto [tx, rx] = channel<int>();
  EXPECT_EQ(rx.try_recv().error(), TryRecvError::Empty);
  ASSERT_TRUE(tx.send(1).has_value());
  ASSERT_TRUE(tx.send(2).has_value());
  tx = Sender<int>();
  // Queued values are still delivered after the last sender is gone.
  EXPECT_EQ(rx.try_recv().value(), 1);
  EXPECT_EQ(rx.try_recv().value(), 2);
  EXPECT_EQ(rx.try_recv().error(), TryRecvError::Disconnected);
}

TEST(Channel, RecvEndsWhenEverySenderIsDroppedAndTheQueueIsDrained) {
  Runtime rt(small_runtime());
  auto [tx, rx] = channel<int>();
  auto copy = tx;
  ASSERT_TRUE(tx.send(1).has_value());
  ASSERT_TRUE(copy.send(2).has_value());
  auto task = spawn(rt, drain(std::move(rx)));
  tx = Sender<int>();
  ASSERT_TRUE(copy.send(3).has_value());
  copy = Sender<int>();  // the last sender: recv gives nullopt after the queue
  auto result = block_on(rt, task.join());
  ASSERT_TRUE(result.has_value() && result->has_value());
  EXPECT_EQ(**result, (std::vector<int>{1, 2, 3}));
}

// Producers on plain threads, one consumer task: nothing lost, each producer's order kept.
TEST(Channel, ManyProducersOneConsumer) {
  Runtime rt(small_runtime());
  constexpr int kProducers = 6;
  constexpr int kEach = 2000;
  auto [tx, rx] = channel<int>();
  auto consumer = spawn(rt, drain(std::move(rx)));
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([p, sender = tx] {
      for (int i = 0; i < kEach; ++i) ASSERT_TRUE(sender.send(p * kEach + i).has_value());
    });
  }
  tx = Sender<int>();
  for (auto& producer : producers) producer.join();
  auto result = block_on(rt, consumer.join());
  ASSERT_TRUE(result.has_value() && result->has_value());
  const auto& values = **result;
  ASSERT_EQ(values.size(), static_cast<std::size_t>(kProducers * kEach));
  std::vector<int> last(kProducers, -1);
  for (int v : values) {
    const int p = v / kEach;
    EXPECT_LT(last[p], v);
    last[p] = v;
  }
}

Awaitable<std::expected<int, OneshotError>> await_reply(OneshotReceiver<int> rx) {
  co_return co_await rx.recv();
}

TEST(Oneshot, ReplyReachesTheWaitingTask) {
  Runtime rt(small_runtime());
  auto [tx, rx] = oneshot<int>();
  auto waiter = spawn(rt, await_reply(std::move(rx)));
  std::thread([tx = std::move(tx)]() mutable { ASSERT_TRUE(tx.send(5).has_value()); }).join();
  auto result = block_on(rt, waiter.join());
  ASSERT_TRUE(result.has_value() && result->has_value());
  EXPECT_EQ(result->value().value(), 5);
}

TEST(Oneshot, DroppedSenderWakesTheReceiverWithAnError) {
  Runtime rt(small_runtime());
  auto [tx, rx] = oneshot<int>();
  auto waiter = spawn(rt, await_reply(std::move(rx)));
  tx = OneshotSender<int>();
  auto result = block_on(rt, waiter.join());
  ASSERT_TRUE(result.has_value() && result->has_value());
  ASSERT_FALSE(result->value().has_value());
  EXPECT_EQ(result->value().error(), OneshotError::SenderDropped);
}

TEST(Oneshot, SenderSeesTheReceiverGone) {
  auto [tx, rx] = oneshot<std::string>();
  EXPECT_FALSE(tx.is_closed());
  EXPECT_EQ(rx.try_recv().error(), OneshotError::Empty);
  rx.close();
  EXPECT_TRUE(tx.is_closed());
  auto failed = tx.send("late");
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error(), "late");
}

TEST(Oneshot, TryRecvTakesTheReplyOnce) {
  auto [tx, rx] = oneshot<int>();
  ASSERT_TRUE(tx.send(9).has_value());
  EXPECT_FALSE(tx.valid());
  EXPECT_EQ(rx.try_recv().value(), 9);
  EXPECT_EQ(rx.try_recv().error(), OneshotError::SenderDropped);
}

}  // namespace
}  // namespace vantrell
