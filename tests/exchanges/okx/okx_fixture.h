#pragma once
// A runtime, a client cache trusting the test CA, the OKX simulators and the endpoint table
// pointed at them.
#include <memory>

#include <boost/asio/io_context.hpp>

#include "base/async/async.h"
#include "base/async/runtime.h"
#include "exchanges/exchange-core/proxy/proxy.h"
#include "exchanges/exchange-core/rest/proxy_client_cache.h"
#include "exchanges/okx/rest/endpoints.h"
#include "exchanges/okx/rest/http_client.h"
#include "tests/support/okx/okx_sim.h"
#include "tests/support/test_certificates.h"

namespace vantrell::exchanges::okx::test_okx {

inline exchange_core::HttpClientSettings test_client_settings() {
  exchange_core::HttpClientSettings s;
  s.use_system_proxy = false;
  s.ca_file = test::test_certificates().ca_file.string();
  s.request_timeout = std::chrono::seconds(10);
  return s;
}

struct OkxFixture {
  OkxFixture()
      : endpoints_scope(OkxEndpoints{.rest = rest.base_url(),
                                     .market_rest = rest.base_url(),
                                     .ws_public = pub.url("/ws/v5/public"),
                                     .ws_private = priv.url("/ws/v5/private"),
                                     .ws_business = priv.url("/ws/v5/business"),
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

  // Credentials without a time sync (local clock).
  OkxAuth auth(std::string secret = std::string(test::kOkxSimSecret),
               std::string passphrase = std::string(test::kOkxSimPassphrase)) {
    OkxAuth a;
    a.credentials.api_key = std::string(test::kOkxSimApiKey);
    a.credentials.api_secret = std::move(secret);
    a.credentials.passphrase = std::move(passphrase);
    a.client = cache;
    a.proxy = provider;
    return a;
  }

  Runtime rt{RuntimeOptions{.worker_threads = 2, .blocking_threads = 2}};
  test::OkxRestSim rest;
  test::OkxPublicSim pub;
  test::OkxPrivateSim priv;
  ScopedOkxEndpoints endpoints_scope;
  std::shared_ptr<exchange_core::FixedProxyProvider> provider =
      std::make_shared<exchange_core::FixedProxyProvider>(std::nullopt);
  std::shared_ptr<exchange_core::ProxyClientCache> cache;
};

}  // namespace vantrell::exchanges::okx::test_okx
