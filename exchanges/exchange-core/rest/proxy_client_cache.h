#pragma once
// Per-connector HTTP clients that follow the connection's current proxy.
//
// Every connector holds one ProxyClientCache (shared by its tasks). Before each REST request it
// asks the cache for the client of the proxy that applies now: the cache compares the proxy's
// address with the one its client was built for and rebuilds only when it changed; with no
// proxy it answers the connector's direct client, and with a proxy that is set but gone, the
// error.
#include <boost/asio/awaitable.hpp>  // any_io_executor, as the transport header

#include <atomic>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "exchanges/exchange-core/errors/http_client_error.h"
#include "exchanges/exchange-core/http/http_transport.h"
#include "exchanges/exchange-core/proxy/proxy.h"

namespace vantrell::exchange_core {

// The proxy URL of a proxy for the REST clients: the address as written when it holds "://",
// else "http://" or "socks5://" by kind, then the address (with "socks5" the client resolves
// target names itself; an address written as a "socks5h://" URL leaves that to the proxy).
std::string proxy_url(const ProxyConfig& proxy);

// The client for a proxy, or a new handle to the direct client without one. A proxied client
// has the default settings plus the proxy (Basic credentials always attached, also when both
// are empty), a request time-out of 30 s and the direct client's CA file.
std::expected<HttpClient, HttpClientError> build_proxied_client(
    const boost::asio::any_io_executor& executor, const HttpClient& direct,
    const std::optional<ProxyConfig>& proxy);

class ProxyClientCache {
 public:
  // Asks the provider once and builds the client for its answer; fails when that build fails.
  static std::expected<std::shared_ptr<ProxyClientCache>, HttpClientError> create(
      boost::asio::any_io_executor executor, HttpClient direct,
      std::shared_ptr<ProxyProvider> provider);

  // The client for the provider's current route, rebuilt only when the proxy's address
  // changed. A build failure leaves the cache as it was and is returned; so is a proxy set by
  // name that no longer exists (ProxyUnavailable): no request goes out directly instead.
  std::expected<HttpClient, HttpClientError> client_for_current_proxy();

  const HttpClient& direct_client() const { return direct_; }
  ProxyProvider& provider() const { return *provider_; }
  // The address the cached client was built for (none: the direct client).
  std::optional<std::string> cached_key() const;
  // Clients built so far, the first one included (diagnostics and tests).
  std::size_t builds() const { return builds_.load(); }

 private:
  ProxyClientCache(boost::asio::any_io_executor executor, HttpClient direct,
                   std::shared_ptr<ProxyProvider> provider);

  boost::asio::any_io_executor executor_;
  HttpClient direct_;
  std::shared_ptr<ProxyProvider> provider_;
  mutable std::shared_mutex mutex_;
  std::optional<std::string> key_;
  HttpClient client_;
  std::atomic<std::size_t> builds_{0};
};

}  // namespace vantrell::exchange_core
