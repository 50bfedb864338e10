#include "exchanges/mexc/records/spot_symbol.h"

#include <cstring>

#include "base/serde/codecs/decimal.h"
#include "base/serde/deserializer.h"
#include "base/serde/serde.h"
#include "base/serde/serializer.h"

namespace vantrell::exchanges::mexc::records {

serde::Status OptionalDecimalValue::read_typed(serde::Deserializer& de, const serde::Token& t,
                                               std::optional<Decimal>& out) const {
  if (t.tok == serde::Tok::Null || t.tok == serde::Tok::Unit) {
    out.reset();
    return {};
  }
  static const serde::DecimalStrict strict;
  Decimal value;
  if (auto st = strict.read_typed(de, t, value); !st) return st;
  out = value;
  return {};
}

void OptionalDecimalValue::write_typed(serde::Serializer& s,
                                       const std::optional<Decimal>& v) const {
  if (v) {
    s.string(v->to_string());
  } else {
    s.null();
  }
}

std::expected<std::vector<Symbol>, SerdeError> deserialize_spot_symbol_info(std::string_view json) {
  return from_json<std::vector<Symbol>>(json);
}

bool is_listed_spot_symbol(const Symbol& symbol) noexcept {
  return symbol.is_spot_trading_allowed || symbol.status == "1";
}

std::vector<Symbol> listed_spot_symbols(std::vector<Symbol> symbols) {
  std::erase_if(symbols, [](const Symbol& s) { return !is_listed_spot_symbol(s); });
  return symbols;
}

std::uint8_t contract_field_from_key(const char* key, std::size_t length) noexcept {
  auto is = [&](const char* name) { return std::memcmp(key, name, length) == 0; };
  switch (length) {
    case 4:
      if (is("type")) return 10;
      break;
    case 5:
      if (is("state")) return 8;
      break;
    case 6:
      if (is("symbol")) return 0;
      if (is("maxVol")) return 12;
      break;
    case 8:
      if (is("baseCoin")) return 1;
      if (is("volScale")) return 6;
      break;
    case 9:
      if (is("quoteCoin")) return 2;
      if (is("priceUnit")) return 5;
      break;
    case 10:
      if (is("priceScale")) return 4;
      if (is("apiAllowed")) return 9;
      break;
    case 11:
      if (is("amountScale")) return 7;
      if (is("maxLeverage")) return 11;
      break;
    case 12:
      if (is("contractSize")) return 3;
      break;
    default:
      break;
  }
  return 13;
}

}  // namespace vantrell::exchanges::mexc::records
