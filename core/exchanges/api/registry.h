#pragma once
// The adapter registry: one entry per exchange, added by that exchange's adapter folder
// (`register_<name>_adapter(AdapterRegistry&)`, called once at start-up, or by a test with
// its own registry). The factory and the start-up load dispatch look the constructor up
// here; an exchange without an entry gets a refusal, never a missing result.
//
// Registration is an explicit call rather than a static object in the adapter's library:
// components are static libraries, and the linker drops an object file nothing refers to.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/async/async.h"
#include "core/exchanges/api/exchange_api.h"
#include "exchanges/exchange-core/proxy/proxy.h"

namespace vantrell::core::exchanges {

using exchange_core::ProxyConfig;
using exchange_core::ProxyProvider;

using AdapterBox = std::unique_ptr<ExchangeApi>;
using AdapterResult = ApiResult<AdapterBox>;

// An adapter's decoded instrument metadata, held without its type. The adapter that decoded
// it reads it back with get<T>().
class CachedMetadata {
 public:
  template <class T>
  static CachedMetadata make(T value) {
    CachedMetadata m;
    m.value_ = std::make_shared<const T>(std::move(value));
    m.tag_ = &kTag<T>;
    return m;
  }
  // The value when it is a T, else null.
  template <class T>
  const T* get() const {
    return tag_ == &kTag<T> ? static_cast<const T*>(value_.get()) : nullptr;
  }

 private:
  template <class T>
  static constexpr char kTag = 0;
  std::shared_ptr<const void> value_;
  const void* tag_ = nullptr;
};

// Where an exchange's connections go out: the proxy router as adapter creation sees it.
class ExchangeProxyRoutes {
 public:
  virtual ~ExchangeProxyRoutes() = default;
  // The provider every adapter of the exchange asks on each connect.
  virtual std::shared_ptr<ProxyProvider> provider(ExchangeName exchange) = 0;
  // The exchange's proxy now, asked once (adapters that take a fixed proxy).
  virtual std::optional<ProxyConfig> pick(ExchangeName exchange) = 0;
};

// Every connection goes out directly.
class DirectProxyRoutes final : public ExchangeProxyRoutes {
 public:
  std::shared_ptr<ProxyProvider> provider(ExchangeName) override;
  std::optional<ProxyConfig> pick(ExchangeName) override { return std::nullopt; }
};

// What an adapter's constructor receives. Which fields are filled depends on the exchange
// (see load_dispatch.h); the others stay empty.
struct AdapterInputs {
  Exchange exchange;                                  // the adapter's exchange and market
  std::vector<Connection> connections;                // the market's enabled connections
  std::optional<std::vector<Symbol>> cached_symbols;  // a fresh cached symbol list
  std::optional<CachedMetadata> metadata;             // decoded fresh cached metadata
  std::shared_ptr<ProxyProvider> provider;            // null for fixed-proxy adapters
  std::optional<ProxyConfig> picked_proxy;            // fixed-proxy adapters only
  bool app_flag = false;
};

// Builds the adapter of one market; returns at once, runs when awaited.
using AdapterConstructor = std::function<Awaitable<AdapterResult>(AdapterInputs)>;
// Decodes the exchange's exported metadata text for one market; none when the text does not
// read (nothing is logged: the adapter then loads afresh).
using MetadataDecoder =
    std::function<std::optional<CachedMetadata>(std::string_view blob, MarketType market)>;

struct AdapterEntry {
  ExchangeName exchange = ExchangeName::Alor;
  AdapterConstructor construct;
  MetadataDecoder decode_metadata;  // exchanges that export metadata
};

class AdapterRegistry {
 public:
  AdapterRegistry() = default;
  AdapterRegistry(const AdapterRegistry&) = delete;
  AdapterRegistry& operator=(const AdapterRegistry&) = delete;

  // Adds the exchange's entry, replacing an earlier one of the same exchange.
  void add(AdapterEntry entry);
  // The exchange's entry; null when none was added.
  std::shared_ptr<const AdapterEntry> find(ExchangeName exchange) const;
  std::size_t size() const;

  // The process-wide registry the start-up fills.
  static AdapterRegistry& global();

 private:
  mutable std::mutex mutex_;
  std::map<ExchangeName, std::shared_ptr<const AdapterEntry>> entries_;
};

}  // namespace vantrell::core::exchanges
