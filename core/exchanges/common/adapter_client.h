#pragma once
// The REST client an adapter is built with: its own HTTP settings when the adapter's options
// give them (tests, endpoint overrides), else the process-wide direct client, behind the
// per-proxy client cache of the exchange's proxy provider (direct when none is given). Every
// adapter's construction starts here.
#include <expected>
#include <memory>
#include <optional>

#include <boost/asio/any_io_executor.hpp>

#include "base/error/error.h"
#include "exchanges/exchange-core/http/http_transport.h"
#include "exchanges/exchange-core/proxy/proxy.h"
#include "exchanges/exchange-core/rest/proxy_client_cache.h"

namespace vantrell::core::exchanges::common {

struct AdapterClient {
  std::shared_ptr<exchange_core::ProxyProvider> provider;
  std::shared_ptr<exchange_core::ProxyClientCache> client;
};

std::expected<AdapterClient, ErrorBox> make_adapter_client(
    boost::asio::any_io_executor executor, std::shared_ptr<exchange_core::ProxyProvider> provider,
    const std::optional<exchange_core::HttpClientSettings>& http);

}  // namespace vantrell::core::exchanges::common
