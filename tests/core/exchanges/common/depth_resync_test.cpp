// The order-book connection loop without a network: a reader fed by the test, a snapshot
// fetch that fails once. The failed fetch is asked for again after the cool-down, with or
// without updates meanwhile, and the book then catches up; the reader's end is the
// connection's end.
#include "core/exchanges/common/depth_resync.h"

#include <gtest/gtest.h>

#include <deque>
#include <mutex>

#include "base/async/runtime.h"
#include "tests/support/wait.h"

namespace vantrell::core::exchanges::common {
// Named (not anonymous): records held in coroutine frames must have external linkage.
namespace depth_resync_test {

using namespace std::chrono_literals;
using order_book::DepthMessage;
using order_book::PriceQty;

Decimal d(std::string_view t) {
  return Decimal::parse_or_panic(t);
}

DepthMessage range(std::uint64_t first, std::uint64_t last, std::string_view bid) {
  DepthMessage m;
  m.sequence = order_book::seq::Range{first, last};
  m.bids.push_back(PriceQty{d(bid), d("1")});
  return m;
}

DepthMessage snapshot(std::uint64_t id) {
  DepthMessage m;
  m.sequence = order_book::seq::Single{id};
  m.bids.push_back(PriceQty{d("9"), d("1")});
  m.asks.push_back(PriceQty{d("12"), d("1")});
  m.is_snapshot = true;
  return m;
}

struct Snapshots {
  std::mutex mutex;
  std::deque<std::optional<DepthMessage>> answers;  // none: the fetch fails
  int calls = 0;
};

Awaitable<ApiResult<DepthMessage>> answer(std::shared_ptr<Snapshots> s) {
  std::optional<DepthMessage> next;
  {
    std::lock_guard lock(s->mutex);
    ++s->calls;
    if (!s->answers.empty()) {
      next = std::move(s->answers.front());
      s->answers.pop_front();
    }
  }
  if (!next) co_return std::unexpected(ErrorBox::from_text("snapshot refused"));
  co_return std::move(*next);
}

Awaitable<stream::ConnectionResult> forward(std::shared_ptr<Receiver<DepthMessage>> feed,
                                            Sender<DepthResync::Event> events) {
  for (;;) {
    auto receiving = feed->recv();
    auto message = co_await std::move(receiving);
    if (!message) co_return std::unexpected(ErrorBox::from_text("Connection closed"));
    DepthUpdateEvent event{std::move(*message)};
    (void)events.send(DepthResync::Event(std::move(event)));
  }
}

class DepthResyncLoop : public ::testing::Test {
 protected:
  DepthResyncLoop() {
    // The fetch at connect fails; the next one answers.
    snapshots->answers.push_back(std::nullopt);
    snapshots->answers.push_back(snapshot(100));
  }

  static order_book::OrderBookState book_template() {
    market::Symbol symbol;
    symbol.symbol = "BTCUSDT";
    symbol.price_precision = d("0.1");
    return *order_book::order_book_new(symbol, {});
  }

  // Runs one connection over a reader the test feeds.
  TaskHandle<stream::ConnectionResult> connect() {
    auto [tx, rx] = vantrell::channel<DepthMessage>();
    feed_tx = std::move(tx);
    auto feed = std::make_shared<Receiver<DepthMessage>>(std::move(rx));
    DepthResync::Reader reader = [feed](Sender<DepthResync::Event> events) {
      return forward(feed, std::move(events));
    };
    return spawn(rt, resync.run(std::move(reader), stream::StreamEnv::system()));
  }

  std::optional<std::uint64_t> last_update_id() {
    auto slot = control.slot->lock();
    if (!slot.value()) return std::nullopt;
    return slot.value()->last_update_id;
  }

  int calls() {
    std::lock_guard lock(snapshots->mutex);
    return snapshots->calls;
  }

  Runtime rt{RuntimeOptions{.worker_threads = 2}};
  BookControl control = stream::new_stream_control<std::optional<order_book::OrderBookState>>();
  std::shared_ptr<Snapshots> snapshots = std::make_shared<Snapshots>();
  std::shared_ptr<FetchGate> in_flight = std::make_shared<FetchGate>(0);
  DepthResync resync{DepthBookDriver(control, book_template(), {}),
                     [s = snapshots] { return answer(s); }, in_flight, 100ms,
                     "vantrell_core::exchanges::common::depth_resync"};
  Sender<DepthMessage> feed_tx;
};

TEST_F(DepthResyncLoop, FailedSnapshotIsFetchedAgainAfterTheCooldown) {
  auto running = connect();
  // An update around the failed fetch (before or after its answer) is kept, and no second
  // fetch starts before the cool-down is over.
  (void)feed_tx.send(range(99, 101, "10"));
  ASSERT_TRUE(test::wait_until([&] { return resync.updates_handled() == 1; }, 5s));
  EXPECT_EQ(calls(), 1);
  // Once the cool-down is over the snapshot comes, and the buffered update follows it.
  ASSERT_TRUE(test::wait_until([&] { return last_update_id() == 101u; }, 5s));
  EXPECT_EQ(calls(), 2);
  {
    auto slot = control.slot->lock();
    EXPECT_EQ(slot.status(), stream::StreamStatus::Live);
    EXPECT_EQ(slot.value()->best_bid, d("10"));
  }

  feed_tx = Sender<DepthMessage>();  // the connection ends
  auto joined = *block_on(rt, running.join());
  ASSERT_TRUE(joined.has_value());
  const stream::ConnectionResult& ended = *joined;
  ASSERT_FALSE(ended.has_value());
  EXPECT_EQ(ended.error().to_string(), "Connection closed");
}

TEST_F(DepthResyncLoop, QuietSymbolGetsItsBookAfterAFailedFetch) {
  auto running = connect();
  // No update ever comes: the failed fetch alone asks again after the cool-down.
  ASSERT_TRUE(test::wait_until([&] { return last_update_id() == 100u; }, 5s));
  EXPECT_EQ(calls(), 2);
  feed_tx = Sender<DepthMessage>();
  (void)block_on(rt, running.join());
}

// The bootstrap and the resync of one subscription may overlap: the one that ends first
// leaves the other's hold (and its cool-down) in place.
TEST(FetchGate, OneFetchEndingKeepsTheOthersHold) {
  auto gate = std::make_shared<FetchGate>(0);
  {
    FetchHold bootstrap(gate);
    {
      FetchHold resync(gate);
      FetchHold moved(std::move(resync));
    }
    EXPECT_EQ(gate->load(), 1u);
  }
  EXPECT_EQ(gate->load(), 0u);
}

}  // namespace depth_resync_test
}  // namespace vantrell::core::exchanges::common
