#pragma once
// XT instruments: the spot and the futures symbol records, read from the `symbols` member of
// the exchange's symbol answers and cached by the adapter ({"Spot": [...]} or
// {"Futures": [...]}, fields in declared order).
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
#include "exchanges/exchange-core/records/cached_metadata.h"

namespace vantrell::exchanges::xt::records {

// The kind of a futures contract; any other text (lower-case perpetual, SWAP) reads as Other,
// written "OTHER".
enum class ContractType { Perpetual, Delivery, Predict, Other };
BOOST_DESCRIBE_ENUM(ContractType, Perpetual, Delivery, Predict, Other)
inline void serde_record(serde::EnumBuilder<ContractType>& e) {
  e.name("ContractType").rename_all(serde::RenameRule::Upper).catch_all(ContractType::Other);
}

// A spot symbol ("struct Symbol with 6 elements"); every field is required.
struct SpotSymbol {
  std::string symbol;
  bool trading_enabled = false;
  std::string base_currency;
  std::string quote_currency;
  std::uint32_t price_precision = 0;
  std::uint32_t quantity_precision = 0;
  friend bool operator==(const SpotSymbol&, const SpotSymbol&) = default;
};
BOOST_DESCRIBE_STRUCT(SpotSymbol, (),
                      (symbol, trading_enabled, base_currency, quote_currency, price_precision,
                       quantity_precision))
inline void serde_record(serde::RecordBuilder<SpotSymbol>& r) {
  r.name("Symbol").rename_all(serde::RenameRule::Camel);
}

// A futures symbol ("struct Symbol with 9 elements"); every field is required.
struct FuturesSymbol {
  std::string symbol;
  std::string base_coin;
  std::string quote_coin;
  ContractType contract_type = ContractType::Other;
  Decimal contract_size;
  std::uint32_t price_precision = 0;
  std::uint32_t quantity_precision = 0;
  std::uint32_t base_coin_precision = 0;
  std::uint32_t quote_coin_precision = 0;
  friend bool operator==(const FuturesSymbol&, const FuturesSymbol&) = default;
};
BOOST_DESCRIBE_STRUCT(FuturesSymbol, (),
                      (symbol, base_coin, quote_coin, contract_type, contract_size, price_precision,
                       quantity_precision, base_coin_precision, quote_coin_precision))
inline void serde_record(serde::RecordBuilder<FuturesSymbol>& r) {
  r.name("Symbol").rename_all(serde::RenameRule::Camel);
}

struct SpotMetadata {
  std::vector<SpotSymbol> symbols;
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
using XtCachedMetadata =
    exchange_core::CachedMetadataVariant<"XtCachedMetadata", SpotMetadata, FuturesMetadata>;

std::expected<std::vector<SpotSymbol>, SerdeError> deserialize_xt_spot_symbols(
    std::string_view json);
std::expected<std::vector<FuturesSymbol>, SerdeError> deserialize_xt_futures_symbols(
    std::string_view json);

}  // namespace vantrell::exchanges::xt::records
