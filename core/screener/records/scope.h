#pragma once
// The filter panel's scope choice, and the filters a choice shows.
//
//   ScopeSel  All | Exchange(Binance)
#include <variant>

#include "base/serde/record.h"
#include "core/market/exchange.h"
#include "core/screener/records/density_filters.h"

namespace vantrell::core::screener::records {

struct ScopeAll {
  friend bool operator==(const ScopeAll&, const ScopeAll&) = default;
};
BOOST_DESCRIBE_STRUCT(ScopeAll, (), ())
inline void serde_record(serde::RecordBuilder<ScopeAll>& r) {
  r.name("All").shape(serde::Shape::Unit);
}

struct ScopeExchange {
  market::ExchangeName exchange = market::ExchangeName::Alor;
  friend bool operator==(const ScopeExchange&, const ScopeExchange&) = default;
};
BOOST_DESCRIBE_STRUCT(ScopeExchange, (), (exchange))
inline void serde_record(serde::RecordBuilder<ScopeExchange>& r) {
  r.name("Exchange").shape(serde::Shape::Newtype);
}

// Which part of a Scope the filter panel shows: the filters for all exchanges, or one exchange's.
// RON `All` / `Exchange(Okx)`; YAML `All` / `!Exchange Okx`; MessagePack "All" / {"Exchange":
// "Okx"}.
struct ScopeSel : std::variant<ScopeAll, ScopeExchange> {
  using variant::variant;
  const std::variant<ScopeAll, ScopeExchange>& base() const { return *this; }
  friend bool operator==(const ScopeSel& a, const ScopeSel& b) { return a.base() == b.base(); }
};
inline void serde_record(serde::VariantBuilder<ScopeSel>& v) {
  v.name("ScopeSel");
}

// The filters the panel shows for a selection: an exchange without filters of its own shows
// the ones for all exchanges.
const MarketFilters& selected_filters(const Scope& scope, const ScopeSel& sel);

}  // namespace vantrell::core::screener::records
