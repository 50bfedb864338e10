#pragma once
// The start-up load dispatch: one call per (exchange, market) pair that the application
// loads, answering an unstarted LoadTask. The dispatcher does no I/O, starts nothing and logs
// nothing; it only gathers the constructor's inputs:
//   - Aster, Binance, BingX, Bitget, Bitunix, Bybit, CoinEx, Toobit: the pair's cached symbol
//     list;
//   - Bitrue, BloFin, EdgeX, Gate, Hotcoin, Hyperliquid, KuCoin, Lighter, MEXC, OKX, Phemex,
//     XT: the exchange's fresh cached metadata, decoded here (before the market is looked at);
//   - Alor and XPBee: the proxy picked once, here, instead of a provider;
//   - EdgeX: no connections.
// Pairs the system does not serve get a refusal task; a Forex or Moex pair of a crypto
// exchange is a broken invariant of the caller and stops the program.
#include <map>
#include <memory>
#include <vector>

#include "core/exchanges/api/factory.h"
#include "core/storage/caches/exchange_metadata_cache.h"

namespace vantrell::core::exchanges {

struct LoadContext {
  // Fresh symbol lists of the symbols cache, one per pair; each call removes its own pair's.
  std::map<Exchange, std::vector<Symbol>> cached_symbols;
  std::shared_ptr<ExchangeProxyRoutes> router;
  storage::caches::ExchangeMetadataCache metadata_cache;
  bool app_flag = false;
};

LoadTask load_exchange_future(LoadContext& context, Exchange exchange,
                              std::vector<Connection> connections,
                              const AdapterRegistry& registry = AdapterRegistry::global());

}  // namespace vantrell::core::exchanges
