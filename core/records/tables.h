#pragma once
// The stored configuration of a table pane (trade log, positions, balances): settings,
// filter and column visibility, and the pane content that carries one of the three.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "base/serde/codecs/duration.h"
#include "base/serde/record.h"
#include "base/time/time_delta.h"
#include "core/market/exchange.h"
#include "core/market/symbol.h"
#include "core/market/time_frame.h"

namespace vantrell::core::records {

using market::ExchangeName;
using market::MarketType;
using market::SymbolPair;

enum class TradesColumn {
  Date,
  Time,
  Exchange,
  MarketType,
  Connection,
  Symbol,
  Action,
  Price,
  Quantity,
  QuoteQuantity,
  Pnl,
  Commission,
  Funding,
};
BOOST_DESCRIBE_ENUM(TradesColumn, Date, Time, Exchange, MarketType, Connection, Symbol, Action,
                    Price, Quantity, QuoteQuantity, Pnl, Commission, Funding)
inline void serde_record(serde::EnumBuilder<TradesColumn>& e) {
  e.name("TradesColumn");
}

enum class PositionsColumn {
  Exchange,
  Connection,
  Symbol,
  Side,
  AvgPrice,
  Quantity,
  QuoteQuantity,
  Percent,
  Pnl,
  Close,
};
BOOST_DESCRIBE_ENUM(PositionsColumn, Exchange, Connection, Symbol, Side, AvgPrice, Quantity,
                    QuoteQuantity, Percent, Pnl, Close)
inline void serde_record(serde::EnumBuilder<PositionsColumn>& e) {
  e.name("PositionsColumn");
}

enum class BalancesColumn {
  Exchange,
  MarketType,
  Connection,
  Asset,
  Amount,
  Available,
  Locked,
  Pnl,
  Reset
};
BOOST_DESCRIBE_ENUM(BalancesColumn, Exchange, MarketType, Connection, Asset, Amount, Available,
                    Locked, Pnl, Reset)
inline void serde_record(serde::EnumBuilder<BalancesColumn>& e) {
  e.name("BalancesColumn");
}

// --- settings -------------------------------------------------------------------------------

struct TradesSettings {
  TimeDelta max_period = TimeDelta::days(7);  // stored as whole days
  bool merge_by_order = true;
  bool compact_symbols = true;
  std::optional<TradesColumn> grouping;
  friend bool operator==(const TradesSettings&, const TradesSettings&) = default;
};
BOOST_DESCRIBE_STRUCT(TradesSettings, (), (max_period, merge_by_order, compact_symbols, grouping))
inline void serde_record(serde::RecordBuilder<TradesSettings>& r) {
  r.name("TradesSettings");
  r.field(&TradesSettings::max_period).codec<serde::DurationDays>();
}

struct PositionsSettings {
  bool compact_symbols = true;
  std::optional<PositionsColumn> grouping;
  // The positions table's switches for the compact display of prices and volumes; never
  // stored, so a record read back keeps the value of a new record.
  bool compact_prices = true;
  bool compact_volumes = true;
  friend bool operator==(const PositionsSettings&, const PositionsSettings&) = default;
};
BOOST_DESCRIBE_STRUCT(PositionsSettings, (),
                      (compact_symbols, grouping, compact_prices, compact_volumes))
inline void serde_record(serde::RecordBuilder<PositionsSettings>& r) {
  r.name("PositionsSettings");
  r.field(&PositionsSettings::compact_prices).runtime_only();
  r.field(&PositionsSettings::compact_volumes).runtime_only();
}

struct BalancesSettings {
  std::optional<BalancesColumn> grouping;
  // The balances table's switch for the compact display of volumes; never stored.
  bool compact_volumes = false;
  friend bool operator==(const BalancesSettings&, const BalancesSettings&) = default;
};
BOOST_DESCRIBE_STRUCT(BalancesSettings, (), (grouping, compact_volumes))
inline void serde_record(serde::RecordBuilder<BalancesSettings>& r) {
  r.name("BalancesSettings");
  r.field(&BalancesSettings::compact_volumes).runtime_only();
}

// --- filters --------------------------------------------------------------------------------

struct TradesFilter {
  std::optional<ExchangeName> exchange;
  std::optional<MarketType> market_type;
  std::optional<std::string> connection;
  std::optional<SymbolPair> symbol;
  friend bool operator==(const TradesFilter&, const TradesFilter&) = default;
};
BOOST_DESCRIBE_STRUCT(TradesFilter, (), (exchange, market_type, connection, symbol))
inline void serde_record(serde::RecordBuilder<TradesFilter>& r) {
  r.name("TradesFilter");
}

struct PositionsFilter {
  std::optional<ExchangeName> exchange;
  std::optional<std::string> connection;
  std::optional<SymbolPair> symbol;
  std::string hide_below;
  friend bool operator==(const PositionsFilter&, const PositionsFilter&) = default;
};
BOOST_DESCRIBE_STRUCT(PositionsFilter, (), (exchange, connection, symbol, hide_below))
inline void serde_record(serde::RecordBuilder<PositionsFilter>& r) {
  r.name("PositionsFilter");
  r.field(&PositionsFilter::hide_below).defaulted();
}

struct BalancesFilter {
  std::optional<ExchangeName> exchange;
  std::optional<MarketType> market_type;
  std::optional<std::string> connection;
  std::optional<std::string> asset;
  bool show_other_coins = false;
  std::string hide_below;
  friend bool operator==(const BalancesFilter&, const BalancesFilter&) = default;
};
BOOST_DESCRIBE_STRUCT(BalancesFilter, (),
                      (exchange, market_type, connection, asset, show_other_coins, hide_below))
inline void serde_record(serde::RecordBuilder<BalancesFilter>& r) {
  r.name("BalancesFilter");
  r.field(&BalancesFilter::show_other_coins).defaulted();
  r.field(&BalancesFilter::hide_below).defaulted();
}

// --- column visibility ----------------------------------------------------------------------

struct TradesVisibility {
  bool date = true, time = true, exchange = true, market_type = true, connection = false,
       symbol = true, action = true, price = true, quantity = true, quote_quantity = false,
       pnl = true, commission = false, funding = false;
  friend bool operator==(const TradesVisibility&, const TradesVisibility&) = default;
};
BOOST_DESCRIBE_STRUCT(TradesVisibility, (),
                      (date, time, exchange, market_type, connection, symbol, action, price,
                       quantity, quote_quantity, pnl, commission, funding))
inline void serde_record(serde::RecordBuilder<TradesVisibility>& r) {
  r.name("TradesVisibility");
  r.field(&TradesVisibility::quote_quantity).defaulted(false);
  r.field(&TradesVisibility::commission).defaulted(false);
  r.field(&TradesVisibility::funding).defaulted(false);
}

struct PositionsVisibility {
  bool exchange = true, connection = false, symbol = true, side = true, avg_price = true,
       quantity = true, quote_quantity = true, percent = true, pnl = true, close = false;
  friend bool operator==(const PositionsVisibility&, const PositionsVisibility&) = default;
};
BOOST_DESCRIBE_STRUCT(PositionsVisibility, (),
                      (exchange, connection, symbol, side, avg_price, quantity, quote_quantity,
                       percent, pnl, close))
inline void serde_record(serde::RecordBuilder<PositionsVisibility>& r) {
  r.name("PositionsVisibility");
  r.field(&PositionsVisibility::close).defaulted(false);
}

struct BalancesVisibility {
  bool exchange = true, market_type = true, connection = false, asset = true, amount = true,
       available = true, locked = true, pnl = true, reset = false;
  friend bool operator==(const BalancesVisibility&, const BalancesVisibility&) = default;
};
BOOST_DESCRIBE_STRUCT(BalancesVisibility, (),
                      (exchange, market_type, connection, asset, amount, available, locked, pnl,
                       reset))
inline void serde_record(serde::RecordBuilder<BalancesVisibility>& r) {
  r.name("BalancesVisibility");
  r.field(&BalancesVisibility::available).defaulted(true);
  r.field(&BalancesVisibility::locked).defaulted(true);
  r.field(&BalancesVisibility::reset).defaulted(false);
}

// --- configurations and the pane content ----------------------------------------------------

struct TradesConfig {
  TradesSettings settings;
  TradesFilter filter;
  TradesVisibility visibility;
  friend bool operator==(const TradesConfig&, const TradesConfig&) = default;
};
BOOST_DESCRIBE_STRUCT(TradesConfig, (), (settings, filter, visibility))
inline void serde_record(serde::RecordBuilder<TradesConfig>& r) {
  r.name("TradesConfig");
}

struct PositionsConfig {
  PositionsSettings settings;
  PositionsFilter filter;
  PositionsVisibility visibility;
  friend bool operator==(const PositionsConfig&, const PositionsConfig&) = default;
};
BOOST_DESCRIBE_STRUCT(PositionsConfig, (), (settings, filter, visibility))
inline void serde_record(serde::RecordBuilder<PositionsConfig>& r) {
  r.name("PositionsConfig");
}

struct BalancesConfig {
  BalancesSettings settings;
  BalancesFilter filter;
  BalancesVisibility visibility;
  friend bool operator==(const BalancesConfig&, const BalancesConfig&) = default;
};
BOOST_DESCRIBE_STRUCT(BalancesConfig, (), (settings, filter, visibility))
inline void serde_record(serde::RecordBuilder<BalancesConfig>& r) {
  r.name("BalancesConfig");
}

// The `tables` section of the pane settings: one font size for the three table panes and the
// configuration each starts from. Every key is required inside a present `tables` mapping.
struct Tables {
  std::uint32_t font_size = 14;
  TradesConfig trades;
  PositionsConfig positions;
  BalancesConfig balances;
  friend bool operator==(const Tables&, const Tables&) = default;
};
BOOST_DESCRIBE_STRUCT(Tables, (), (font_size, trades, positions, balances))
inline void serde_record(serde::RecordBuilder<Tables>& r) {
  r.name("Tables");
}

// The cases of a table pane's content, each carrying its configuration.
struct TradesTable {
  TradesConfig config;
  friend bool operator==(const TradesTable&, const TradesTable&) = default;
};
BOOST_DESCRIBE_STRUCT(TradesTable, (), (config))
inline void serde_record(serde::RecordBuilder<TradesTable>& r) {
  r.name("Trades").shape(serde::Shape::Newtype);
}

struct PositionsTable {
  PositionsConfig config;
  friend bool operator==(const PositionsTable&, const PositionsTable&) = default;
};
BOOST_DESCRIBE_STRUCT(PositionsTable, (), (config))
inline void serde_record(serde::RecordBuilder<PositionsTable>& r) {
  r.name("Positions").shape(serde::Shape::Newtype);
}

struct BalancesTable {
  BalancesConfig config;
  friend bool operator==(const BalancesTable&, const BalancesTable&) = default;
};
BOOST_DESCRIBE_STRUCT(BalancesTable, (), (config))
inline void serde_record(serde::RecordBuilder<BalancesTable>& r) {
  r.name("Balances").shape(serde::Shape::Newtype);
}

// Which table a table pane shows, with its configuration: {"Trades": {...}}.
struct TablesPane : std::variant<TradesTable, PositionsTable, BalancesTable> {
  using variant::variant;
};
inline void serde_record(serde::VariantBuilder<TablesPane>& v) {
  v.name("TablesPane");
}

}  // namespace vantrell::core::records
