#pragma once
// MEXC's spot instruments: the `symbols` array of the exchange-information reply
// ("/api/v3/exchangeInfo"), also kept as the "Spot" entry of the exchange-metadata cache.
// The cached form is written with the same keys in declared order, decimals as JSON strings
// and absent optional values as null, so it reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codec.h"
#include "base/serde/error.h"
#include "base/serde/record.h"

namespace vantrell::exchanges::mexc::records {

// An optional decimal as MEXC sends it: null is none; a text is read plain, else in
// scientific notation; a whole number exactly; a fractional number through its shortest
// decimal text. Written as text, or null.
class OptionalDecimalValue final : public serde::TypedCodec<std::optional<Decimal>> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& t,
                           std::optional<Decimal>& out) const override;
  void write_typed(serde::Serializer& s, const std::optional<Decimal>& v) const override;
};

struct Symbol {
  std::string symbol;
  std::string status;
  std::string base_asset;
  std::uint32_t base_asset_precision = 0;
  std::string quote_asset;
  std::uint32_t quote_asset_precision = 0;
  std::uint32_t base_commission_precision = 0;
  std::uint32_t quote_commission_precision = 0;
  std::vector<std::string> order_types;
  bool is_spot_trading_allowed = false;
  bool is_margin_trading_allowed = false;
  std::optional<Decimal> quote_amount_precision;
  std::optional<Decimal> base_size_precision;
  std::vector<std::string> permissions;
  std::optional<Decimal> quote_amount_precision_market;
  std::optional<Decimal> max_quote_amount;

  friend bool operator==(const Symbol&, const Symbol&) = default;
};
BOOST_DESCRIBE_STRUCT(Symbol, (),
                      (symbol, status, base_asset, base_asset_precision, quote_asset,
                       quote_asset_precision, base_commission_precision, quote_commission_precision,
                       order_types, is_spot_trading_allowed, is_margin_trading_allowed,
                       quote_amount_precision, base_size_precision, permissions,
                       quote_amount_precision_market, max_quote_amount))
inline void serde_record(serde::RecordBuilder<Symbol>& r) {
  r.name("Symbol");
  r.rename_all(serde::RenameRule::Camel);
  r.field(&Symbol::quote_amount_precision).codec<OptionalDecimalValue>();
  r.field(&Symbol::base_size_precision).codec<OptionalDecimalValue>();
  r.field(&Symbol::quote_amount_precision_market).codec<OptionalDecimalValue>();
  r.field(&Symbol::max_quote_amount).codec<OptionalDecimalValue>();
}

// The exchange-information reply.
struct ExchangeInfo {
  std::string timezone;
  std::int64_t server_time = 0;
  std::vector<Symbol> symbols;

  friend bool operator==(const ExchangeInfo&, const ExchangeInfo&) = default;
};
BOOST_DESCRIBE_STRUCT(ExchangeInfo, (), (timezone, server_time, symbols))
inline void serde_record(serde::RecordBuilder<ExchangeInfo>& r) {
  r.name("ExchangeInfo");
  r.rename_all(serde::RenameRule::Camel);
}

// Reads one JSON value, an array of spot symbol records (objects, or arrays of the 16 values
// in declared order), keeping the array's order. Any error ends the whole read.
std::expected<std::vector<Symbol>, SerdeError> deserialize_spot_symbol_info(std::string_view json);

// Whether the REST client keeps an instrument: spot trading allowed, or the status exactly "1".
bool is_listed_spot_symbol(const Symbol& symbol) noexcept;
// The listed instruments of a symbol list, in order.
std::vector<Symbol> listed_spot_symbols(std::vector<Symbol> symbols);

// ---- futures contracts ("/api/v1/contract/detail") ----------------------------------------

// The fields of a contract record that the contract readers take, by index.
enum class ContractField : std::uint8_t {
  Symbol = 0,
  BaseCoin = 1,
  QuoteCoin = 2,
  ContractSize = 3,
  PriceScale = 4,
  PriceUnit = 5,
  VolScale = 6,
  AmountScale = 7,
  State = 8,
  ApiAllowed = 9,
  Type = 10,
  MaxLeverage = 11,
  MaxVol = 12,
  Other = 13,  // any other key: its value is skipped
};

// The field index of a contract record's key (exact, case-sensitive), 13 for any other key.
std::uint8_t contract_field_from_key(const char* key, std::size_t length) noexcept;
inline ContractField contract_field(std::string_view key) noexcept {
  return static_cast<ContractField>(contract_field_from_key(key.data(), key.size()));
}

}  // namespace vantrell::exchanges::mexc::records
