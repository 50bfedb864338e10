#pragma once
// The stored state of one screener pane: which table it shows, the settings of the brash,
// prints and density tables, the density filter panel's view state and the pinned state.
// It is the content of a screener pane in the window layout and the `screener` entry of a
// settings bundle. Every field may be absent and takes its default; fields are written in
// declared order, which is also their MessagePack position (0 to 36).
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/serde/record.h"
#include "core/storage/layout/screener/brash_table.h"
#include "core/storage/layout/screener/density_table.h"
#include "core/storage/layout/screener/prints_table.h"

namespace vantrell::core::storage::layout::screener {

struct ScreenerPane {
  ScreenerMode mode = ScreenerMode::Density;
  ScreenerSort sort;
  bool pinned = false;
  float pinned_ratio = 0.2f;
  // Brash table.
  std::set<ExchangeKey> brash_exchanges;
  std::vector<std::pair<ExchangeKey, FilterMark>> brash_exchange_marks;
  std::vector<std::pair<ActivityTag, FilterMark>> brash_tag_marks;
  std::set<std::string> brash_favorites;
  std::vector<std::string> brash_blacklist;
  bool brash_hide_blacklist = false;
  bool brash_hide_usdt = false;
  bool density_hide_usdt = false;
  // Prints table.
  bool prints_hide_usdt = false;
  std::set<ExchangeKey> prints_exchanges;
  std::vector<std::pair<ExchangeKey, FilterMark>> prints_exchange_marks;
  std::string prints_min_volume;
  PrintsSort prints_sort;
  PrintsTimeWindow prints_time_window = PrintsTimeWindow::All;
  PrintsColumnVisibility prints_columns;
  std::vector<PrintsColumnId> prints_column_order = default_prints_column_order();
  PrintsColumnWidthsState prints_column_widths;
  std::set<PrintsInstrumentKey> prints_favorites;
  std::vector<PrintsInstrumentKey> prints_blacklist;
  bool prints_hide_blacklist = false;
  // Brash table bounds, as typed.
  std::string min_spread;
  std::string max_spread;
  std::string min_volume;
  std::string max_volume;
  std::string min_pnl;
  std::string max_pnl;
  ColumnVisibility columns;
  std::vector<ColumnId> column_order = core::records::all_column_ids();
  ColumnWidthsState column_widths;
  // Density table and its filter panel.
  DensityPane density;
  DensityFilterTab density_filter_tab = DensityFilterTab::Common;
  ScopeSel density_scope_sel;
  SectionSel density_section_sel;

  friend bool operator==(const ScreenerPane&, const ScreenerPane&) = default;
};
BOOST_DESCRIBE_STRUCT(ScreenerPane, (),
                      (mode, sort, pinned, pinned_ratio, brash_exchanges, brash_exchange_marks,
                       brash_tag_marks, brash_favorites, brash_blacklist, brash_hide_blacklist,
                       brash_hide_usdt, density_hide_usdt, prints_hide_usdt, prints_exchanges,
                       prints_exchange_marks, prints_min_volume, prints_sort, prints_time_window,
                       prints_columns, prints_column_order, prints_column_widths, prints_favorites,
                       prints_blacklist, prints_hide_blacklist, min_spread, max_spread, min_volume,
                       max_volume, min_pnl, max_pnl, columns, column_order, column_widths, density,
                       density_filter_tab, density_scope_sel, density_section_sel))
inline void serde_record(serde::RecordBuilder<ScreenerPane>& r) {
  r.name("ScreenerPane").all_defaulted();
}

}  // namespace vantrell::core::storage::layout::screener
