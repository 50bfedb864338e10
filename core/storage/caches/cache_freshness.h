#pragma once
// The one-day validity window shared by the symbols cache and the exchange metadata cache.
// An entry's age is now minus its `fetched_at` in whole seconds (fractions dropped); the entry
// is fresh while the age is at most 86,399 seconds, so an entry stamped in the future is fresh
// too. `fetched_at` marks the start of the current window: storing into a fresh entry keeps
// it, storing into a stale or missing one starts a new window at `now`.
#include <cstdint>

#include "base/time/date_time.h"

namespace vantrell::core::storage::caches {

inline constexpr std::int64_t kCacheFreshSeconds = 86'399;

// now - fetched_at in whole seconds, truncated toward zero.
std::int64_t cache_entry_age_seconds(const DateTime& fetched_at, const DateTime& now);

bool is_cache_entry_fresh(const DateTime& fetched_at, const DateTime& now);

// The `fetched_at` an entry gets when a new payload is stored into it: the old one while it
// is fresh, else `now`; `now` when there was no entry.
DateTime next_fetched_at(const DateTime* previous, const DateTime& now);

}  // namespace vantrell::core::storage::caches
