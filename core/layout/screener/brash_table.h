#pragma once
// The brash (activity) table's stored settings inside a screener pane, and the pane's mode.
// The column records are the ones the brash filters bundle carries.
#include "base/serde/record.h"
#include "core/records/brash_filters.h"
#include "core/records/screener_marks.h"

namespace vantrell::core::layout::screener {

using core::records::ActivityTag;
using core::records::ColumnId;
using core::records::ColumnVisibility;
using core::records::ColumnWidthsState;
using core::records::ExchangeKey;
using core::records::FilterMark;

// Which of its three tables a screener pane shows.
enum class ScreenerMode { Rude, Density, Prints };
BOOST_DESCRIBE_ENUM(ScreenerMode, Rude, Density, Prints)
inline void serde_record(serde::EnumBuilder<ScreenerMode>& e) {
  e.name("ScreenerMode");
}

// The columns the brash rows can be sorted by.
enum class SortColumn { Time, Symbol, VolumePerMin, TheoreticalPnl, Spread, ExchangeCount };
BOOST_DESCRIBE_ENUM(SortColumn, Time, Symbol, VolumePerMin, TheoreticalPnl, Spread, ExchangeCount)
inline void serde_record(serde::EnumBuilder<SortColumn>& e) {
  e.name("SortColumn");
}

struct ScreenerSort {
  SortColumn column = SortColumn::Time;
  bool descending = true;
  friend bool operator==(const ScreenerSort&, const ScreenerSort&) = default;
};
BOOST_DESCRIBE_STRUCT(ScreenerSort, (), (column, descending))
inline void serde_record(serde::RecordBuilder<ScreenerSort>& r) {
  r.name("ScreenerSort");
}

}  // namespace vantrell::core::layout::screener
