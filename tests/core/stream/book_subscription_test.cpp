#include <gtest/gtest.h>

#include <optional>

#include "core/stream/book_subscription.h"
#include "core/stream/tickers.h"

namespace vantrell::core::stream {
namespace {

struct FakeBook {
  int levels = 0;
  SharedBookCell shared_handle;
  bool changed = false;
};
using BookSlot = std::optional<FakeBook>;

TEST(StreamSharedBookCell, SharedOnlyWithAPublishedBook) {
  auto control = new_stream_control<BookSlot>();
  FakeBook working;
  auto lone = ensure_shared_stream_handle(control, working);
  EXPECT_EQ(working.shared_handle, lone);
  EXPECT_TRUE(working.changed);
  EXPECT_FALSE(control.updated->load());

  {
    auto slot = control.slot->lock();
    slot.value().emplace();
    slot.set_status(StreamStatus::Live);
  }
  FakeBook a;
  FakeBook b;
  auto first = ensure_shared_stream_handle(control, a);
  EXPECT_TRUE(control.take_updated());
  auto second = ensure_shared_stream_handle(control, b);
  EXPECT_FALSE(control.take_updated());  // created only once
  EXPECT_EQ(first, second);
  EXPECT_NE(first, lone);
  EXPECT_EQ((*control.slot->lock())->shared_handle, first);
  EXPECT_TRUE((*control.slot->lock())->changed);
}

// ---- Tickers ------------------------------------------------------------------------------

BestOffer offer(std::string symbol, int bid) {
  return BestOffer{std::move(symbol), Decimal(bid), Decimal(bid + 1), DateTime()};
}

TEST(StreamBestOffer, FirstEventOfAConnectionPublishesLaterOnesOnlyWhileLive) {
  auto control = new_stream_control<BestOfferSlot>();
  {
    BestOfferPublisher connection(control);
    EXPECT_TRUE(connection.publish(offer("BTCUSDT", 100)));
    EXPECT_EQ(control.status(), StreamStatus::Live);
    EXPECT_TRUE(connection.publish(offer("BTCUSDT", 101)));
    EXPECT_EQ((*control.slot->lock())->bid, Decimal(101));
  }
  // The connection was lost: Stale keeps the last offer until the next connection publishes.
  control.slot->mark_stale();
  control.status_changed->store(false);
  BestOfferPublisher next(control);
  EXPECT_TRUE(next.publish(offer("BTCUSDT", 200)));  // whatever came before it
  EXPECT_EQ(control.status(), StreamStatus::Live);
  EXPECT_TRUE(control.status_changed->load());
  control.slot->mark_stale();
  EXPECT_FALSE(next.publish(offer("BTCUSDT", 300)));
  EXPECT_EQ((*control.slot->lock())->bid, Decimal(200));
}

}  // namespace
}  // namespace vantrell::core::stream
