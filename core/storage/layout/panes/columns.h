#pragma once
// Column identifiers, column orders, visibility flags and widths of the watchlist table and of
// the screener's activity, prints and density tables. A visibility record has no flag for the
// always-shown symbol column; a widths record has one width (logical pixels, taken as stored)
// per column. Fields are matched to columns by name (`touch_count` for `TouchCount`).
#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/serde/record.h"
#include "core/records/brash_filters.h"
#include "core/storage/ui_state/screener_defaults.h"

namespace vantrell::core::storage::layout::panes {

// The activity table's records are kept with the brash filter bundle, the density table's
// with the screener's density defaults.
using records::ColumnId;
using records::ColumnVisibility;
using records::ColumnWidthsState;
using storage::ui_state::DensityColumnId;
using storage::ui_state::DensityColumnVisibility;
using storage::ui_state::DensityColumnWidthsState;

// --- watchlist ------------------------------------------------------------------------------

struct WatchlistColumnVisibility {
  bool price = true;
  bool change = true;
  bool volume = true;
  friend bool operator==(const WatchlistColumnVisibility&,
                         const WatchlistColumnVisibility&) = default;
};
BOOST_DESCRIBE_STRUCT(WatchlistColumnVisibility, (), (price, change, volume))
inline void serde_record(serde::RecordBuilder<WatchlistColumnVisibility>& r) {
  r.name("WatchlistColumnVisibility").all_defaulted();
}

struct WatchlistColumnWidthsState {
  float symbol = 130;
  float price = 90;
  float change = 90;
  float volume = 110;
  friend bool operator==(const WatchlistColumnWidthsState&,
                         const WatchlistColumnWidthsState&) = default;
};
BOOST_DESCRIBE_STRUCT(WatchlistColumnWidthsState, (), (symbol, price, change, volume))
inline void serde_record(serde::RecordBuilder<WatchlistColumnWidthsState>& r) {
  r.name("WatchlistColumnWidthsState").all_defaulted();
}

// --- prints table ---------------------------------------------------------------------------

// `Prints` is stored like the others but never shown.
enum class PrintsColumnId : std::uint8_t { Time, Symbol, Exchange, Side, Volume, Prints };
BOOST_DESCRIBE_ENUM(PrintsColumnId, Time, Symbol, Exchange, Side, Volume, Prints)
inline void serde_record(serde::EnumBuilder<PrintsColumnId>& e) {
  e.name("PrintsColumnId");
}

struct PrintsColumnVisibility {
  bool time = true;
  bool exchange = true;
  bool side = false;
  bool volume = false;
  bool prints = false;
  friend bool operator==(const PrintsColumnVisibility&, const PrintsColumnVisibility&) = default;
};
BOOST_DESCRIBE_STRUCT(PrintsColumnVisibility, (), (time, exchange, side, volume, prints))
inline void serde_record(serde::RecordBuilder<PrintsColumnVisibility>& r) {
  r.name("PrintsColumnVisibility").all_defaulted();
}

struct PrintsColumnWidthsState {
  float time = 70;
  float symbol = 110;
  float exchange = 130;
  float side = 55;
  float volume = 90;
  float prints = 80;
  friend bool operator==(const PrintsColumnWidthsState&, const PrintsColumnWidthsState&) = default;
};
BOOST_DESCRIBE_STRUCT(PrintsColumnWidthsState, (), (time, symbol, exchange, side, volume, prints))
inline void serde_record(serde::RecordBuilder<PrintsColumnWidthsState>& r) {
  r.name("PrintsColumnWidthsState").all_defaulted();
}

// --- column orders --------------------------------------------------------------------------

// The complete column lists that an order is filled up from; each is also its table's default
// order. The prints list leaves `Prints` out.
std::span<const ColumnId> all_activity_columns();
std::span<const PrintsColumnId> all_prints_columns();
std::span<const DensityColumnId> all_density_columns();

std::vector<ColumnId> default_activity_column_order();
std::vector<PrintsColumnId> default_prints_column_order();
using storage::ui_state::default_density_column_order;

// A restored order: repeats dropped (the first one wins), then every column of the complete
// list that the order lacks appended in declared order. A `Prints` entry keeps its place.
std::vector<ColumnId> normalize_column_order(std::span<const ColumnId> order);
std::vector<PrintsColumnId> normalize_column_order(std::span<const PrintsColumnId> order);
std::vector<DensityColumnId> normalize_column_order(std::span<const DensityColumnId> order);

// Moves the shown column at position `from` onto the shown column at position `to` (both
// counted among `shown`, the columns on screen left to right): the moved column lands directly
// left of the target. A position past the shown columns, the same column twice, or a target
// missing from the order leaves the order as it was. Hidden columns keep their places.
bool move_column(std::vector<ColumnId>& order, std::span<const ColumnId> shown, std::size_t from,
                 std::size_t to);
bool move_column(std::vector<PrintsColumnId>& order, std::span<const PrintsColumnId> shown,
                 std::size_t from, std::size_t to);
bool move_column(std::vector<DensityColumnId>& order, std::span<const DensityColumnId> shown,
                 std::size_t from, std::size_t to);

// The columns of a normalised order that a table shows, left to right: the symbol column
// always, `Prints` never, every other one when its flag is set.
std::vector<ColumnId> shown_columns(std::span<const ColumnId> order, const ColumnVisibility& v);
std::vector<PrintsColumnId> shown_columns(std::span<const PrintsColumnId> order,
                                          const PrintsColumnVisibility& v);
std::vector<DensityColumnId> shown_columns(std::span<const DensityColumnId> order,
                                           const DensityColumnVisibility& v);

}  // namespace vantrell::core::storage::layout::panes
