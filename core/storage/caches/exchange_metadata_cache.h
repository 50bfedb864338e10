#pragma once
// "data/exchange_metadata.msgpack": per exchange and market, the instrument metadata an
// adapter last exported (an opaque JSON text in that adapter's own layout, never parsed here)
// and when it was taken as fresh. The twin of the symbols cache: same key, same one-day
// window (cache_freshness.h), same cache steps at load.
//
//   {{name: "Okx", market_type: "Futures"}: {fetched_at: "2025-03-01T12:00:00Z", blob: "..."}}
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/serde/codecs/date_time.h"
#include "base/serde/record.h"
#include "base/time/date_time.h"
#include "core/market/exchange.h"
#include "core/storage/error.h"
#include "core/storage/io.h"
#include "core/storage/caches/cache_freshness.h"

namespace vantrell::core::storage::caches {

struct MetadataCacheEntry {
  DateTime fetched_at;
  std::string blob;  // exactly what the adapter exported
  friend bool operator==(const MetadataCacheEntry&, const MetadataCacheEntry&) = default;
};
BOOST_DESCRIBE_STRUCT(MetadataCacheEntry, (), (fetched_at, blob))
inline void serde_record(serde::RecordBuilder<MetadataCacheEntry>& r) {
  r.name("CacheEntry");
}

using ExchangeMetadataCache = std::map<market::Exchange, MetadataCacheEntry>;

const Storage<ExchangeMetadataCache>& exchange_metadata_cache_store();

// The cache, else the empty cache (cache steps; never fails).
ExchangeMetadataCache load_exchange_metadata_cache();
std::expected<void, StoreError> save_exchange_metadata_cache(const ExchangeMetadataCache& cache);

// The exchanges whose adapters export metadata, and so the only ones the adapter factory
// looks up: Bitrue, BloFin, EdgeX, Gate, Hotcoin, Hyperliquid, KuCoin, Lighter, MEXC, OKX,
// Phemex, XT.
bool exports_metadata(market::ExchangeName name);

// Puts `blob` into the entry of `exchange`; `fetched_at` follows next_fetched_at.
void store_metadata_cache_entry(ExchangeMetadataCache& cache, const market::Exchange& exchange,
                                std::string blob, const DateTime& now);

// The blob the factory hands to the adapter of `exchange`: the entry's while it is fresh and
// the exchange exports metadata; nothing otherwise.
std::optional<std::string_view> fresh_metadata_blob(const ExchangeMetadataCache& cache,
                                                    const market::Exchange& exchange,
                                                    const DateTime& now);

}  // namespace vantrell::core::storage::caches
