#pragma once
// Phemex products: one Symbol record serves spot and futures, as the REST client reads the
// product list and as the adapter caches it ({"Spot": [...]} or {"Futures": [...]}, fields in
// declared order, enumerations as their wire texts).
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/error.h"
#include "base/serde/record.h"
#include "exchanges/exchange-core/records/cached_metadata.h"

namespace vantrell::exchanges::phemex::records {

// The kind of product; any other text (PerpetualV2, "") reads as Unknown.
enum class ProductType { Spot, Perpetual, Unknown };
BOOST_DESCRIBE_ENUM(ProductType, Spot, Perpetual, Unknown)
inline void serde_record(serde::EnumBuilder<ProductType>& e) {
  e.name("ProductType").catch_all(ProductType::Unknown);
}

// Whether the product is listed; any other text reads as Unknown.
enum class ProductStatus { Listed, Delisted, Unknown };
BOOST_DESCRIBE_ENUM(ProductStatus, Listed, Delisted, Unknown)
inline void serde_record(serde::EnumBuilder<ProductStatus>& e) {
  e.name("ProductStatus").catch_all(ProductStatus::Unknown);
}

// One product ("struct Symbol with 12 elements"). `qtyPrecision` is also read under
// `baseQtyPrecision`; giving both is a repeated field.
struct Symbol {
  std::string symbol;
  ProductType type = ProductType::Unknown;
  std::string base_currency;
  std::string quote_currency;
  std::uint32_t price_precision = 0;
  std::uint32_t qty_precision = 0;
  std::uint32_t price_scale = 0;
  std::uint32_t base_tick_size_ev = 0;
  ProductStatus status = ProductStatus::Unknown;
  std::optional<Decimal> max_leverage;
  std::optional<std::uint32_t> leverage_margin;
  std::optional<std::int64_t> funding_interval;
  friend bool operator==(const Symbol&, const Symbol&) = default;
};
BOOST_DESCRIBE_STRUCT(Symbol, (),
                      (symbol, type, base_currency, quote_currency, price_precision, qty_precision,
                       price_scale, base_tick_size_ev, status, max_leverage, leverage_margin,
                       funding_interval))
inline void serde_record(serde::RecordBuilder<Symbol>& r) {
  r.name("Symbol").rename_all(serde::RenameRule::Camel).all_defaulted();
  r.field(&Symbol::symbol).required();
  r.field(&Symbol::type).required();
  r.field(&Symbol::quote_currency).required();
  r.field(&Symbol::price_precision).required();
  r.field(&Symbol::price_scale).required();
  r.field(&Symbol::status).required();
  r.field(&Symbol::qty_precision).alias("baseQtyPrecision");
  r.field(&Symbol::base_tick_size_ev).rename("baseTickSizeEv");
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
  std::vector<Symbol> symbols;
  friend bool operator==(const FuturesMetadata&, const FuturesMetadata&) = default;
};
BOOST_DESCRIBE_STRUCT(FuturesMetadata, (), (symbols))
inline void serde_record(serde::RecordBuilder<FuturesMetadata>& r) {
  r.name("Futures").shape(serde::Shape::Newtype);
}

// The adapter's cached metadata: {"Spot": [...]} or {"Futures": [...]}.
using PhemexCachedMetadata =
    exchange_core::CachedMetadataVariant<"PhemexCachedMetadata", SpotMetadata, FuturesMetadata>;

std::expected<std::vector<Symbol>, SerdeError> deserialize_phemex_symbols(std::string_view json);

}  // namespace vantrell::exchanges::phemex::records
