#pragma once
// The symbols cache's entries: per exchange and market, the symbol list and when it was
// fetched.
#include <map>
#include <vector>

#include "base/serde/codecs/date_time.h"
#include "base/serde/record.h"
#include "base/time/date_time.h"
#include "core/records/market.h"

namespace vantrell::core::records {

struct CacheEntry {
  DateTime fetched_at;
  std::vector<market::Symbol> symbols;
  friend bool operator==(const CacheEntry&, const CacheEntry&) = default;
};
BOOST_DESCRIBE_STRUCT(CacheEntry, (), (fetched_at, symbols))
inline void serde_record(serde::RecordBuilder<CacheEntry>& r) {
  r.name("CacheEntry");
}

using SymbolsCache = std::map<market::Exchange, CacheEntry>;

}  // namespace vantrell::core::records
