#pragma once
// One signed-in Binance account against the REST simulator, for the order roads beyond plain
// orders: credentials on a client trusting the test CA, a book of BTCUSDT in the order
// registry, a live account record, and an order channel whose sender records what it is
// given.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>

#include "base/async/async.h"
#include "base/async/runtime.h"
#include "core/exchanges/binance_api/algo_orders.h"
#include "core/exchanges/binance_api/oco.h"
#include "core/exchanges/common/account_state.h"
#include "exchanges/binance/rest/endpoints.h"
#include "exchanges/binance/rest/http_client.h"
#include "exchanges/exchange-core/proxy/proxy.h"
#include "exchanges/exchange-core/rest/proxy_client_cache.h"
#include "tests/support/binance/binance_sim.h"
#include "tests/support/binance/binance_sim_orders.h"
#include "tests/support/books.h"
#include "tests/support/test_certificates.h"

namespace vantrell::core::exchanges::binance_api::test_orders {

namespace binance = ::vantrell::exchanges::binance;

inline Decimal d(std::string_view t) {
  return Decimal::parse_or_panic(t);
}

inline Awaitable<void> call(std::function<void()> fn) {
  fn();
  co_return;
}

class BinanceOrdersFixture : public ::testing::Test {
 protected:
  BinanceOrdersFixture()
      : endpoints(
            binance::BinanceEndpoints{.spot_rest = sim.base_url(),
                                      .futures_rest = sim.base_url(),
                                      .ws_ca_file = test::test_certificates().ca_file.string()}) {
    exchange_core::HttpClientSettings http;
    http.use_system_proxy = false;
    http.ca_file = test::test_certificates().ca_file.string();
    http.request_timeout = std::chrono::seconds(10);
    auto executor = rt.io_context().get_executor();
    auto direct = *exchange_core::HttpClient::create(executor, http);
    auto provider = std::make_shared<exchange_core::FixedProxyProvider>(std::nullopt);
    cache = *exchange_core::ProxyClientCache::create(executor, direct, provider);
    auto a = std::make_shared<binance::BinanceAuth>();
    a->api_key = std::string(test::kSimApiKey);
    a->api_secret = std::string(test::kSimApiSecret);
    a->client = cache;
    a->proxy = provider;
    auth = a;

    placed = test::place_book(*handle.registry, "BTCUSDT", key);
    common::publish_account_state(user_data, common::AccountSnapshot{});
    channel->set_sender([this](WsApiRequest r) {
      if (!connected) return false;
      std::lock_guard lock(sent_mutex);
      sent.push_back(std::move(r));
      return true;
    });
  }

  template <class T>
  T run(Awaitable<T> task) {
    auto r = block_on(rt, std::move(task));
    EXPECT_TRUE(r.has_value());
    if constexpr (!std::is_void_v<T>) return std::move(*r);
  }
  // Runs fn on the runtime (operations that start tasks need one).
  void on_runtime(std::function<void()> fn) { run(call(std::move(fn))); }

  order_book::OrderBookState& book() { return test::unlocked_book(placed); }
  std::vector<std::string> unconfirmed_ids() {
    auto slot = placed.slot->lock();
    std::vector<std::string> out;
    for (const auto& u : slot.value()->unconfirmed) out.push_back(u.order.order_id);
    return out;
  }
  const std::map<std::string, account::AccountOrder>* open_orders() {
    auto guard = user_data.slot->lock();
    auto& orders = guard.value()->orders;
    auto it = orders.find("BTCUSDT");
    return it == orders.end() ? nullptr : &it->second;
  }
  std::vector<WsApiRequest> sent_requests() {
    std::lock_guard lock(sent_mutex);
    return sent;
  }
  std::vector<std::string> messages() {
    std::vector<std::string> out;
    for (auto& e : events->take()) out.push_back(e.message);
    return out;
  }
  AlgoContext algo() { return AlgoContext{key, auth, handle, algo_ids, user_data, channel}; }
  OcoContext oco() { return OcoContext{key, auth, handle, user_data, lists, channel}; }
  // The requests with this method and path, in order.
  std::vector<test::RecordedRequest> requests(std::string_view method, std::string_view path) {
    std::vector<test::RecordedRequest> out;
    for (auto& r : sim.requests()) {
      if (r.method == method && r.path == path) out.push_back(std::move(r));
    }
    return out;
  }

  const std::string key = std::string(test::kSimApiKey);
  Runtime rt{RuntimeOptions{.worker_threads = 2}};
  test::BinanceRestSim sim;
  binance::ScopedBinanceEndpoints endpoints;
  std::shared_ptr<exchange_core::ProxyClientCache> cache;
  BinanceAuthHandle auth;

  account::RegistryHandle handle;
  account::BookControl placed;
  common::UserDataControl user_data =
      stream::new_stream_control<std::optional<common::AccountSnapshot>>();
  std::shared_ptr<KnownAlgoIds> algo_ids = std::make_shared<KnownAlgoIds>();
  std::shared_ptr<OcoLists> lists = std::make_shared<OcoLists>();
  std::shared_ptr<common::PendingAccountEvents> events =
      std::make_shared<common::PendingAccountEvents>();
  std::shared_ptr<OrderChannel> channel =
      std::make_shared<OrderChannel>(common::UnconfirmedOrders(handle, key, events));
  std::mutex sent_mutex;
  std::vector<WsApiRequest> sent;
  std::atomic<bool> connected{true};
};

}  // namespace vantrell::core::exchanges::binance_api::test_orders
