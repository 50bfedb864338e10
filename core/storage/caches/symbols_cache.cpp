#include "core/storage/caches/symbols_cache.h"

#include "core/storage/store_table.h"

namespace vantrell::core::storage::caches {

const Storage<SymbolsCache>& symbols_cache_store() {
  static const Storage<SymbolsCache> store(store_spec("data/symbols_cache.msgpack"));
  return store;
}

SymbolsCache load_symbols_cache() {
  return symbols_cache_store().load_cache();
}

std::expected<void, StoreError> save_symbols_cache(const SymbolsCache& cache) {
  return symbols_cache_store().save(cache);
}

bool caches_symbol_lists(market::ExchangeName name) {
  using N = market::ExchangeName;
  switch (name) {
    case N::Aster:
    case N::Binance:
    case N::BingX:
    case N::Bitget:
    case N::Bitunix:
    case N::Bybit:
    case N::Coinex:
      return true;
    default:
      return false;
  }
}

void store_symbols_cache_entry(SymbolsCache& cache, const market::Exchange& exchange,
                               std::vector<market::Symbol> symbols, const DateTime& now) {
  auto it = cache.find(exchange);
  const DateTime fetched_at =
      next_fetched_at(it == cache.end() ? nullptr : &it->second.fetched_at, now);
  cache.insert_or_assign(exchange, SymbolsCacheEntry{fetched_at, std::move(symbols)});
}

std::map<market::Exchange, std::vector<market::Symbol>> fresh_symbol_lists(
    const SymbolsCache& cache, std::span<const market::Exchange> exchanges, const DateTime& now) {
  std::map<market::Exchange, std::vector<market::Symbol>> out;
  for (const auto& exchange : exchanges) {
    auto it = cache.find(exchange);
    if (it == cache.end() || !is_cache_entry_fresh(it->second.fetched_at, now)) continue;
    out.insert_or_assign(exchange, it->second.symbols);
  }
  return out;
}

}  // namespace vantrell::core::storage::caches
