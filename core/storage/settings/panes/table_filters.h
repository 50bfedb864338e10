#pragma once
// Which rows the trades, positions and balances tables keep under their stored filters. A
// filter value that is set keeps only rows whose value equals it (texts compared exactly, a
// symbol when both base and quote match); an unset value keeps every row.
#include <optional>
#include <string_view>

#include "base/decimal/decimal.h"
#include "core/market/exchange.h"
#include "core/market/symbol.h"
#include "core/records/tables.h"

namespace vantrell::core::storage::settings::panes {

// The number a `hide_below` text holds: the text trimmed and read as a decimal number, or
// nothing for an empty text or one that is no number.
std::optional<Decimal> hide_below_value(std::string_view text);

bool trades_filter_keeps(const records::TradesFilter& filter, market::ExchangeName exchange,
                         market::MarketType market_type, std::string_view connection,
                         const market::SymbolPair& symbol);

// A positive `hide_below` hides the positions whose US-dollar value, taken without sign, is
// below it; zero, a negative number or no number hides nothing.
bool positions_filter_keeps(const records::PositionsFilter& filter, market::ExchangeName exchange,
                            std::string_view connection, const market::SymbolPair& symbol,
                            const Decimal& usd_value);

// A `hide_below` other than zero hides the balances whose US-dollar value, with its sign, is
// below it; zero or no number hides nothing.
bool balances_filter_keeps(const records::BalancesFilter& filter, market::ExchangeName exchange,
                           market::MarketType market_type, std::string_view connection,
                           std::string_view asset, const Decimal& usd_value);

}  // namespace vantrell::core::storage::settings::panes
