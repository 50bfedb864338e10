// Bybit's order-book stream against the simulator: the REST bootstrap, deltas in sequence, a
// gap that resyncs from a new snapshot (nothing after the gap applied before it), a replayed
// delta ignored, a WebSocket snapshot that resets the book, and trades into its tape.
#include "core/exchanges/bybit_api/market_streams.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <boost/asio/io_context.hpp>

#include <fmt/format.h>

#include "base/async/async.h"
#include "base/async/runtime.h"
#include "core/order_book/state.h"
#include "exchanges/bybit/rest/endpoints.h"
#include "exchanges/exchange-core/proxy/proxy.h"
#include "exchanges/exchange-core/rest/proxy_client_cache.h"
#include "tests/support/bybit/bybit_sim.h"
#include "tests/support/test_certificates.h"
#include "tests/support/wait.h"

namespace vantrell::core::exchanges::bybit_api {
namespace {

namespace bybit = ::vantrell::exchanges::bybit;

Decimal d(std::string_view t) { return Decimal::parse_or_panic(t); }

struct BookFixture {
  BookFixture()
      : endpoints(bybit::BybitEndpoints{.rest = rest.base_url(),
                                        .ws_public = pub.url("/v5/public/")}) {
    exchange_core::HttpClientSettings http;
    http.use_system_proxy = false;
    http.ca_file = test::test_certificates().ca_file.string();
    auto direct = *exchange_core::HttpClient::create(rt.io_context().get_executor(), http);
    client.client = *exchange_core::ProxyClientCache::create(
        rt.io_context().get_executor(), direct,
        std::make_shared<exchange_core::FixedProxyProvider>(std::nullopt));
  }

  void script_snapshot(std::uint64_t u, std::string_view bid) {
    rest.script_result("GET", "/v5/market/orderbook",
                       fmt::format(R"({{"s":"BTCUSDT","b":[["{}","1"]],"a":[["200","1"]],"u":{},"seq":1,"ts":1}})",
                                   bid, u));
  }

  OrderBookSubscriptionHandle subscribe() {
    OrderBookSubscription sub;
    sub.symbol = "BTCUSDT";
    sub.subscriber_number = 1;
    auto r = block_on(rt, [&]() -> Awaitable<OrderBookSubscriptionHandle> {
      co_return subscribe_bybit_book(sub, books.registry, &symbol, true, client, nullptr, {});
    }());
    return std::move(*r);
  }

  std::optional<std::pair<std::uint64_t, Decimal>> book_state(const OrderBookSubscriptionHandle& h) {
    auto slot = h.book.slot->lock();
    if (!slot.value() || slot.value()->sync_state != 0) return std::nullopt;
    return std::make_pair(slot.value()->last_update_id.value_or(0), slot.value()->best_bid);
  }

  Runtime rt{RuntimeOptions{.worker_threads = 2}};
  test::BybitRestSim rest;
  test::BybitWsSim pub{{.kind = test::BybitWsSim::Kind::Public}};
  bybit::ScopedBybitEndpoints endpoints;
  bybit::BybitHttpClient client;
  account::RegistryHandle books;
  Symbol symbol{"BTCUSDT", {"BTC", "USDT"}, d("0.1"), d("0.001")};
};

TEST(BybitOrderBookStream, BootstrapsFollowsAndResyncsAfterAGap) {
  BookFixture f;
  f.script_snapshot(10, "100");
  auto handle = f.subscribe();
  ASSERT_TRUE(f.pub.wait_for_requests("subscribe", 2));
  std::vector<std::string> topics;
  for (const auto& r : f.pub.requests_of("subscribe")) topics.push_back(r.text);
  std::sort(topics.begin(), topics.end());
  EXPECT_EQ(topics, (std::vector<std::string>{R"({"op":"subscribe","args":["orderbook.1000.BTCUSDT"]})",
                                              R"({"op":"subscribe","args":["publicTrade.BTCUSDT"]})"}));
  ASSERT_TRUE(test::wait_until([&] { return f.book_state(handle).has_value(); }, std::chrono::seconds(5)));
  EXPECT_EQ(f.rest.requests_to("/v5/market/orderbook")[0].query,
            "category=linear&symbol=BTCUSDT&limit=500");
  f.pub.push({test::bybit_depth_json("BTCUSDT", false, 11, {{"101", "1"}}, {})});
  ASSERT_TRUE(test::wait_until([&] {
    auto s = f.book_state(handle);
    return s && s->first == 11 && s->second == d("101");
  }, std::chrono::seconds(5)));
  // A replay of 11 changes nothing; 13 leaves a gap: the book resyncs from a new snapshot and
  // what came after the gap is not applied on the old book.
  f.script_snapshot(20, "150");
  f.pub.push({test::bybit_depth_json("BTCUSDT", false, 11, {{"99", "1"}}, {}),
              test::bybit_depth_json("BTCUSDT", false, 13, {{"120", "1"}}, {})});
  ASSERT_TRUE(test::wait_until([&] { return f.rest.requests_to("/v5/market/orderbook").size() >= 2; },
                               std::chrono::seconds(5)));
  ASSERT_TRUE(test::wait_until([&] {
    auto s = f.book_state(handle);
    return s && s->first == 20 && s->second == d("150");
  }, std::chrono::seconds(5)));
  // A snapshot on the stream resets the book.
  f.pub.push({test::bybit_depth_json("BTCUSDT", true, 30, {{"90", "1"}}, {{"91", "1"}})});
  ASSERT_TRUE(test::wait_until([&] {
    auto s = f.book_state(handle);
    return s && s->first == 30 && s->second == d("90");
  }, std::chrono::seconds(5)));
  // Trades arrive in the same book's tape.
  f.pub.push({test::bybit_trade_json("BTCUSDT", "Buy", "90.5", "0.1", 1700000000000)});
  ASSERT_TRUE(test::wait_until([&] {
    auto slot = handle.book.slot->lock();
    return slot.value() && !slot.value()->tape.empty() && slot.value()->tape.front().high == d("90.5");
  }, std::chrono::seconds(5)));
}

}  // namespace
}  // namespace vantrell::core::exchanges::bybit_api
