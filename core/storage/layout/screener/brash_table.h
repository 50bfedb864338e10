#pragma once
// The brash (activity) table's stored settings inside a screener pane, and the pane's mode.
// The column records are the ones the brash filters bundle carries.
#include "base/serde/record.h"
#include "core/storage/layout/panes/sort.h"
#include "core/records/brash_filters.h"
#include "core/records/screener_marks.h"

namespace vantrell::core::storage::layout::screener {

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

// The columns the brash rows can be sorted by, and the sort.
using SortColumn = panes::ScreenerSortColumn;
using panes::ScreenerSort;

}  // namespace vantrell::core::storage::layout::screener
