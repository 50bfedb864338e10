#pragma once
// Serial forms of the market identifiers: every enum by its variant name, records by their
// member names, all fields required except a symbol's `min_notional`.
#include "base/serde/codecs/decimal.h"
#include "base/serde/record.h"
#include "core/market/exchange.h"
#include "core/market/symbol.h"
#include "core/market/time_frame.h"

namespace vantrell::core::market {

inline void serde_record(serde::EnumBuilder<ExchangeName>& e) {
  e.name("ExchangeName");
}
inline void serde_record(serde::EnumBuilder<MarketType>& e) {
  e.name("MarketType");
}
inline void serde_record(serde::RecordBuilder<Exchange>& r) {
  r.name("Exchange");
}
inline void serde_record(serde::RecordBuilder<SymbolPair>& r) {
  r.name("SymbolPair");
}
inline void serde_record(serde::RecordBuilder<Symbol>& r) {
  r.name("Symbol");
}
inline void serde_record(serde::EnumBuilder<TimeUnit>& e) {
  e.name("TimeUnit");
}
inline void serde_record(serde::RecordBuilder<TimeFrame>& r) {
  r.name("TimeFrame");
}

}  // namespace vantrell::core::market
