#pragma once
// The sort choices of the watchlist and of the screener's three tables: a column of the
// table's own enum and the direction. Both fields are required inside a present record; a
// holder that lacks its sort supplies the whole record (the screener's tables: `Time`,
// descending, which is what a new record holds here).
//
//   sort: (column: VolumePerMin, descending: true)
#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include <cstdint>

#include "base/serde/record.h"

namespace vantrell::core::storage::layout::panes {

// The watchlist's columns; stored under the enum name "SortColumn", like the screener's.
enum class WatchlistSortColumn : std::uint8_t { Change, Volume, Price };
BOOST_DESCRIBE_ENUM(WatchlistSortColumn, Change, Volume, Price)
inline void serde_record(serde::EnumBuilder<WatchlistSortColumn>& e) {
  e.name("SortColumn");
}

// The screener activity table's columns; stored under the enum name "SortColumn".
enum class ScreenerSortColumn : std::uint8_t {
  Time,
  Symbol,
  VolumePerMin,
  TheoreticalPnl,
  Spread,
  ExchangeCount
};
BOOST_DESCRIBE_ENUM(ScreenerSortColumn, Time, Symbol, VolumePerMin, TheoreticalPnl, Spread,
                    ExchangeCount)
inline void serde_record(serde::EnumBuilder<ScreenerSortColumn>& e) {
  e.name("SortColumn");
}

enum class PrintsSortColumn : std::uint8_t { Time, Symbol, Volume, Prints };
BOOST_DESCRIBE_ENUM(PrintsSortColumn, Time, Symbol, Volume, Prints)
inline void serde_record(serde::EnumBuilder<PrintsSortColumn>& e) {
  e.name("PrintsSortColumn");
}

enum class DensitySortColumn : std::uint8_t {
  Time,
  Symbol,
  InitialNotional,
  CurrentNotional,
  Eaten,
  Distance,
  Lifetime,
  TouchCount
};
BOOST_DESCRIBE_ENUM(DensitySortColumn, Time, Symbol, InitialNotional, CurrentNotional, Eaten,
                    Distance, Lifetime, TouchCount)
inline void serde_record(serde::EnumBuilder<DensitySortColumn>& e) {
  e.name("DensitySortColumn");
}

struct WatchlistSort {
  WatchlistSortColumn column = WatchlistSortColumn::Change;
  bool descending = true;
  friend bool operator==(const WatchlistSort&, const WatchlistSort&) = default;
};
BOOST_DESCRIBE_STRUCT(WatchlistSort, (), (column, descending))
inline void serde_record(serde::RecordBuilder<WatchlistSort>& r) {
  r.name("WatchlistSort");
}

struct ScreenerSort {
  ScreenerSortColumn column = ScreenerSortColumn::Time;
  bool descending = true;
  friend bool operator==(const ScreenerSort&, const ScreenerSort&) = default;
};
BOOST_DESCRIBE_STRUCT(ScreenerSort, (), (column, descending))
inline void serde_record(serde::RecordBuilder<ScreenerSort>& r) {
  r.name("ScreenerSort");
}

struct PrintsSort {
  PrintsSortColumn column = PrintsSortColumn::Time;
  bool descending = true;
  friend bool operator==(const PrintsSort&, const PrintsSort&) = default;
};
BOOST_DESCRIBE_STRUCT(PrintsSort, (), (column, descending))
inline void serde_record(serde::RecordBuilder<PrintsSort>& r) {
  r.name("PrintsSort");
}

struct DensitySort {
  DensitySortColumn column = DensitySortColumn::Time;
  bool descending = true;
  friend bool operator==(const DensitySort&, const DensitySort&) = default;
};
BOOST_DESCRIBE_STRUCT(DensitySort, (), (column, descending))
inline void serde_record(serde::RecordBuilder<DensitySort>& r) {
  r.name("DensitySort");
}

}  // namespace vantrell::core::storage::layout::panes
