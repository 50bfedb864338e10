#pragma once
// Hotcoin instruments: the spot symbols and the perpetual contracts, as the adapter reads
// them from the exchange and caches them ({"Spot": [...]} or {"Futures": [...]}, fields in
// declared order, decimals as text, none as null).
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

namespace vantrell::exchanges::hotcoin::records {

// A decimal the exchange may send in any shape: a text trimmed of Unicode blanks and read in
// plain notation only, or a number read the same way from its text; anything else (null,
// booleans, containers, unreadable text) is none. Never an error for its content. Written
// as text, or null.
class LenientDecimal final : public serde::TypedCodec<std::optional<Decimal>> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& first,
                           std::optional<Decimal>& out) const override;
  void write_typed(serde::Serializer& s, const std::optional<Decimal>& v) const override;
};

// One perpetual contract ("struct Contract with 17 elements").
struct Contract {
  std::string code;
  std::string code_display_name;
  std::string base;
  std::string quote;
  std::string index_base;
  std::int32_t direction = 0;
  std::uint32_t min_trade_digit = 0;
  std::uint32_t min_quote_digit = 0;
  std::uint32_t market_price_digit = 0;
  std::uint32_t margin_digit = 0;
  std::uint32_t max_lever = 0;
  Decimal unit_amount;
  Decimal min_trade_unit;
  std::int32_t trade_status = 0;
  std::optional<Decimal> price;
  std::optional<Decimal> fluctuation;
  std::optional<Decimal> size24;
  friend bool operator==(const Contract&, const Contract&) = default;
};
BOOST_DESCRIBE_STRUCT(Contract, (),
                      (code, code_display_name, base, quote, index_base, direction, min_trade_digit,
                       min_quote_digit, market_price_digit, margin_digit, max_lever, unit_amount,
                       min_trade_unit, trade_status, price, fluctuation, size24))
inline void serde_record(serde::RecordBuilder<Contract>& r) {
  r.name("Contract").rename_all(serde::RenameRule::Camel).all_defaulted();
  r.field(&Contract::code).required();
  r.field(&Contract::base).required();
  r.field(&Contract::quote).required();
  r.field(&Contract::direction).required();
  r.field(&Contract::price).codec<LenientDecimal>();
  r.field(&Contract::fluctuation).codec<LenientDecimal>();
  r.field(&Contract::size24).codec<LenientDecimal>();
}

// One spot symbol ("struct Symbol with 12 elements").
struct Symbol {
  std::string symbol;
  std::string base_currency;
  std::string quote_currency;
  std::uint32_t price_precision = 0;
  std::uint32_t amount_precision = 0;
  std::string symbol_partition;
  std::string state;
  Decimal min_order_amount;
  Decimal min_order_count;
  Decimal max_order_count;
  Decimal min_order_price;
  Decimal max_order_price;
  friend bool operator==(const Symbol&, const Symbol&) = default;
};
BOOST_DESCRIBE_STRUCT(Symbol, (),
                      (symbol, base_currency, quote_currency, price_precision, amount_precision,
                       symbol_partition, state, min_order_amount, min_order_count, max_order_count,
                       min_order_price, max_order_price))
inline void serde_record(serde::RecordBuilder<Symbol>& r) {
  r.name("Symbol").rename_all(serde::RenameRule::Camel).all_defaulted();
  r.field(&Symbol::symbol).required();
  r.field(&Symbol::base_currency).required();
  r.field(&Symbol::quote_currency).required();
  r.field(&Symbol::price_precision).required();
  r.field(&Symbol::amount_precision).required();
  r.field(&Symbol::state).required();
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
using HotcoinCachedMetadata =
    exchange_core::CachedMetadataVariant<"HotcoinCachedMetadata", SpotMetadata, FuturesMetadata>;

std::expected<std::vector<Contract>, SerdeError> deserialize_hotcoin_contracts(
    std::string_view json);
std::expected<std::vector<Symbol>, SerdeError> deserialize_hotcoin_symbols(std::string_view json);
// One value read by the lenient rule; fails only on malformed JSON.
std::expected<std::optional<Decimal>, SerdeError> deserialize_lenient_decimal(
    std::string_view json);
// The plain-notation reading of one text after trimming Unicode blanks.
std::optional<Decimal> lenient_decimal_text(std::string_view text);
// The same reading of a JSON float's text.
std::optional<Decimal> lenient_float(double value);

}  // namespace vantrell::exchanges::hotcoin::records
