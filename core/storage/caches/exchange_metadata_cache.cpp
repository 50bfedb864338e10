#include "core/storage/caches/exchange_metadata_cache.h"

#include "core/storage/store_table.h"

namespace vantrell::core::storage::caches {

const Storage<ExchangeMetadataCache>& exchange_metadata_cache_store() {
  static const Storage<ExchangeMetadataCache> store(store_spec("data/exchange_metadata.msgpack"));
  return store;
}

ExchangeMetadataCache load_exchange_metadata_cache() {
  return exchange_metadata_cache_store().load_cache();
}

std::expected<void, StoreError> save_exchange_metadata_cache(const ExchangeMetadataCache& cache) {
  return exchange_metadata_cache_store().save(cache);
}

bool exports_metadata(market::ExchangeName name) {
  using N = market::ExchangeName;
  switch (name) {
    case N::Bitrue:
    case N::Blofin:
    case N::EdgeX:
    case N::Gate:
    case N::Hotcoin:
    case N::Hyperliquid:
    case N::Kucoin:
    case N::Lighter:
    case N::Mexc:
    case N::Okx:
    case N::Phemex:
    case N::Xt:
      return true;
    default:
      return false;
  }
}

void store_metadata_cache_entry(ExchangeMetadataCache& cache, const market::Exchange& exchange,
                                std::string blob, const DateTime& now) {
  auto it = cache.find(exchange);
  const DateTime fetched_at =
      next_fetched_at(it == cache.end() ? nullptr : &it->second.fetched_at, now);
  cache.insert_or_assign(exchange, MetadataCacheEntry{fetched_at, std::move(blob)});
}

std::optional<std::string_view> fresh_metadata_blob(const ExchangeMetadataCache& cache,
                                                    const market::Exchange& exchange,
                                                    const DateTime& now) {
  if (!exports_metadata(exchange.name)) return std::nullopt;
  auto it = cache.find(exchange);
  if (it == cache.end() || !is_cache_entry_fresh(it->second.fetched_at, now)) return std::nullopt;
  return std::string_view(it->second.blob);
}

}  // namespace vantrell::core::storage::caches
