#pragma once
// The router behind adapter creation: each exchange's adapters get an ExchangeProxyProvider
// over the shared tables, and adapters that take one fixed proxy get the router's pick.
#include <memory>
#include <optional>

#include "core/exchanges/api/registry.h"
#include "core/proxy/router.h"

namespace vantrell::core::proxy {

class RouterExchangeRoutes final : public exchanges::ExchangeProxyRoutes {
 public:
  explicit RouterExchangeRoutes(ProxyRouter router) : router_(std::move(router)) {}
  std::shared_ptr<exchange_core::ProxyProvider> provider(ExchangeName exchange) override;
  std::optional<ProxyConfig> pick(ExchangeName exchange) override;

 private:
  ProxyRouter router_;
};

}  // namespace vantrell::core::proxy
