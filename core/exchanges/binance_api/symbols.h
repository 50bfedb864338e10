#pragma once
// Binance's instruments: the exchange-information reply of both markets (the connector's
// records) converted into the system's Symbol records with the price step, quantity step and
// minimum notional of each entry.
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal/decimal.h"
#include "core/market/symbol.h"
#include "exchanges/binance/records/market.h"

namespace vantrell::core::exchanges::binance_api {

using ::vantrell::exchanges::binance::records::ExchangeFilter;
using ::vantrell::exchanges::binance::records::ExchangeInfo;
using ::vantrell::exchanges::binance::records::ExchangeSymbol;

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
