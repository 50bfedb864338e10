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
// The bundle's records are the screener's density records (core/screener/records).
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
#include "core/screener/records/density_filters.h"
#include "core/storage/error.h"
#include "core/storage/io.h"

namespace vantrell::core::storage::ui_state {

// The density records are the screener's (core/screener/records); the store keeps its older
// names for them.
using ScreenerMarket = screener::records::Market;
using DensityScope = screener::records::Scope;
using screener::records::BlacklistKey;
using screener::records::default_density_column_order;
using screener::records::DensityColumnId;
using screener::records::DensityColumnVisibility;
using screener::records::DensityColumnWidthsState;
using screener::records::DensityFilters;
using screener::records::FavoriteKey;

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

}  // namespace vantrell::core::storage::ui_state
