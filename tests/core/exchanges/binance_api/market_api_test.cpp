// BinanceApi's market operations through the adapter registry: an order-book subscription of
// an account places a book with the account's open orders; a symbol the adapter does not list
// starts nothing; candle history and spot's missing book-ticker table.
#include <gtest/gtest.h>

#include "base/async/async.h"
#include "base/async/runtime.h"
#include "core/account/account_views.h"
#include "core/exchanges/api/pending_async.h"
#include "core/exchanges/binance_api/adapter.h"
#include "core/exchanges/binance_api/market_streams.h"
#include "core/exchanges/common/account_state.h"
#include "core/exchanges/common/sessions.h"
#include "exchanges/binance/rest/endpoints.h"
#include "tests/support/binance/binance_sim.h"
#include "tests/support/test_certificates.h"
#include "tests/support/wait.h"

namespace vantrell::core::exchanges::binance_api {
namespace market_api_test {

namespace binance = ::vantrell::exchanges::binance;
using namespace std::chrono_literals;

Decimal d(std::string_view t) {
  return Decimal::parse_or_panic(t);
}

class BinanceMarketApi : public ::testing::Test {
 protected:
  BinanceMarketApi()
      : endpoints(
            binance::BinanceEndpoints{.spot_rest = rest.base_url(),
                                      .futures_rest = rest.base_url(),
                                      .spot_stream = streams.base_url(),
                                      .futures_stream = streams.base_url(),
                                      .ws_ca_file = test::test_certificates().ca_file.string()}) {
    exchange_core::HttpClientSettings http;
    http.use_system_proxy = false;
    http.ca_file = test::test_certificates().ca_file.string();
    register_binance_adapter(registry, BinanceAdapterOptions{http});
  }

  BinanceApi* create(MarketType market) {
    AdapterInputs inputs;
    inputs.exchange = Exchange{ExchangeName::Binance, market};
    inputs.cached_symbols =
        std::vector<Symbol>{Symbol{"BTCUSDT", {"BTC", "USDT"}, d("0.01"), d("0.001")}};
    auto result = block_on(rt, registry.find(ExchangeName::Binance)->construct(std::move(inputs)));
    EXPECT_TRUE(result && result->has_value());
    adapter = std::move(**result);
    return static_cast<BinanceApi*>(adapter.get());
  }

  Runtime rt{RuntimeOptions{.worker_threads = 2}};
  test::BinanceRestSim rest;
  test::BinanceStreamSim streams;
  binance::ScopedBinanceEndpoints endpoints;
  AdapterRegistry registry;
  AdapterBox adapter;
};

TEST_F(BinanceMarketApi, AccountBookCarriesTheAccountsOrders) {
  rest.script_depth("/fapi/v1/depth", test::depth_snapshot_json(100, {{"9", "1"}}, {{"12", "1"}}));
  auto* api = create(MarketType::Futures);
  BinanceSession session;
  session.api_key = "acc";
  account::AccountSnapshot snapshot;
  account::AccountOrder order;
  order.order_id = "42";
  order.symbol = "BTCUSDT";
  order.price = d("9.5");
  order.qty = d("1");
  snapshot.orders["BTCUSDT"]["42"] = order;
  common::publish_account_state(session.user_data, snapshot);
  const auto user_data = session.user_data;  // the account's record, published again below
  api->install_session(std::move(session));

  OrderBookSubscription subscription;
  subscription.symbol = "BTCUSDT";
  subscription.account_key = "acc";
  auto handle = api->subscribe_order_book(subscription);
  EXPECT_NE(handle.shared_cell, nullptr);
  // The pane reads the book through its handle: the very book the stream applies, and the one
  // the adapter's registry holds for the account code.
  const auto& control = handle.book;
  auto registered = api->registry().registry->find(common::subscription_key(subscription));
  ASSERT_TRUE(registered.has_value());
  EXPECT_EQ(registered->slot, control.slot);
  // The REST bootstrap may place the book before the connection is up; the connection merges
  // the account's record into the live book before it asks for its resync snapshot (limit
  // 1000), so that request shows the connection's own merge is done.
  const auto resync_asked = [&] {
    for (const auto& r : rest.requests()) {
      if (test::query_value(r.query, "limit") == "1000") return true;
    }
    return false;
  };
  ASSERT_TRUE(test::wait_until(
      [&] {
        if (!resync_asked()) return false;
        auto slot = control.slot->lock();
        return slot.value() && slot.value()->last_update_id == 100u;
      },
      5s));
  {
    auto slot = control.slot->lock();
    ASSERT_EQ(slot.value()->orders.size(), 1u);
    EXPECT_EQ(slot.value()->orders[0].order_id, "42");
  }
  // A later account change reaches the pane's book through the account walk over the adapter's
  // registry (the user-data stream's step); another account's change does not.
  control.take_updated();
  account::AccountSnapshot other = snapshot;
  other.orders["BTCUSDT"]["43"] = order;
  account::apply_account_update(*api->registry().registry, other, "other");
  EXPECT_FALSE(control.take_updated());
  snapshot.orders["BTCUSDT"].erase("42");
  common::publish_account_state(user_data, snapshot);
  account::apply_account_update(*api->registry().registry, snapshot, "acc");
  EXPECT_TRUE(control.take_updated());
  {
    auto slot = control.slot->lock();
    EXPECT_TRUE(slot.value()->orders.empty());
  }
}

TEST_F(BinanceMarketApi, UnknownSymbolStartsNoStream) {
  auto* api = create(MarketType::Spot);
  OrderBookSubscription subscription;
  subscription.symbol = "NOPEUSDT";
  auto handle = api->subscribe_order_book(subscription);
  EXPECT_NE(handle.shared_cell, nullptr);
  EXPECT_FALSE(api->registry().registry->find(common::subscription_key(subscription)).has_value());
  EXPECT_EQ(api->take_shared_table(), std::nullopt);  // spot keeps no book-ticker table
}

Awaitable<ApiResult<std::vector<Candle>>> history(BinanceApi* api, DateTime end) {
  auto pending = api->fetch_kline_history("BTCUSDT", TimeFrame{TimeUnit::Minute, 1}, end, 3);
  auto waiting = std::move(pending).wait();
  co_return co_await std::move(waiting);
}

TEST_F(BinanceMarketApi, KlineHistoryThroughTheInterface) {
  rest.script("GET", "/api/v3/klines",
              test::CannedResponse{.body = R"([[1700000040000,"1","2","0.5","1.5","10",)"
                                           R"(1700000099999,"15",4,"5","7","0"]])"});
  auto* api = create(MarketType::Spot);
  auto got = block_on(rt, history(api, *DateTime::from_timestamp_millis(1'700'000'100'000)));
  ASSERT_TRUE(got && got->has_value());
  ASSERT_EQ((*got)->size(), 1u);
  EXPECT_EQ((*got)->front().close, d("1.5"));
  EXPECT_EQ(test::query_value(rest.requests().back().query, "endTime"), "1700000099999");
}

}  // namespace market_api_test
}  // namespace vantrell::core::exchanges::binance_api
