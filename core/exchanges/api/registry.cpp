#include "core/exchanges/api/registry.h"

namespace vantrell::core::exchanges {

std::shared_ptr<ProxyProvider> DirectProxyRoutes::provider(ExchangeName) {
  return std::make_shared<exchange_core::FixedProxyProvider>(std::nullopt);
}

void AdapterRegistry::add(AdapterEntry entry) {
  const ExchangeName name = entry.exchange;
  auto shared = std::make_shared<const AdapterEntry>(std::move(entry));
  std::lock_guard lock(mutex_);
  entries_[name] = std::move(shared);
}

std::shared_ptr<const AdapterEntry> AdapterRegistry::find(ExchangeName exchange) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(exchange);
  return it == entries_.end() ? nullptr : it->second;
}

std::size_t AdapterRegistry::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

AdapterRegistry& AdapterRegistry::global() {
  static AdapterRegistry registry;
  return registry;
}

}  // namespace vantrell::core::exchanges
