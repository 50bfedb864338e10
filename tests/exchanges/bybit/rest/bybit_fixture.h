#pragma once
// A runtime, a client cache trusting the test CA, the REST simulator and the endpoint table
// pointed at it.
#include <memory>

#include <boost/asio/io_context.hpp>

#include "base/async/async.h"
#include "base/async/runtime.h"
#include "exchanges/bybit/rest/endpoints.h"
#include "exchanges/bybit/rest/http_client.h"
#include "exchanges/exchange-core/proxy/proxy.h"
#include "exchanges/exchange-core/rest/proxy_client_cache.h"
#include "tests/support/bybit/bybit_sim.h"
#include "tests/support/test_certificates.h"

namespace vantrell::exchanges::bybit::test_bybit {

inline exchange_core::HttpClientSettings test_client_settings() {
  exchange_core::HttpClientSettings s;
  s.use_system_proxy = false;
  s.ca_file = test::test_certificates().ca_file.string();
  s.request_timeout = std::chrono::seconds(10);
  return s;
}

struct BybitRestFixture {
  explicit BybitRestFixture(test::BybitRestSim::Options options = {})
      : sim(std::move(options)),
        endpoints_scope(BybitEndpoints{.rest = sim.base_url(),
                                       .ws_ca_file = test::test_certificates().ca_file.string()}) {
    auto direct = *exchange_core::HttpClient::create(executor(), test_client_settings());
    cache = *exchange_core::ProxyClientCache::create(executor(), direct, provider);
  }
  boost::asio::any_io_executor executor() { return rt.io_context().get_executor(); }

  template <class T>
  T run(Awaitable<T> task) {
    auto r = block_on(rt, std::move(task));
    if (!r) std::abort();
    return std::move(*r);
  }

  // A signed-in client on the local clock.
  BybitHttpClient client(std::string key = std::string(test::kBybitKey)) {
    BybitHttpClient c;
    c.credentials = BybitCredentials{std::move(key), std::string(test::kBybitSecret)};
    c.client = cache;
    return c;
  }
  BybitHttpClient public_client() { return client().public_copy(); }

  Runtime rt{RuntimeOptions{.worker_threads = 2, .blocking_threads = 2}};
  test::BybitRestSim sim;
  ScopedBybitEndpoints endpoints_scope;
  std::shared_ptr<exchange_core::FixedProxyProvider> provider =
      std::make_shared<exchange_core::FixedProxyProvider>(std::nullopt);
  std::shared_ptr<exchange_core::ProxyClientCache> cache;
};

}  // namespace vantrell::exchanges::bybit::test_bybit
