#pragma once
// The density screener's filters and its table's columns, as the window layout, the screener
// defaults ("state/screener.ron") and the exported density filter bundle store them:
//
//   DensityFilters  (common: Scope, individual: {"BTC": Scope}, individual_draft_scope: Scope,
//                    smart_level, smart_level_sound, hide_blacklist, favorite_instruments,
//                    blacklist, visible_exchanges)
//   Scope           (all: MarketFilters, per_exchange: {Binance: MarketFilters, ...})
//   MarketFilters   (futures: SectionFilter, spot: SectionFilter)
//
// Every field may be absent and takes its default (`smart_level` true, `avg_multiplier` "1").
// The column flags are the exception: inside a present record only `time` and `avg_notional`
// may be left out.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/record.h"
#include "core/market/exchange.h"
#include "core/records/density_filter.h"
#include "core/screener/records/vocabulary.h"

namespace vantrell::core::screener::records {

using SectionFilter = core::records::SectionFilter;
using MarketFilters = core::records::MarketFiltersScope;

// The filters of every market section, and the per-exchange overrides.
struct Scope {
  MarketFilters all;
  std::map<market::ExchangeName, MarketFilters> per_exchange;
  friend bool operator==(const Scope&, const Scope&) = default;
};
BOOST_DESCRIBE_STRUCT(Scope, (), (all, per_exchange))
inline void serde_record(serde::RecordBuilder<Scope>& r) {
  r.name("Scope").all_defaulted();
}

struct FavoriteKey {
  std::string symbol;
  market::ExchangeName exchange = market::ExchangeName::Alor;
  Market market = Market::Spot;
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
  Market market = Market::Spot;
  friend auto operator<=>(const BlacklistKey&, const BlacklistKey&) = default;
  friend bool operator==(const BlacklistKey&, const BlacklistKey&) = default;
};
BOOST_DESCRIBE_STRUCT(BlacklistKey, (), (symbol, exchange, market))
inline void serde_record(serde::RecordBuilder<BlacklistKey>& r) {
  r.name("BlacklistKey");
}

struct DensityFilters {
  Scope common;
  std::map<std::string, Scope> individual;  // ticker to its scope
  Scope individual_draft_scope;
  bool smart_level = true;
  bool smart_level_sound = false;
  bool hide_blacklist = false;
  std::set<FavoriteKey> favorite_instruments;
  std::vector<BlacklistKey> blacklist;  // in the order added
  std::set<std::pair<market::ExchangeName, Market>> visible_exchanges;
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

}  // namespace vantrell::core::screener::records
