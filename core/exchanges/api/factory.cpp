#include "core/exchanges/api/factory.h"

#include <optional>
#include <tuple>
#include <utility>

#include <fmt/format.h>

#include "base/async/select.h"

namespace vantrell::core::exchanges {
namespace {

using N = ExchangeName;
using M = MarketType;

AdapterResult refusal(std::string_view text) {
  return std::unexpected(ErrorBox::from_text(std::string(text)));
}

// Runs the registered constructor; the entry is kept alive for the whole run.
Awaitable<AdapterResult> run_constructor(std::shared_ptr<const AdapterEntry> entry,
                                         AdapterInputs inputs) {
  Awaitable<AdapterResult> constructor = entry->construct(std::move(inputs));
  AdapterResult result = co_await std::move(constructor);
  co_return result;
}

Awaitable<AdapterResult> ready_result(AdapterResult result) {
  co_return result;
}

// The constructor of one market, or the refusal of an exchange without a registered adapter.
Awaitable<AdapterResult> market_constructor(const std::shared_ptr<const AdapterEntry>& entry,
                                            AdapterInputs inputs) {
  if (!entry || !entry->construct) {
    const Exchange exchange = inputs.exchange;
    return ready_result(refusal(no_adapter_text(exchange)));
  }
  return run_constructor(entry, std::move(inputs));
}

std::vector<Connection> market_connections(const std::vector<Connection>& all, N name, M market) {
  std::vector<Connection> out;
  for (const Connection& c : all) {
    if (c.exchange_name != name || !c.enabled || !c.serves(market)) continue;
    Connection copy = c;
    copy.api_key = printable_ascii_only(copy.api_key);
    copy.api_secret = printable_ascii_only(copy.api_secret);
    copy.passphrase = printable_ascii_only(copy.passphrase);
    out.push_back(std::move(copy));
  }
  return out;
}

Awaitable<ExchangeLoads> refused_loads(std::vector<M> markets, std::string text) {
  ExchangeLoads loads;
  for (M m : markets) loads.emplace(m, refusal(text));
  co_return loads;
}

Awaitable<ExchangeLoads> single_market_load(M market, Awaitable<AdapterResult> constructor) {
  AdapterResult result = co_await std::move(constructor);
  ExchangeLoads loads;
  loads.emplace(market, std::move(result));
  co_return loads;
}

// Spot and futures side by side within one task; one failing leaves the other's entry.
Awaitable<ExchangeLoads> spot_and_futures_load(Awaitable<AdapterResult> spot,
                                               Awaitable<AdapterResult> futures) {
  auto both = co_await join_all(std::move(spot), std::move(futures));
  ExchangeLoads loads;
  loads.emplace(M::Spot, std::move(std::get<0>(both)));
  loads.emplace(M::Futures, std::move(std::get<1>(both)));
  co_return loads;
}

Awaitable<LoadOutcome> wrap(Exchange exchange, Awaitable<AdapterResult> constructor) {
  AdapterResult result = co_await std::move(constructor);
  co_return LoadOutcome{exchange, std::move(result)};
}

Awaitable<LoadOutcome> refuse_pair(Exchange exchange, std::string text) {
  co_return LoadOutcome{exchange, refusal(text)};
}

}  // namespace

std::string exchange_display(const Exchange& exchange) {
  return fmt::format("{} {}", market::to_string(exchange.name),
                     market::to_string(exchange.market_type));
}

std::string no_adapter_text(const Exchange& exchange) {
  return fmt::format("{} has no adapter in this build", exchange_display(exchange));
}

LoadTask wrap_load_task(Exchange exchange, Awaitable<AdapterResult> constructor) {
  return wrap(exchange, std::move(constructor));
}

LoadTask refusal_task(Exchange exchange, std::string text) {
  return refuse_pair(exchange, std::move(text));
}

std::string printable_ascii_only(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 33 && b <= 126) out.push_back(c);
  }
  return out;
}

ExchangeLoadTask create_exchange_api(ExchangeName exchange, std::vector<Connection> connections,
                                     bool app_flag, std::shared_ptr<ExchangeProxyRoutes> routes,
                                     const AdapterRegistry& registry) {
  switch (exchange) {
    case N::Bitmart:
      return refused_loads({M::Spot, M::Futures}, std::string(kBitmartRemoved));
    case N::Polymarket:
      return refused_loads({M::Spot}, std::string(kPolymarketDisabled));
    case N::Reya:
      return refused_loads({M::Futures}, std::string(kReyaDisabled));
    default:
      break;
  }
  if (!routes) routes = std::make_shared<DirectProxyRoutes>();
  const auto entry = registry.find(exchange);

  auto inputs_for = [&](M market) {
    AdapterInputs in;
    in.exchange = Exchange{exchange, market};
    in.connections = market_connections(connections, exchange, market);
    in.app_flag = app_flag;
    return in;
  };

  switch (exchange) {
    case N::Alor:
    case N::Xpbee: {
      const M market = exchange == N::Alor ? M::Moex : M::Forex;
      AdapterInputs in = inputs_for(market);
      in.picked_proxy = routes->pick(exchange);
      return single_market_load(market, market_constructor(entry, std::move(in)));
    }
    case N::Blofin:
    case N::Bitunix:
    case N::EdgeX: {
      AdapterInputs in = inputs_for(M::Futures);
      if (exchange == N::EdgeX) in.connections.clear();
      in.provider = routes->provider(exchange);
      return single_market_load(M::Futures, market_constructor(entry, std::move(in)));
    }
    default: {
      auto provider = routes->provider(exchange);
      AdapterInputs spot = inputs_for(M::Spot);
      spot.provider = provider;
      AdapterInputs futures = inputs_for(M::Futures);
      futures.provider = provider;
      return spot_and_futures_load(market_constructor(entry, std::move(spot)),
                                   market_constructor(entry, std::move(futures)));
    }
  }
}

}  // namespace vantrell::core::exchanges
