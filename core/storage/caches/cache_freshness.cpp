#include "core/storage/caches/cache_freshness.h"

#include "base/time/time_delta.h"

namespace vantrell::core::storage::caches {

std::int64_t cache_entry_age_seconds(const DateTime& fetched_at, const DateTime& now) {
  return now.signed_duration_since(fetched_at).num_seconds();
}

bool is_cache_entry_fresh(const DateTime& fetched_at, const DateTime& now) {
  return cache_entry_age_seconds(fetched_at, now) <= kCacheFreshSeconds;
}

DateTime next_fetched_at(const DateTime* previous, const DateTime& now) {
  if (previous != nullptr && is_cache_entry_fresh(*previous, now)) return *previous;
  return now;
}

}  // namespace vantrell::core::storage::caches
