#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>

#include "base/async/async.h"
#include "base/async/runtime.h"
#include "core/exchanges/api/registry.h"
#include "core/exchanges/okx_api/adapter.h"
#include "core/exchanges/okx_api/market_streams.h"
#include "exchanges/okx/rest/endpoints.h"
#include "tests/support/okx/okx_sim.h"
#include "tests/support/test_certificates.h"
#include "tests/support/wait.h"

namespace vantrell::core::exchanges::okx_api {
namespace {

namespace records = ::vantrell::exchanges::okx::records;
using test::OkxLevels;

Decimal d(std::string_view text) { return Decimal::parse_or_panic(text); }

TEST(OkxBookChecksum, MatchesTheSimulatorsIndependentComputation) {
  // The levels as OKX writes them: "0.10" is not "0.1" in the checksum.
  OkxLevels bids{{"100.10", "1.50"}, {"100.00", "2"}, {"99.5", "0.001"}};
  OkxLevels asks{{"100.20", "3"}, {"100.30", "4.00"}};
  OkxChecksumBook book;
  std::vector<records::LevelRow> b, a;
  for (auto& [p, s] : bids) b.push_back({p, s, "0", "1"});
  for (auto& [p, s] : asks) a.push_back({p, s, "0", "1"});
  ASSERT_TRUE(book.apply(b, a));
  EXPECT_EQ(book.checksum(), test::okx_sim_book_checksum(bids, asks));
  // A removal and a change.
  ASSERT_TRUE(book.apply({{"100.00", "0", "0", "0"}}, {{"100.20", "2.5", "0", "1"}}));
  test::OkxSimBook sim;
  sim.apply(bids, asks);
  sim.apply({{"100.00", "0"}}, {{"100.20", "2.5"}});
  EXPECT_EQ(book.checksum(), sim.checksum());
}

exchange_core::HttpClientSettings test_http() {
  exchange_core::HttpClientSettings s;
  s.use_system_proxy = false;
  s.ca_file = test::test_certificates().ca_file.string();
  s.request_timeout = std::chrono::seconds(10);
  return s;
}

class OkxBookStream : public ::testing::Test {
 protected:
  OkxBookStream()
      : endpoints(::vantrell::exchanges::okx::OkxEndpoints{
            .rest = rest.base_url(),
            .market_rest = rest.base_url(),
            .ws_public = pub.url("/ws/v5/public"),
            .ws_private = pub.url("/ws/v5/private"),
            .ws_business = pub.url("/ws/v5/business"),
            .ws_ca_file = test::test_certificates().ca_file.string()}) {
    register_okx_adapter(registry, OkxAdapterOptions{test_http()});
    AdapterInputs inputs;
    inputs.exchange = Exchange{ExchangeName::Okx, MarketType::Spot};
    records::SpotInstrument spot;
    spot.inst_id = "BTC-USDT";
    spot.base_ccy = "BTC";
    spot.quote_ccy = "USDT";
    spot.tick_sz = d("0.1");
    spot.lot_sz = d("0.0001");
    spot.state = "live";
    inputs.metadata =
        CachedMetadata::make(records::OkxCachedMetadata(records::SpotMetadata{{spot}}));
    auto result = block_on(rt, registry.find(ExchangeName::Okx)->construct(std::move(inputs)));
    adapter = std::move(**result);
    api = static_cast<OkxApi*>(adapter.get());
    OrderBookSubscription sub;
    sub.symbol = "BTCUSDT";
    sub.subscriber_number = 1;
    handle = *block_on(rt, [](OkxApi* api, OrderBookSubscription s) -> Awaitable<OrderBookSubscriptionHandle> {
      co_return api->subscribe_order_book(std::move(s));
    }(api, std::move(sub)));
  }

  // Waits until the book has subscribed `count` times (acknowledged by the simulator).
  bool subscribed(std::size_t count) {
    return test::wait_until([&] {
      std::size_t n = 0;
      for (const auto& c : pub.commands()) n += c.find(R"("op":"subscribe")") != std::string::npos;
      return n >= count;
    });
  }

  std::optional<Decimal> best_bid() {
    auto slot = handle.book.slot->lock();
    if (slot.status() != stream::StreamStatus::Live || !slot.value()) return std::nullopt;
    return slot.value()->best_bid;
  }

