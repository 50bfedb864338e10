#pragma once
// The density table's stored settings inside a screener pane: its sort, visible columns, filters,
// column order and widths, and the filter panel's section selection and open tab.
#include <map>
#include <memory>
#include <vector>

#include "base/serde/record.h"
#include "core/storage/layout/panes/sort.h"
#include "core/screener/records/scope.h"

namespace vantrell::core::storage::layout::screener {

using core::screener::records::DensityColumnId;
using core::screener::records::DensityColumnVisibility;
using core::screener::records::DensityColumnWidthsState;
using core::screener::records::DensityFilters;
using core::screener::records::ScopeSel;

// The columns the density rows can be sorted by, and the sort.
using panes::DensitySort;
using panes::DensitySortColumn;

// The density table of a screener pane. A pane without this record holds the default, whose
// column order is empty; a record without `column_order` reads all sixteen columns.
struct DensityPane {
  DensitySort sort;
  DensityColumnVisibility columns;
  DensityFilters filters;
  std::vector<DensityColumnId> column_order;
  DensityColumnWidthsState column_widths;
  friend bool operator==(const DensityPane&, const DensityPane&) = default;
};
BOOST_DESCRIBE_STRUCT(DensityPane, (), (sort, columns, filters, column_order, column_widths))
inline void serde_record(serde::RecordBuilder<DensityPane>& r) {
  r.name("DensityPane").all_defaulted();
  r.field(&DensityPane::column_order)
      .defaulted_with(&core::screener::records::default_density_column_order);
}

// The density table of a new screener pane: default filters, sort and flags, every column in
// declared order and the default widths.
DensityPane new_density_pane();

// One width cell per column of an order, shared by the table's header and rows so that they
// resize together; each starts at its column's default width. A column listed twice keeps
// one cell.
using DensityWidthCells = std::map<DensityColumnId, std::shared_ptr<float>>;
DensityWidthCells density_width_cells(const std::vector<DensityColumnId>& order);
// The default width of a column (`Symbol` 130, `Side` 46, ...).
float default_density_width(DensityColumnId column);

// The market sections selected in the density filter panel (both may be).
struct SectionSel {
  bool futures = true;
  bool spot = false;
  friend bool operator==(const SectionSel&, const SectionSel&) = default;
};
BOOST_DESCRIBE_STRUCT(SectionSel, (), (futures, spot))
inline void serde_record(serde::RecordBuilder<SectionSel>& r) {
  r.name("SectionSel");
}

// The open tab of the density filter panel.
enum class DensityFilterTab { Common, Individual, Blacklist, Export };
BOOST_DESCRIBE_ENUM(DensityFilterTab, Common, Individual, Blacklist, Export)
inline void serde_record(serde::EnumBuilder<DensityFilterTab>& e) {
  e.name("DensityFilterTab");
}

}  // namespace vantrell::core::storage::layout::screener
