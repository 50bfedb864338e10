#pragma once
// The key of one market in the two MessagePack caches of market data (the last order-book
// snapshot and the recent cluster records per market): the exchange with its market type,
// and the symbol as the exchange names it. Read as a map (names as strings or byte strings,
// or the positions 0 and 1; other keys skipped) or as an array of exactly two values.
#include <string>

#include <boost/describe/class.hpp>

#include "base/serde/record.h"
#include "core/market/exchange.h"
#include "core/market/symbol.h"
#include "core/market/time_frame.h"

namespace vantrell::storage::theme {

struct CacheKey {
  core::market::Exchange exchange;
  std::string symbol;

  friend auto operator<=>(const CacheKey&, const CacheKey&) = default;
  friend bool operator==(const CacheKey&, const CacheKey&) = default;
};
BOOST_DESCRIBE_STRUCT(CacheKey, (), (exchange, symbol))
inline void serde_record(serde::RecordBuilder<CacheKey>& r) {
  r.name("CacheKey");
}

}  // namespace vantrell::storage::theme
