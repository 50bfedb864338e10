#include "core/proxy/exchange_routes/exchange_routes.h"

#include "core/proxy/providers.h"

namespace vantrell::core::proxy {

std::shared_ptr<exchange_core::ProxyProvider> RouterExchangeRoutes::provider(
    ExchangeName exchange) {
  return std::make_shared<ExchangeProxyProvider>(router_, exchange);
}

std::optional<ProxyConfig> RouterExchangeRoutes::pick(ExchangeName exchange) {
  return proxy::pick(router_, exchange);
}

}  // namespace vantrell::core::proxy
