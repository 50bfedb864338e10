#pragma once
// Binance's instruments: the exchange-information reply of both markets (spot
// /api/v3/exchangeInfo, futures /fapi/v1/exchangeInfo) and its conversion into the system's
// Symbol records with the price step, quantity step and minimum notional of each entry.
#include <boost/describe/class.hpp>

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/record.h"
#include "core/market/symbol.h"

namespace vantrell::core::exchanges::binance_api {

// One filter object. Which fields count depends on `filterType`; the conversion checks the
// fields each kind requires.
struct ExchangeFilter {
  std::string filterType;
  std::optional<Decimal> tickSize;
  std::optional<Decimal> stepSize;
  std::optional<Decimal> notional;
  std::optional<Decimal> minNotional;
};
BOOST_DESCRIBE_STRUCT(ExchangeFilter, (), (filterType, tickSize, stepSize, notional, minNotional))
inline void serde_record(serde::RecordBuilder<ExchangeFilter>& r) { r.name("SymbolFilters"); }

struct ExchangeSymbol {
  std::string symbol;
  std::string baseAsset;
  std::string quoteAsset;
  std::string status;
  std::optional<std::string> contractType;  // futures only
  std::vector<ExchangeFilter> filters;
};
BOOST_DESCRIBE_STRUCT(ExchangeSymbol, (),
                      (symbol, baseAsset, quoteAsset, status, contractType, filters))
inline void serde_record(serde::RecordBuilder<ExchangeSymbol>& r) { r.name("Symbol"); }

struct ExchangeInfo {
  std::vector<ExchangeSymbol> symbols;
};
BOOST_DESCRIBE_STRUCT(ExchangeInfo, (), (symbols))
inline void serde_record(serde::RecordBuilder<ExchangeInfo>& r) { r.name("ExchangeInfo"); }

// A step with the trailing zeros of its fraction removed; a zero of either sign is plain 0.
Decimal normalize_step(const Decimal& value);

// One entry as the system's Symbol. Fails with "No price filter found" (tested first) or
// "No size filter found"; a price filter without `tickSize` or a lot-size filter without
// `stepSize` fails with the reader's "missing field `tickSize`" / "missing field `stepSize`".
std::expected<market::Symbol, std::string> spot_symbol_from_binance(const ExchangeSymbol& entry);

// Every entry in the reply's order; the first failing entry fails the whole list.
std::expected<std::vector<market::Symbol>, std::string> spot_symbols_from_info(
    const ExchangeInfo& info);

// The futures conversion: the spot one, plus a quote that takes the symbol's text after its
// first underscore (delivery contracts), and entries whose symbol is not base followed by
// quote left out with a warning.
std::expected<std::vector<market::Symbol>, std::string> futures_symbols_from_info(
    const ExchangeInfo& info);

// A stable sort by pair (base, then quote, bytewise).
void sort_symbols(std::vector<market::Symbol>& symbols);

// The Binance symbol of a pair: base followed by quote.
std::string binance_symbol(const market::SymbolPair& pair);

}  // namespace vantrell::core::exchanges::binance_api
