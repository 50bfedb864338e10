#pragma once
// "data/symbols_cache.msgpack": per exchange and market, the last symbol list an adapter held
// and when it was taken as fresh, so that an exchange can start from a list under a day old
// instead of downloading its instruments. A cache store: a file that does not parse stays
// untouched and the empty cache is used until the next save replaces it.
//
// The file is the map itself, every record a map from field name to value:
//   {{name: "Binance", market_type: "Futures"}:
//        {fetched_at: "2025-03-01T12:00:00Z",
//         symbols: [{symbol: "BTCUSDT", pair: {base: "BTC", quote: "USDT"},
//                    price_precision: "0.1", size_precision: "0.001", contract_size: "1",
//                    min_notional: "5", trading: true}]}}
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "base/serde/codecs/date_time.h"
#include "base/serde/record.h"
#include "base/time/date_time.h"
#include "core/market/exchange.h"
#include "core/market/symbol.h"
#include "core/storage/error.h"
#include "core/storage/io.h"
#include "core/storage/caches/cache_freshness.h"

namespace vantrell::core::storage::caches {

// One exchange market's symbol list and when it was fetched.
struct SymbolsCacheEntry {
  DateTime fetched_at;
  std::vector<market::Symbol> symbols;
  static constexpr std::string_view debug_name = "CacheEntry";
  friend bool operator==(const SymbolsCacheEntry&, const SymbolsCacheEntry&) = default;
};
BOOST_DESCRIBE_STRUCT(SymbolsCacheEntry, (), (fetched_at, symbols))
inline void serde_record(serde::RecordBuilder<SymbolsCacheEntry>& r) {
  r.name("CacheEntry");
}

using SymbolsCache = std::map<market::Exchange, SymbolsCacheEntry>;

const Storage<SymbolsCache>& symbols_cache_store();

// The cache, else the empty cache (cache steps; never fails).
SymbolsCache load_symbols_cache();
std::expected<void, StoreError> save_symbols_cache(const SymbolsCache& cache);

// The exchanges whose symbol lists the application stores here (in every market): Aster,
// Binance, BingX, Bitget, Bitunix, Bybit, CoinEx. Entries of other exchanges found in the
// file are kept and handed on like any other.
bool caches_symbol_lists(market::ExchangeName name);

// Puts `symbols` into the entry of `exchange`, replacing its list; `fetched_at` follows
// next_fetched_at.
void store_symbols_cache_entry(SymbolsCache& cache, const market::Exchange& exchange,
                               std::vector<market::Symbol> symbols, const DateTime& now);

// The lists of the fresh entries among `exchanges`, for the adapters about to be created;
// stale entries are left out (and stay in the cache).
std::map<market::Exchange, std::vector<market::Symbol>> fresh_symbol_lists(
    const SymbolsCache& cache, std::span<const market::Exchange> exchanges, const DateTime& now);

}  // namespace vantrell::core::storage::caches
