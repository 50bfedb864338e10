#include "core/exchanges/api/load_dispatch.h"

#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "base/error/panic.h"
#include "base/time/clock.h"

namespace vantrell::core::exchanges {
namespace {

using N = ExchangeName;
using M = MarketType;

enum class CachedInput { Symbols, Metadata, None };

// The name a broken-invariant text spells an exchange with.
std::string_view invariant_name(N name) {
  return name == N::Coinex ? std::string_view("CoinEx") : market::to_string(name);
}

// A pair the caller never passes: a Forex or Moex pair of a crypto exchange.
[[noreturn]] void unreachable_market(N name, M market) {
  if (market == M::Forex) {
    panic(fmt::format("internal error: entered unreachable code: {} does not support Forex",
                      invariant_name(name)));
  }
  if (name == N::Coinex || name == N::Toobit) {
    panic(fmt::format("internal error: entered unreachable code: {} does not support Moex",
                      invariant_name(name)));
  }
  panic("internal error: entered unreachable code: Alor-only market type");
}

std::optional<CachedMetadata> decode_cached_metadata(const LoadContext& context,
                                                     const Exchange& exchange,
                                                     const AdapterEntry* entry) {
  auto blob = storage::caches::fresh_metadata_blob(context.metadata_cache, exchange, utc_now());
  if (!blob || !entry || !entry->decode_metadata) return std::nullopt;
  return entry->decode_metadata(*blob, exchange.market_type);
}

Awaitable<AdapterResult> run_entry(std::shared_ptr<const AdapterEntry> entry,
                                   AdapterInputs inputs) {
  Awaitable<AdapterResult> constructor = entry->construct(std::move(inputs));
  AdapterResult result = co_await std::move(constructor);
  co_return result;
}

}  // namespace

LoadTask load_exchange_future(LoadContext& context, Exchange exchange,
                              std::vector<Connection> connections,
                              const AdapterRegistry& registry) {
  const N name = exchange.name;
  const M market = exchange.market_type;

  // 1. The pair's cached symbols leave the context whatever the arm.
  std::optional<std::vector<Symbol>> symbols;
  if (auto it = context.cached_symbols.find(exchange); it != context.cached_symbols.end()) {
    symbols = std::move(it->second);
    context.cached_symbols.erase(it);
  }

  switch (name) {
    case N::Bitmart:
      return refusal_task(exchange, std::string(kBitmartRemoved));
    case N::Polymarket:
      return refusal_task(exchange, std::string(kPolymarketDisabled));
    case N::Reya:
      return refusal_task(exchange, std::string(kReyaDisabled));
    default:
      break;
  }

  // 2. The exchange's provider (every adapter of one exchange asks the same router).
  std::shared_ptr<ExchangeProxyRoutes> routes = context.router;
  if (!routes) routes = std::make_shared<DirectProxyRoutes>();
  const auto entry = registry.find(name);

  // 3. The arm: which cached input, which markets, which refusal.
  CachedInput cached = CachedInput::None;
  bool fixed_proxy = false;
  bool with_connections = true;
  bool any_market = false;
  std::optional<std::string_view> refusal;  // for every market but the served one
  M served = M::Futures;
  bool spot_and_futures = false;
  std::optional<std::string_view> spot_refusal;

  switch (name) {
    case N::Alor:
      fixed_proxy = true;
      served = M::Moex;
      refusal = kAlorMoexOnly;
      break;
    case N::Xpbee:
      fixed_proxy = true;
      served = M::Forex;
      refusal = kXpbeeForexOnly;
      break;
    case N::Aster:
      cached = CachedInput::Symbols;
      any_market = true;
      break;
    case N::Hyperliquid:
    case N::Lighter:
      cached = CachedInput::Metadata;
      any_market = true;
      break;
    case N::Binance:
    case N::BingX:
    case N::Bitget:
    case N::Bybit:
    case N::Coinex:
    case N::Toobit:
      cached = CachedInput::Symbols;
      spot_and_futures = true;
      break;
    case N::Bitunix:
      cached = CachedInput::Symbols;
      spot_refusal = kBitunixSpotUnsupported;
      break;
    case N::Blofin:
      cached = CachedInput::Metadata;
      refusal = kBlofinFuturesOnly;
      break;
    case N::EdgeX:
      cached = CachedInput::Metadata;
      with_connections = false;
      spot_refusal = kEdgeXNoSpot;
      break;
    default:  // Bitrue, Gate, Hotcoin, KuCoin, MEXC, OKX, Phemex, XT
      cached = CachedInput::Metadata;
      spot_and_futures = true;
      break;
  }

  AdapterInputs inputs;
  inputs.exchange = exchange;
  inputs.app_flag = context.app_flag;
  if (fixed_proxy) {
    // Asked once, here, before the market is looked at.
    inputs.picked_proxy = routes->pick(name);
  } else {
    inputs.provider = routes->provider(name);
  }
  if (cached == CachedInput::Metadata) {
    // Decoded before the market is looked at; the variant is handed over as decoded.
    inputs.metadata = decode_cached_metadata(context, exchange, entry.get());
  } else if (cached == CachedInput::Symbols) {
    inputs.cached_symbols = std::move(symbols);
  }
  if (with_connections) inputs.connections = std::move(connections);

  // 4. Markets the arm does not serve.
  if (!any_market) {
    if (spot_and_futures) {
      if (market != M::Spot && market != M::Futures) unreachable_market(name, market);
    } else if (market != served) {
      if (refusal) return refusal_task(exchange, std::string(*refusal));
      if (market == M::Spot && spot_refusal)
        return refusal_task(exchange, std::string(*spot_refusal));
      unreachable_market(name, market);
    }
  }

  // 5. The constructor's task.
  if (!entry || !entry->construct) return refusal_task(exchange, no_adapter_text(exchange));
  return wrap_load_task(exchange, run_entry(entry, std::move(inputs)));
}

}  // namespace vantrell::core::exchanges
