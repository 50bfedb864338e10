#pragma once
// Bitrue instruments: the futures contract list, the spot symbols with their trading
// filters, and the metadata the adapter caches ({"Spot": [...]} or {"Futures": [...]}).
// The same readers take the exchange's REST answers and the cached text; the cached form is
// written with the same keys in declared order, so it reads back unchanged.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codec.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/error.h"
#include "base/serde/record.h"
#include "exchanges/exchange-core/records/cached_metadata.h"

namespace vantrell::exchanges::bitrue::records {

// One futures contract ("struct Contract with 7 elements").
struct Contract {
  std::string symbol;
  std::uint32_t price_precision = 0;
  Decimal multiplier;
  std::string multiplier_coin;
  Decimal min_order_volume;
  Decimal min_order_money;
  std::int32_t status = 0;
  friend bool operator==(const Contract&, const Contract&) = default;
};
BOOST_DESCRIBE_STRUCT(Contract, (),
                      (symbol, price_precision, multiplier, multiplier_coin, min_order_volume,
                       min_order_money, status))
inline void serde_record(serde::RecordBuilder<Contract>& r) {
  r.name("Contract").rename_all(serde::RenameRule::Camel);
  r.field(&Contract::min_order_money).defaulted();
}

// The price filter: decimal places of prices and the price step.
struct PriceFilter {
  std::uint32_t price_scale = 0;
  std::optional<Decimal> tick_size;
  friend bool operator==(const PriceFilter&, const PriceFilter&) = default;
};
BOOST_DESCRIBE_STRUCT(PriceFilter, (), (price_scale, tick_size))
inline void serde_record(serde::RecordBuilder<PriceFilter>& r) {
  // Named as the filter's variant, so type and length errors read "struct variant Filter::Price".
  r.name("variant Filter::Price").rename_all(serde::RenameRule::Camel);
  r.field(&PriceFilter::tick_size).defaulted();
}

// The lot-size filter: decimal places of quantities, the quantity step, the smallest value.
struct LotSizeFilter {
  std::uint32_t volume_scale = 0;
  std::optional<Decimal> step_size;
  std::optional<Decimal> min_val;
  friend bool operator==(const LotSizeFilter&, const LotSizeFilter&) = default;
};
BOOST_DESCRIBE_STRUCT(LotSizeFilter, (), (volume_scale, step_size, min_val))
inline void serde_record(serde::RecordBuilder<LotSizeFilter>& r) {
  r.name("variant Filter::LotSize").rename_all(serde::RenameRule::Camel);
  r.field(&LotSizeFilter::step_size).defaulted();
  r.field(&LotSizeFilter::min_val).defaulted();
}

// Any other filter: only its tag is looked at.
struct OtherFilter {
  friend bool operator==(const OtherFilter&, const OtherFilter&) = default;
};

// One trading filter of a spot symbol, tagged inside the object by `filterType`:
// "PRICE_FILTER", "LOT_SIZE", any other text is `Other` (written back as "Other"). Also read
// from an array whose first value is the tag and the rest the variant's fields in order.
struct Filter : std::variant<PriceFilter, LotSizeFilter, OtherFilter> {
  using variant::variant;
  friend bool operator==(const Filter&, const Filter&) = default;
};

class FilterCodec final : public serde::TypedCodec<Filter> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& first,
                           Filter& out) const override;
  void write_typed(serde::Serializer& s, const Filter& v) const override;
};
const serde::Codec& serde_codec(const Filter*);

// One spot symbol ("struct Symbol with 5 elements"); `filters` may be empty but not null.
struct Symbol {
  std::string symbol;
  std::string status;
  std::string base_asset;
  std::string quote_asset;
  std::vector<Filter> filters;
  friend bool operator==(const Symbol&, const Symbol&) = default;
};
BOOST_DESCRIBE_STRUCT(Symbol, (), (symbol, status, base_asset, quote_asset, filters))
inline void serde_record(serde::RecordBuilder<Symbol>& r) {
  r.name("Symbol").rename_all(serde::RenameRule::Camel);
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
  std::vector<Contract> contracts;
  friend bool operator==(const FuturesMetadata&, const FuturesMetadata&) = default;
};
BOOST_DESCRIBE_STRUCT(FuturesMetadata, (), (contracts))
inline void serde_record(serde::RecordBuilder<FuturesMetadata>& r) {
  r.name("Futures").shape(serde::Shape::Newtype);
}

// The adapter's cached metadata: {"Spot": [Symbol...]} or {"Futures": [Contract...]}.
using BitrueCachedMetadata =
    exchange_core::CachedMetadataVariant<"BitrueCachedMetadata", SpotMetadata, FuturesMetadata>;

// A JSON array of futures contracts / spot symbols, in the array's order. Any failing
// element fails the whole list.
std::expected<std::vector<Contract>, SerdeError> deserialize_bitrue_contracts(
    std::string_view json);
std::expected<std::vector<Symbol>, SerdeError> deserialize_bitrue_symbols(std::string_view json);
// One filter, as the symbol reader takes each element of `filters`.
std::expected<Filter, SerdeError> deserialize_bitrue_filter(std::string_view json);

}  // namespace vantrell::exchanges::bitrue::records
