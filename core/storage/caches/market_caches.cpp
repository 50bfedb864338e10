#include "core/storage/caches/market_caches.h"

#include <algorithm>
#include <limits>

#include "core/storage/store_table.h"

namespace vantrell::core::storage::caches {

namespace {

std::int64_t saturating_age(std::int64_t now, std::int64_t captured) {
  std::int64_t age = 0;
  if (__builtin_sub_overflow(now, captured, &age)) {
    return captured < 0 ? std::numeric_limits<std::int64_t>::max()
                        : std::numeric_limits<std::int64_t>::min();
  }
  return age;
}

template <class Map>
void prune(Map& items, std::int64_t now_ms) {
  if (items.empty()) return;
  std::erase_if(items, [&](const auto& entry) {
    return saturating_age(now_ms, entry.second.captured_at_ms) > kCacheMaxAgeMs;
  });
  if (items.size() <= kCacheMaxEntries) return;
  std::vector<std::pair<std::int64_t, typename Map::key_type>> candidates;
  for (const auto& [key, value] : items) {
    if (value.captured_at_ms != now_ms) candidates.emplace_back(value.captured_at_ms, key);
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  const std::size_t excess = std::min(candidates.size(), items.size() - kCacheMaxEntries);
  for (std::size_t i = 0; i < excess; ++i) items.erase(candidates[i].second);
}

}  // namespace

void prune_stale_entries(OrderBookCache& cache, std::int64_t now_ms) {
  prune(cache.items, now_ms);
}

void prune_stale_entries(ClusterRingCache& cache, std::int64_t now_ms) {
  prune(cache.items, now_ms);
}

const Storage<OrderBookCache>& order_book_cache_store() {
  static const Storage<OrderBookCache> store(store_spec("state/order_book_cache.msgpack"));
  return store;
}

const Storage<ClusterRingCache>& cluster_ring_cache_store() {
  static const Storage<ClusterRingCache> store(store_spec("state/cluster_rings.msgpack"));
  return store;
}

std::expected<OrderBookCache, StoreError> load_order_book_cache() {
  return order_book_cache_store().try_load();
}

std::expected<ClusterRingCache, StoreError> load_cluster_ring_cache() {
  return cluster_ring_cache_store().try_load();
}

std::expected<void, StoreError> save_order_book_cache(const OrderBookCache& cache) {
  return order_book_cache_store().save(cache);
}

std::expected<void, StoreError> save_cluster_ring_cache(const ClusterRingCache& cache) {
  return cluster_ring_cache_store().save(cache);
}

}  // namespace vantrell::core::storage::caches
