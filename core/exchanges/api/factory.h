#pragma once
// Adapter creation: the refusals of pairs the system does not serve, the load-task wrapper
// that turns a constructor into (key, adapter or error), and create_exchange_api, which
// builds the adapters of one exchange afresh (spot and futures side by side).
//
// Every task here is inert when returned (an Awaitable starts only when awaited or spawned)
// and completes exactly once; a refusal completes at its first resumption without sending
// anything. Constructor errors pass through unchanged; nothing here logs or retries.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/async/async.h"
#include "core/exchanges/api/registry.h"

namespace vantrell::core::exchanges {

// The refusals, exactly as the user sees them.
inline constexpr std::string_view kAlorMoexOnly = "Alor supports Moex only";
inline constexpr std::string_view kBitmartRemoved =
    "Bitmart support was removed — the exchange has shut down";
inline constexpr std::string_view kBitunixSpotUnsupported =
    "Bitunix Spot is not supported in this version";
inline constexpr std::string_view kBlofinFuturesOnly = "Blofin: API supports Futures only";
inline constexpr std::string_view kEdgeXNoSpot = "EdgeX has no Spot market";
inline constexpr std::string_view kPolymarketDisabled =
    "Polymarket support is disabled in this build";
inline constexpr std::string_view kReyaDisabled = "Reya support is disabled in this build";
inline constexpr std::string_view kXpbeeForexOnly = "XPBee supports Forex only";

// "{Exchange} has no adapter in this build" ("Okx Futures has no adapter in this build"): an
// exchange the system serves whose adapter was not registered.
std::string no_adapter_text(const Exchange& exchange);

// The display form of a key in log fields: "Okx Futures".
std::string exchange_display(const Exchange& exchange);

// The outcome of one market's load.
struct LoadOutcome {
  Exchange exchange;
  AdapterResult result;
};
using LoadTask = Awaitable<LoadOutcome>;

// The outcome of one exchange's load: per market its adapter or its error.
using ExchangeLoads = std::unordered_map<MarketType, AdapterResult>;
using ExchangeLoadTask = Awaitable<ExchangeLoads>;

// Wraps a constructor: awaits it and pairs its result with the key.
LoadTask wrap_load_task(Exchange exchange, Awaitable<AdapterResult> constructor);
// A task that completes at once with the key and the error `text`.
LoadTask refusal_task(Exchange exchange, std::string text);

// Only the characters with codes 33 to 126, in order (blanks, control characters and
// everything outside ASCII dropped): what credentials are reduced to before they are used.
std::string printable_ascii_only(std::string_view text);

// Builds the adapters of every market of `exchange` from the stored connections, without any
// cached data: Alor gets Moex, XPBee Forex, BloFin, Bitunix and EdgeX Futures (EdgeX with no
// connections), every other served exchange Spot and Futures concurrently; Bitmart answers
// its refusal under Spot and Futures, Polymarket under Spot, Reya under Futures. Each market
// receives the enabled connections of the exchange that carry its flag, with their credential
// texts reduced by printable_ascii_only.
ExchangeLoadTask create_exchange_api(ExchangeName exchange, std::vector<Connection> connections,
                                     bool app_flag, std::shared_ptr<ExchangeProxyRoutes> routes,
                                     const AdapterRegistry& registry = AdapterRegistry::global());

}  // namespace vantrell::core::exchanges