  int sync_state() {
    auto slot = handle.book.slot->lock();
    return slot.value() ? static_cast<int>(slot.value()->sync_state) : -1;
  }

  std::string frame(std::string_view action, const OkxLevels& bids, const OkxLevels& asks,
                    std::int64_t seq, std::int64_t prev) {
    if (action == "snapshot") book = test::OkxSimBook{};
    book.apply(bids, asks);
    return test::okx_book_frame("BTC-USDT", action, bids, asks, seq, prev, book.checksum());
  }

  Runtime rt{RuntimeOptions{.worker_threads = 2}};
  test::OkxRestSim rest;
  test::OkxPublicSim pub;
  ::vantrell::exchanges::okx::ScopedOkxEndpoints endpoints;
  AdapterRegistry registry;
  AdapterBox adapter;
  OkxApi* api = nullptr;
  OrderBookSubscriptionHandle handle;
  test::OkxSimBook book;
};

// Snapshot then updates in sequence; an update before the snapshot is dropped; a gap and a
// checksum mismatch are never applied and subscribe the channel again, whose new snapshot
// brings the book back.
TEST_F(OkxBookStream, SequenceChecksumAndResync) {
  ASSERT_TRUE(subscribed(1));
  pub.push({frame("update", {{"99.0", "1"}}, {}, 5, 4)});  // before any snapshot: dropped
  book = test::OkxSimBook{};
  pub.push({frame("snapshot", {{"100.0", "1"}, {"99.9", "2"}}, {{"100.1", "1"}}, 10, -1)});
  ASSERT_TRUE(test::wait_until([&] { return best_bid() == d("100.0"); }));
  pub.push({frame("update", {{"100.0", "0"}}, {}, 11, 10)});
  ASSERT_TRUE(test::wait_until([&] { return best_bid() == d("99.9"); }));

  // A gap: seq 13 follows 12, which never came.
  pub.push({frame("update", {{"99.95", "5"}}, {}, 13, 12)});
  ASSERT_TRUE(subscribed(2));
  EXPECT_EQ(best_bid(), d("99.9"));  // nothing after the gap was applied

  // The new subscription's snapshot resets the book.
  pub.push({frame("snapshot", {{"101.0", "1"}}, {{"101.1", "1"}}, 20, -1)});
  ASSERT_TRUE(test::wait_until([&] { return best_bid() == d("101.0"); }));

  // A checksum that does not match the book after the update: the book shows out of sync, the
  // channel is subscribed again and nothing more is applied before the new snapshot.
  auto bad = test::okx_book_frame("BTC-USDT", "update", {{"101.05", "1"}}, {}, 21, 20, 12345);
  pub.push({bad});
  ASSERT_TRUE(subscribed(3));
  EXPECT_NE(sync_state(), 0);  // out of sync, its snapshot asked for
  pub.push({test::okx_book_frame("BTC-USDT", "update", {{"101.07", "1"}}, {}, 22, 21, 0)});
  pub.push({frame("snapshot", {{"102.0", "1"}}, {{"102.1", "1"}}, 30, -1)});
  ASSERT_TRUE(test::wait_until([&] { return best_bid() == d("102.0"); }));
  EXPECT_EQ(sync_state(), 0);
}

TEST_F(OkxBookStream, EveryTradeOfAPushReachesTheTape) {
  ASSERT_TRUE(subscribed(1));
  pub.push({frame("snapshot", {{"100.0", "1"}}, {{"100.1", "1"}}, 10, -1)});
  ASSERT_TRUE(test::wait_until([&] { return best_bid() == d("100.0"); }));
  pub.push({test::okx_trades_frame("BTC-USDT", {{"1", "buy", "100.1", "1", 1700000000000},
                                                {"2", "sell", "100.0", "2", 1700000000001},
                                                {"3", "buy", "100.1", "3", 1700000000002}})});
  // The tape counts base units or their value in the quote, as the book's settings say; the
  // last trade alone would be 3 or 300.3.
  auto volume = [&] {
    Decimal total;
    auto slot = handle.book.slot->lock();
    if (slot.value()) {
      for (const auto& print : slot.value()->tape) total = total + print.volume;
    }
    return total;
  };
  ASSERT_TRUE(test::wait_until([&] { return volume() == d("6") || volume() == d("600.4"); }))
      << volume().to_string();
}

}  // namespace
}  // namespace vantrell::core::exchanges::okx_api
