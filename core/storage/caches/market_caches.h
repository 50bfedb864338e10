#pragma once
// The two market-data caches of "state/": the last order-book top per market and symbol
// ("state/order_book_cache.msgpack") and the recent trades of each cluster engine
// ("state/cluster_rings.msgpack"), so that a market opened again shows its book and its
// footprint at once. Both are loaded raw by the UI-state loader, which takes the cache steps
// around them (a bad file is left for the next save to replace) and prunes them.
//
// MessagePack form: {"items": {{"exchange": {"name", "market_type"}, "symbol"}: {"bids":
// [["price", "qty"], ...], "asks": [...], "captured_at_ms": int}}}; a ring is {"records":
// [{"t_ms", "price", "qty", "is_buyer_maker"}, ...], "captured_at_ms"}.
#include <cstdint>
#include <expected>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/record.h"
#include "core/market/exchange.h"
#include "core/storage/error.h"
#include "core/storage/io.h"

namespace vantrell::core::storage::caches {

// The market of a cached entry.
struct CacheKey {
  market::Exchange exchange;
  std::string symbol;
  friend auto operator<=>(const CacheKey&, const CacheKey&) = default;
  friend bool operator==(const CacheKey&, const CacheKey&) = default;
};
BOOST_DESCRIBE_STRUCT(CacheKey, (), (exchange, symbol))
inline void serde_record(serde::RecordBuilder<CacheKey>& r) {
  r.name("CacheKey");
}

// (price, quantity), written as an array of two decimal texts.
using CachedLevel = std::pair<Decimal, Decimal>;

struct CachedSnapshot {
  std::vector<CachedLevel> bids;  // best first
  std::vector<CachedLevel> asks;  // best first
  std::int64_t captured_at_ms = 0;
  friend bool operator==(const CachedSnapshot&, const CachedSnapshot&) = default;
};
BOOST_DESCRIBE_STRUCT(CachedSnapshot, (), (bids, asks, captured_at_ms))
inline void serde_record(serde::RecordBuilder<CachedSnapshot>& r) {
  r.name("CachedSnapshot");
}

struct OrderBookCache {
  std::map<CacheKey, CachedSnapshot> items;
  friend bool operator==(const OrderBookCache&, const OrderBookCache&) = default;
};
BOOST_DESCRIBE_STRUCT(OrderBookCache, (), (items))
inline void serde_record(serde::RecordBuilder<OrderBookCache>& r) {
  r.name("OrderBookCache");
  r.field(&OrderBookCache::items).defaulted();
}

struct CachedRingRecord {
  std::int64_t t_ms = 0;
  Decimal price;
  Decimal qty;
  bool is_buyer_maker = false;
  friend bool operator==(const CachedRingRecord&, const CachedRingRecord&) = default;
};
BOOST_DESCRIBE_STRUCT(CachedRingRecord, (), (t_ms, price, qty, is_buyer_maker))
inline void serde_record(serde::RecordBuilder<CachedRingRecord>& r) {
  r.name("CachedRingRecord");
}

struct CachedRing {
  std::vector<CachedRingRecord> records;  // in the ring's order
  std::int64_t captured_at_ms = 0;
  friend bool operator==(const CachedRing&, const CachedRing&) = default;
};
BOOST_DESCRIBE_STRUCT(CachedRing, (), (records, captured_at_ms))
inline void serde_record(serde::RecordBuilder<CachedRing>& r) {
  r.name("CachedRing");
}

struct ClusterRingCache {
  std::map<CacheKey, CachedRing> items;
  friend bool operator==(const ClusterRingCache&, const ClusterRingCache&) = default;
};
BOOST_DESCRIBE_STRUCT(ClusterRingCache, (), (items))
inline void serde_record(serde::RecordBuilder<ClusterRingCache>& r) {
  r.name("ClusterRingCache");
  r.field(&ClusterRingCache::items).defaulted();
}

inline constexpr std::int64_t kCacheMaxAgeMs = 604'800'000;  // 7 days
inline constexpr std::size_t kCacheMaxEntries = 64;

// Drops the entries captured more than 7 days before `now_ms` (an entry exactly 7 days old,
// or captured after now, stays), then, past 64 entries, the oldest ones until 64 remain; an
// entry captured at `now_ms` itself is never dropped for the count.
void prune_stale_entries(OrderBookCache& cache, std::int64_t now_ms);
void prune_stale_entries(ClusterRingCache& cache, std::int64_t now_ms);

const Storage<OrderBookCache>& order_book_cache_store();
const Storage<ClusterRingCache>& cluster_ring_cache_store();

// Raw loads: the value or the error; no default, no backup, no log, no pruning.
std::expected<OrderBookCache, StoreError> load_order_book_cache();
std::expected<ClusterRingCache, StoreError> load_cluster_ring_cache();
std::expected<void, StoreError> save_order_book_cache(const OrderBookCache& cache);
std::expected<void, StoreError> save_cluster_ring_cache(const ClusterRingCache& cache);

}  // namespace vantrell::core::storage::caches
