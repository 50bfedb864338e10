#include "core/exchanges/binance_api/order_book.h"

#include <gtest/gtest.h>

#include "base/serde/serde.h"
#include "core/exchanges/common/depth_stream.h"

namespace vantrell::core::exchanges::binance_api {
namespace {

namespace records = ::vantrell::exchanges::binance::records;
using order_book::SyncAction;

Decimal d(std::string_view t) {
  return Decimal::parse_or_panic(t);
}

records::OrderBookUpdate update(std::string_view json) {
  auto data = records::read_public_data(json);
  EXPECT_TRUE(data.has_value()) << json;
  return std::get<records::OrderBookUpdate>(*data);
}

order_book::OrderBookState book_template() {
  market::Symbol symbol{"BTCUSDT", {"BTC", "USDT"}, d("0.01"), d("0.001")};
  return *order_book::order_book_new(symbol, {});
}

TEST(BinanceDepth, StreamNamesAndSequenceKinds) {
  EXPECT_EQ(depth_stream_name("BTCUSDT"), "btcusdt@depth@100ms");
  EXPECT_EQ(market_stream_name("ETHUSDT", "@aggTrade"), "ethusdt@aggTrade");

  const auto spot = depth_update_message(update(
      R"({"e":"depthUpdate","E":1,"s":"BTCUSDT","U":157,"u":160,"b":[["0.0024","10"]],"a":[]})"));
  const auto* range = std::get_if<order_book::seq::Range>(&spot.sequence);
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->first_id, 157u);
  EXPECT_EQ(range->last_id, 160u);
  ASSERT_EQ(spot.bids.size(), 1u);
  EXPECT_EQ(spot.bids[0].price, d("0.0024"));

  const auto fut = depth_update_message(update(
      R"({"e":"depthUpdate","E":1,"T":1,"s":"BTCUSDT","U":157,"u":160,"pu":149,"b":[],"a":[["1","0"]]})"));
  const auto* linked = std::get_if<order_book::seq::Linked>(&fut.sequence);
  ASSERT_NE(linked, nullptr);
  EXPECT_EQ(linked->prev_last_id, 149u);
}

// The spot resync at connect, end to end from Binance records: updates buffered while the
// snapshot travels, the stale ones dropped, the rest replayed, then a gap asks again.
TEST(BinanceDepth, SpotResyncFromRecords) {
  auto control = stream::new_stream_control<std::optional<order_book::OrderBookState>>();
  common::DepthBookDriver driver(control, book_template(),
                                 depth_sync_policy(market::MarketType::Spot));
  ASSERT_EQ(driver.on_connected(), SyncAction::FetchSnapshot);
  driver.on_update(depth_update_message(
      update(R"({"e":"depthUpdate","E":1,"s":"BTCUSDT","U":1,"u":100,"b":[["9","1"]],"a":[]})")));
  driver.on_update(depth_update_message(update(
      R"({"e":"depthUpdate","E":1,"s":"BTCUSDT","U":101,"u":103,"b":[["10","1"]],"a":[]})")));
  auto snapshot = from_json<records::OrderBook>(
      R"({"lastUpdateId":100,"bids":[["8","1"]],"asks":[["12","1"]]})");
  ASSERT_TRUE(snapshot.has_value());
  EXPECT_EQ(driver.on_snapshot(depth_snapshot_message(*snapshot)), SyncAction::None);
  {
    auto guard = control.slot->lock();
    EXPECT_EQ(guard.value()->last_update_id, 103u);
    EXPECT_EQ(guard.value()->best_bid, d("10"));
    EXPECT_FALSE(guard.value()->bids.contains(d("9")));
  }
  EXPECT_EQ(
      driver.on_update(depth_update_message(update(
          R"({"e":"depthUpdate","E":1,"s":"BTCUSDT","U":105,"u":106,"b":[["11","1"]],"a":[]})"))),
      SyncAction::FetchSnapshot);
  auto guard = control.slot->lock();
  EXPECT_EQ(guard.value()->best_bid, d("10"));
}

// Futures updates link by `pu`: the first one after the snapshot straddles its id and sets the
// baseline; one that starts past the snapshot's next id (updates lost in between) is a gap
// that asks for another snapshot, and nothing of it is applied.
TEST(BinanceDepth, FuturesFirstUpdateMustStraddleTheSnapshot) {
  struct Case {
    const char* first;  // the first update newer than the snapshot (lastUpdateId 100)
    bool applied;
  };
  const Case cases[] = {
      {R"({"e":"depthUpdate","E":1,"s":"BTCUSDT","U":95,"u":104,"pu":94,"b":[["10","1"]],"a":[]})",
       true},
      {R"({"e":"depthUpdate","E":1,"s":"BTCUSDT","U":101,"u":104,"pu":100,"b":[["10","1"]],"a":[]})",
       true},
      {R"({"e":"depthUpdate","E":1,"s":"BTCUSDT","U":102,"u":104,"pu":101,"b":[["10","1"]],"a":[]})",
       false},
  };
  for (const auto& c : cases) {
    auto control = stream::new_stream_control<std::optional<order_book::OrderBookState>>();
    common::DepthBookDriver driver(control, book_template(),
                                   depth_sync_policy(market::MarketType::Futures));
    ASSERT_EQ(driver.on_connected(), SyncAction::FetchSnapshot);
    driver.on_update(depth_update_message(update(c.first)));
    auto snapshot = from_json<records::OrderBook>(
        R"({"lastUpdateId":100,"bids":[["8","1"]],"asks":[["12","1"]]})");
    ASSERT_TRUE(snapshot.has_value());
    const auto after = driver.on_snapshot(depth_snapshot_message(*snapshot));
    EXPECT_EQ(after, c.applied ? SyncAction::None : SyncAction::FetchSnapshot) << c.first;
    // The next linked update follows whatever was applied.
    driver.on_update(depth_update_message(update(
        R"({"e":"depthUpdate","E":1,"s":"BTCUSDT","U":105,"u":106,"pu":104,"b":[["11","1"]],"a":[]})")));
    auto guard = control.slot->lock();
    EXPECT_EQ(guard.value()->last_update_id, c.applied ? 106u : 100u) << c.first;
    EXPECT_EQ(guard.value()->best_bid, c.applied ? d("11") : d("8")) << c.first;
  }
}

}  // namespace
}  // namespace vantrell::core::exchanges::binance_api
