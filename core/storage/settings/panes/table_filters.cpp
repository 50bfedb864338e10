#include "core/storage/settings/panes/table_filters.h"

namespace vantrell::core::storage::settings::panes {

namespace {

std::string_view trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\n\r\f\v";
  auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

template <class T, class V>
bool matches(const std::optional<T>& wanted, const V& value) {
  return !wanted || *wanted == value;
}

}  // namespace

std::optional<Decimal> hide_below_value(std::string_view text) {
  text = trim(text);
  if (text.empty()) return std::nullopt;
  auto value = Decimal::parse(text);
  if (!value) return std::nullopt;
  return *value;
}

bool trades_filter_keeps(const records::TradesFilter& filter, market::ExchangeName exchange,
                         market::MarketType market_type, std::string_view connection,
                         const market::SymbolPair& symbol) {
  return matches(filter.exchange, exchange) && matches(filter.market_type, market_type) &&
         matches(filter.connection, connection) && matches(filter.symbol, symbol);
}

bool positions_filter_keeps(const records::PositionsFilter& filter, market::ExchangeName exchange,
                            std::string_view connection, const market::SymbolPair& symbol,
                            const Decimal& usd_value) {
  if (!(matches(filter.exchange, exchange) && matches(filter.connection, connection) &&
        matches(filter.symbol, symbol))) {
    return false;
  }
  auto below = hide_below_value(filter.hide_below);
  return !(below && below->is_positive() && usd_value.abs() < *below);
}

bool balances_filter_keeps(const records::BalancesFilter& filter, market::ExchangeName exchange,
                           market::MarketType market_type, std::string_view connection,
                           std::string_view asset, const Decimal& usd_value) {
  if (!(matches(filter.exchange, exchange) && matches(filter.market_type, market_type) &&
        matches(filter.connection, connection) && matches(filter.asset, asset))) {
    return false;
  }
  auto below = hide_below_value(filter.hide_below);
  return !(below && !below->is_zero() && usd_value < *below);
}

}  // namespace vantrell::core::storage::settings::panes
