#pragma once
// MEXC futures contracts as the adapter caches them, and the adapter's cached metadata
// ({"Spot": [spot Symbol...]} or {"Futures": [FuturesSymbol...]}, fields in declared order).
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/error.h"
#include "base/serde/record.h"
#include "exchanges/mexc/records/spot_symbol.h"
#include "exchanges/exchange-core/records/cached_metadata.h"

namespace vantrell::exchanges::mexc::records {

// One futures contract ("struct Symbol with 13 elements"). Integers are JSON numbers in
// their field's range; decimals text or number.
struct FuturesSymbol {
  std::string symbol;
  std::string base_coin;
  std::string quote_coin;
  Decimal contract_size;
  std::uint32_t price_scale = 0;
  Decimal price_unit;
  std::uint32_t vol_scale = 0;
  std::uint32_t amount_scale = 0;
  std::uint8_t state = 0;
  bool api_allowed = false;
  std::uint8_t type = 0;
  std::uint32_t max_leverage = 0;
  Decimal max_vol;
  friend bool operator==(const FuturesSymbol&, const FuturesSymbol&) = default;
};
BOOST_DESCRIBE_STRUCT(FuturesSymbol, (),
                      (symbol, base_coin, quote_coin, contract_size, price_scale, price_unit,
                       vol_scale, amount_scale, state, api_allowed, type, max_leverage, max_vol))
inline void serde_record(serde::RecordBuilder<FuturesSymbol>& r) {
  r.name("Symbol").rename_all(serde::RenameRule::Camel);
  r.field(&FuturesSymbol::max_leverage).defaulted();
  r.field(&FuturesSymbol::max_vol).defaulted();
}

struct SpotMetadata {
  std::vector<Symbol> symbols;
  friend bool operator==(const SpotMetadata&, const SpotMetadata&) = default;
};
BOOST_DESCRIBE_STRUCT(SpotMetadata, (), (symbols))
inline void serde_record(serde::RecordBuilder<SpotMetadata>& r) {
  r.name("Spot").shape(serde::Shape::Newtype);
}

struct FuturesMetadata {
  std::vector<FuturesSymbol> symbols;
  friend bool operator==(const FuturesMetadata&, const FuturesMetadata&) = default;
};
BOOST_DESCRIBE_STRUCT(FuturesMetadata, (), (symbols))
inline void serde_record(serde::RecordBuilder<FuturesMetadata>& r) {
  r.name("Futures").shape(serde::Shape::Newtype);
}

// The adapter's cached metadata: {"Spot": [...]} or {"Futures": [...]}.
using MexcCachedMetadata =
    exchange_core::CachedMetadataVariant<"MexcCachedMetadata", SpotMetadata, FuturesMetadata>;

std::expected<std::vector<FuturesSymbol>, SerdeError> deserialize_futures_symbols(
    std::string_view json);

}  // namespace vantrell::exchanges::mexc::records
