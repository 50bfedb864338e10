#pragma once
// A registry of fake adapters and proxy routes that record what they were asked.
#include <atomic>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/async/async.h"
#include "core/exchanges/api/factory.h"
#include "fake_adapter.h"

namespace vantrell::core::exchanges::test {

class RecordingRoutes final : public ExchangeProxyRoutes {
 public:
  std::shared_ptr<ProxyProvider> provider(ExchangeName name) override {
    providers.push_back(name);
    return shared_provider;
  }
  std::optional<ProxyConfig> pick(ExchangeName name) override {
    picks.push_back(name);
    return picked;
  }

  std::shared_ptr<ProxyProvider> shared_provider =
      std::make_shared<exchange_core::FixedProxyProvider>(std::nullopt);
  std::optional<ProxyConfig> picked =
      ProxyConfig{"127.0.0.1:1080", "", "", exchange_core::ProxyKind::Socks5};
  std::vector<ExchangeName> providers;
  std::vector<ExchangeName> picks;
};

// The decoded metadata of the fakes: the blob and the market it was decoded for.
struct FakeMetadata {
  std::string blob;
  MarketType market = MarketType::Spot;
};

inline Awaitable<AdapterResult> construct_fake(AdapterInputs inputs, std::set<Exchange> failing) {
  if (failing.contains(inputs.exchange)) {
    co_return std::unexpected(
        ErrorBox::from_text("init failed: " + exchange_display(inputs.exchange)));
  }
  co_return AdapterBox(std::make_unique<FakeAdapter>(std::move(inputs)));
}

// Entries for every exchange the system serves; `failing` markets fail to construct.
inline void register_fakes(AdapterRegistry& registry, std::set<Exchange> failing = {},
                           std::set<ExchangeName> skip = {}) {
  for (ExchangeName name : market::all_exchange_names()) {
    if (skip.contains(name)) continue;
    AdapterEntry entry;
    entry.exchange = name;
    entry.construct = [failing](AdapterInputs in) {
      return construct_fake(std::move(in), failing);
    };
    entry.decode_metadata = [](std::string_view blob,
                               MarketType market) -> std::optional<CachedMetadata> {
      if (blob == "bad") return std::nullopt;
      return CachedMetadata::make(FakeMetadata{std::string(blob), market});
    };
    registry.add(std::move(entry));
  }
}

inline const FakeAdapter& fake_of(const AdapterResult& r) {
  return dynamic_cast<const FakeAdapter&>(**r);
}

}  // namespace vantrell::core::exchanges::test
