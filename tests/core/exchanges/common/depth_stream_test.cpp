#include "core/exchanges/common/depth_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vantrell::core::exchanges::common {
namespace {

using order_book::DepthMessage;
using order_book::PriceQty;
using order_book::SyncAction;

Decimal d(std::string_view t) {
  return Decimal::parse_or_panic(t);
}

order_book::OrderBookState book_template() {
  market::Symbol symbol;
  symbol.symbol = "BTCUSDT";
  symbol.pair = {"BTC", "USDT"};
  symbol.price_precision = d("0.1");
  symbol.size_precision = d("0.001");
  return *order_book::order_book_new(symbol, {});
}

DepthMessage range(std::uint64_t first, std::uint64_t last, std::string_view bid) {
  DepthMessage m;
  m.sequence = order_book::seq::Range{first, last};
  m.bids.push_back(PriceQty{d(bid), d("1")});
  return m;
}

DepthMessage linked(std::uint64_t first, std::uint64_t last, std::uint64_t prev,
                    std::string_view bid) {
  DepthMessage m;
  m.sequence = order_book::seq::Linked{first, last, prev};
  m.bids.push_back(PriceQty{d(bid), d("1")});
  return m;
}

DepthMessage snapshot(std::uint64_t id, std::string_view bid, std::string_view ask) {
  DepthMessage m;
  m.sequence = order_book::seq::Single{id};
  m.bids.push_back(PriceQty{d(bid), d("2")});
  m.asks.push_back(PriceQty{d(ask), d("2")});
  m.is_snapshot = true;
  return m;
}

class DepthDriver : public ::testing::Test {
 protected:
  order_book::OrderBookState book() {
    auto guard = control.slot->lock();
    return *guard.value();
  }
  BookControl control = stream::new_stream_control<std::optional<order_book::OrderBookState>>();
};

TEST_F(DepthDriver, BufferDrainsAfterSnapshotDroppingStaleUpdates) {
  order_book::SyncPolicy policy;
  DepthBookDriver driver(control, book_template(), policy);
  EXPECT_EQ(driver.on_connected(), SyncAction::FetchSnapshot);
  EXPECT_EQ(control.status(), stream::StreamStatus::Live);

  // Updates while the snapshot is fetched wait; no second fetch is asked for.
  EXPECT_EQ(driver.on_update(range(90, 100, "50")), SyncAction::None);  // inside the snapshot
  EXPECT_EQ(driver.on_update(range(99, 105, "60")), SyncAction::None);  // straddles it
  EXPECT_EQ(driver.on_update(range(106, 110, "70")), SyncAction::None);
  EXPECT_EQ(driver.buffered(), 3u);
  EXPECT_EQ(book().best_bid, Decimal());

  control.updated->store(false);
  EXPECT_EQ(driver.on_snapshot(snapshot(100, "40", "80")), SyncAction::None);
  EXPECT_TRUE(control.updated->load());
  EXPECT_EQ(driver.buffered(), 0u);
  const auto b = book();
  EXPECT_EQ(b.last_update_id, 110u);
  EXPECT_EQ(b.best_bid, d("70"));
  EXPECT_EQ(b.sync_state, 0);
  EXPECT_FALSE(b.bids.contains(d("50")));  // the stale update was dropped
}

TEST_F(DepthDriver, GapResyncsAndNothingAfterItIsApplied) {
  DepthBookDriver driver(control, book_template(), {});
  driver.on_connected();
  driver.on_snapshot(snapshot(100, "40", "80"));
  EXPECT_EQ(driver.on_update(range(101, 105, "41")), SyncAction::None);
  EXPECT_EQ(book().best_bid, d("41"));

  EXPECT_EQ(driver.on_update(range(120, 125, "50")), SyncAction::FetchSnapshot);  // gap
  EXPECT_EQ(driver.on_update(range(126, 130, "51")), SyncAction::None);  // one fetch at a time
  EXPECT_EQ(book().best_bid, d("41"));                                   // nothing applied
  EXPECT_EQ(book().last_update_id, 105u);

  EXPECT_EQ(driver.on_snapshot(snapshot(127, "45", "80")), SyncAction::None);
  const auto b = book();
  EXPECT_EQ(b.last_update_id, 130u);  // only the update newer than the snapshot replayed
  EXPECT_EQ(b.best_bid, d("51"));
  EXPECT_FALSE(b.bids.contains(d("50")));
}

TEST_F(DepthDriver, FailedFetchAsksAgainAndReconnectStartsOver) {
  DepthBookDriver driver(control, book_template(), {});
  EXPECT_EQ(driver.on_connected(), SyncAction::FetchSnapshot);
  // An update during the fetch is buffered; the failure itself asks again (the connection
  // loop holds the new fetch back until the cool-down is over), so a quiet symbol that sends
  // no further update still gets its book.
  EXPECT_EQ(driver.on_event(DepthUpdateEvent{range(1, 2, "10")}), SyncAction::None);
  EXPECT_EQ(driver.on_event(DepthSnapshotFailed{"HTTP 500"}), SyncAction::FetchSnapshot);
  EXPECT_EQ(driver.on_event(DepthUpdateEvent{range(2, 3, "10")}), SyncAction::None);
  driver.on_event(DepthSnapshotEvent{snapshot(5, "9", "11")});
  EXPECT_FALSE(driver.awaiting_snapshot());

  // The connection drops: the book turns stale, and the next connection makes it live and
  // waits for a fresh snapshot before applying anything.
  control.slot->mark_stale();
  EXPECT_EQ(driver.on_update(range(6, 7, "9.5")), SyncAction::None);  // not live: ignored
  EXPECT_EQ(driver.on_connected(), SyncAction::FetchSnapshot);
  EXPECT_EQ(control.status(), stream::StreamStatus::Live);
  EXPECT_EQ(book().best_bid, d("9"));  // the old book is shown until the snapshot
  EXPECT_EQ(book().sync_state, 2);     // ... as out of sync
  driver.on_update(range(6, 7, "9.5"));
  EXPECT_EQ(book().best_bid, d("9"));
  driver.on_snapshot(snapshot(8, "8", "11"));
  EXPECT_EQ(book().sync_state, 0);
  EXPECT_EQ(book().best_bid, d("8"));
}

// An applied update's lists go back to the spares; a buffered one stays whole until its
// replay after the snapshot.
TEST_F(DepthDriver, AppliedUpdatesGiveTheirListsBack) {
  DepthBookDriver driver(control, book_template(), {});
  auto& spares = *driver.level_buffers();
  EXPECT_EQ(driver.on_connected(), SyncAction::FetchSnapshot);
  DepthMessage held = range(1, 6, "10");
  held.bids.reserve(64);
  driver.on_update(std::move(held));
  EXPECT_EQ(spares.take().capacity(), 0u);  // kept in the buffer, nothing given back
  driver.on_snapshot(snapshot(5, "9", "11"));
  EXPECT_EQ(book().best_bid, d("10"));  // the buffered update replayed whole

  DepthMessage next = range(7, 8, "10.5");
  next.bids.reserve(128);
  next.asks.reserve(32);
  driver.on_update(std::move(next));
  EXPECT_EQ(book().best_bid, d("10.5"));
  std::vector<std::size_t> given;
  for (auto list = spares.take(); list.capacity() > 0; list = spares.take()) {
    EXPECT_TRUE(list.empty());
    given.push_back(list.capacity());
  }
  std::sort(given.begin(), given.end());
  EXPECT_EQ(given, (std::vector<std::size_t>{32, 128}));
}

TEST_F(DepthDriver, LinkedUpdatesWithBaselinePolicy) {
  order_book::SyncPolicy policy;
  policy.snapshot_links_updates = false;
  DepthBookDriver driver(control, book_template(), policy);
  driver.on_connected();
  driver.on_update(linked(90, 99, 89, "30"));   // older than the snapshot
  driver.on_update(linked(95, 105, 94, "31"));  // straddles it: the baseline
  driver.on_update(linked(106, 108, 105, "32"));
  driver.on_snapshot(snapshot(100, "20", "80"));
  EXPECT_EQ(book().last_update_id, 108u);
  EXPECT_EQ(book().best_bid, d("32"));
  EXPECT_EQ(driver.on_update(linked(110, 112, 109, "33")), SyncAction::FetchSnapshot);
  EXPECT_EQ(book().best_bid, d("32"));
}

}  // namespace
}  // namespace vantrell::core::exchanges::common
