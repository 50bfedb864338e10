#pragma once
// "state/screener.ron": the screener's defaults, one optional density filters bundle (the
// density screener's filters, the visibility, order and widths of its columns and its USDT
// switch). A standard store.
//
//   (
//       density: Some((
//           version: 1,
//           filters: (common: (all: (futures: (...), spot: (...)), per_exchange: {}), ...),
//           columns: (time: true, exchange: true, side: false, ...),
//           column_order: [Time, Exchange, Symbol, ...],
//           column_widths: (time: 70.0, symbol: 130.0, ...),
//           hide_usdt: false,
//       )),
//   )
//
// The density records are declared here until the screener's own records module holds them;
// the section filters are the shared ones of core/records.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/record.h"
#include "core/market/exchange.h"
#include "core/records/density_filter.h"
#include "core/storage/error.h"
#include "core/storage/io.h"

namespace vantrell::core::storage::stores {

// The market of a screener instrument key: stored as "spot" or "futures".
enum class ScreenerMarket { Spot, Futures };
BOOST_DESCRIBE_ENUM(ScreenerMarket, Spot, Futures)
inline void serde_record(serde::EnumBuilder<ScreenerMarket>& e) {
  e.name("Market").rename_all(serde::RenameRule::Lower);
}

// The filters of every market section, and the per-exchange overrides.
struct DensityScope {
  records::MarketFiltersScope all;
  std::map<market::ExchangeName, records::MarketFiltersScope> per_exchange;
  friend bool operator==(const DensityScope&, const DensityScope&) = default;
};
BOOST_DESCRIBE_STRUCT(DensityScope, (), (all, per_exchange))
inline void serde_record(serde::RecordBuilder<DensityScope>& r) {
  r.name("Scope").all_defaulted();
}

struct FavoriteKey {
  std::string symbol;
  market::ExchangeName exchange = market::ExchangeName::Alor;
  ScreenerMarket market = ScreenerMarket::Spot;
  Decimal price;
  // By value: a price held as 1.50 is the same favourite as 1.5.
  friend auto operator<=>(const FavoriteKey&, const FavoriteKey&) = default;
  friend bool operator==(const FavoriteKey&, const FavoriteKey&) = default;
};
BOOST_DESCRIBE_STRUCT(FavoriteKey, (), (symbol, exchange, market, price))
inline void serde_record(serde::RecordBuilder<FavoriteKey>& r) {
  r.name("FavoriteKey");
}

struct BlacklistKey {
  std::string symbol;
  market::ExchangeName exchange = market::ExchangeName::Alor;
  ScreenerMarket market = ScreenerMarket::Spot;
  friend auto operator<=>(const BlacklistKey&, const BlacklistKey&) = default;
  friend bool operator==(const BlacklistKey&, const BlacklistKey&) = default;
};
BOOST_DESCRIBE_STRUCT(BlacklistKey, (), (symbol, exchange, market))
inline void serde_record(serde::RecordBuilder<BlacklistKey>& r) {
  r.name("BlacklistKey");
}

struct DensityFilters {
  DensityScope common;
  std::map<std::string, DensityScope> individual;  // ticker to its scope
  DensityScope individual_draft_scope;
  bool smart_level = true;
  bool smart_level_sound = false;
  bool hide_blacklist = false;
  std::set<FavoriteKey> favorite_instruments;
  std::vector<BlacklistKey> blacklist;  // in the order added
  std::set<std::pair<market::ExchangeName, ScreenerMarket>> visible_exchanges;
  friend bool operator==(const DensityFilters&, const DensityFilters&) = default;
};
BOOST_DESCRIBE_STRUCT(DensityFilters, (),
                      (common, individual, individual_draft_scope, smart_level, smart_level_sound,
                       hide_blacklist, favorite_instruments, blacklist, visible_exchanges))
inline void serde_record(serde::RecordBuilder<DensityFilters>& r) {
  r.name("DensityFilters").all_defaulted();
}

enum class DensityColumnId {
  Time,
  Exchange,
  Symbol,
  Side,
  Price,
  InitialNotional,
  CurrentNotional,
  AvgNotional,
  Eaten,
  Distance,
  Lifetime,
  Status,
  TouchCount,
  EventKind,
  TradeQty,
  PrevLifetime,
};
BOOST_DESCRIBE_ENUM(DensityColumnId, Time, Exchange, Symbol, Side, Price, InitialNotional,
                    CurrentNotional, AvgNotional, Eaten, Distance, Lifetime, Status, TouchCount,
                    EventKind, TradeQty, PrevLifetime)
inline void serde_record(serde::EnumBuilder<DensityColumnId>& e) {
  e.name("DensityColumnId");
}

// Which columns show (the symbol column always does). By default time, exchange and distance.
struct DensityColumnVisibility {
  bool time = true;
  bool exchange = true;
  bool side = false;
  bool price = false;
  bool initial_notional = false;
  bool current_notional = false;
  bool avg_notional = false;
  bool eaten = false;
  bool distance = true;
  bool lifetime = false;
  bool status = false;
  bool touch_count = false;
  bool event_kind = false;
  bool trade_qty = false;
  bool prev_lifetime = false;
  friend bool operator==(const DensityColumnVisibility&, const DensityColumnVisibility&) = default;
};
BOOST_DESCRIBE_STRUCT(DensityColumnVisibility, (),
                      (time, exchange, side, price, initial_notional, current_notional,
                       avg_notional, eaten, distance, lifetime, status, touch_count, event_kind,
                       trade_qty, prev_lifetime))
// Inside a present record only `time` and `avg_notional` may be left out (both then read as
// shown); a holder without the whole record takes the default above.
inline void serde_record(serde::RecordBuilder<DensityColumnVisibility>& r) {
  r.name("DensityColumnVisibility");
  r.field(&DensityColumnVisibility::time).defaulted(true);
  r.field(&DensityColumnVisibility::avg_notional).defaulted(true);
}

struct DensityColumnWidthsState {
  float time = 70;
  float symbol = 130;
  float exchange = 80;
  float side = 46;
  float price = 90;
  float initial_notional = 90;
  float current_notional = 90;
  float avg_notional = 90;
  float eaten = 70;
  float distance = 70;
  float lifetime = 70;
  float status = 70;
  float touch_count = 56;
  float event_kind = 80;
  float trade_qty = 70;
  float prev_lifetime = 70;
  friend bool operator==(const DensityColumnWidthsState&,
                         const DensityColumnWidthsState&) = default;
};
BOOST_DESCRIBE_STRUCT(DensityColumnWidthsState, (),
                      (time, symbol, exchange, side, price, initial_notional, current_notional,
                       avg_notional, eaten, distance, lifetime, status, touch_count, event_kind,
                       trade_qty, prev_lifetime))
inline void serde_record(serde::RecordBuilder<DensityColumnWidthsState>& r) {
  r.name("DensityColumnWidthsState").all_defaulted();
}

// All sixteen columns in declared order.
std::vector<DensityColumnId> default_density_column_order();

struct DensityFiltersBundle {
  std::uint32_t version = 1;
  DensityFilters filters;
  DensityColumnVisibility columns;
  std::vector<DensityColumnId> column_order = default_density_column_order();
  DensityColumnWidthsState column_widths;
  bool hide_usdt = false;
  friend bool operator==(const DensityFiltersBundle&, const DensityFiltersBundle&) = default;
};
BOOST_DESCRIBE_STRUCT(DensityFiltersBundle, (),
                      (version, filters, columns, column_order, column_widths, hide_usdt))
inline void serde_record(serde::RecordBuilder<DensityFiltersBundle>& r) {
  r.name("DensityFiltersBundle");
  r.field(&DensityFiltersBundle::columns).defaulted();
  r.field(&DensityFiltersBundle::column_order).defaulted();
  r.field(&DensityFiltersBundle::column_widths).defaulted();
  r.field(&DensityFiltersBundle::hide_usdt).defaulted();
}

struct ScreenerDefaults {
  std::optional<DensityFiltersBundle> density;
  friend bool operator==(const ScreenerDefaults&, const ScreenerDefaults&) = default;
};
BOOST_DESCRIBE_STRUCT(ScreenerDefaults, (), (density))
inline void serde_record(serde::RecordBuilder<ScreenerDefaults>& r) {
  r.name("ScreenerDefaults");
}

const Storage<ScreenerDefaults>& screener_defaults_store();

// The stored defaults, else no bundle (standard steps; never fails).
ScreenerDefaults load_screener_defaults();
std::expected<void, StoreError> save_screener_defaults(const ScreenerDefaults& defaults);

}  // namespace vantrell::core::storage::stores
