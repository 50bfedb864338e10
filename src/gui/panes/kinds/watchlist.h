#pragma once
// The watchlist pane's body as data: visible columns and their widths, header titles with
// sort arrows, the cells of a row and the "Load more" label. Pure.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal/decimal.h"
#include "src/gui/panes/pane.h"

namespace vantrell::gui::panes {

enum class WatchColumn : std::uint8_t { Symbol, Price, Change24h, Volume24h };
enum class WatchSortKey : std::uint8_t { Change24h, Volume24h, Price };
enum class WatchSortDirection : std::uint8_t { None, Ascending, Descending };

struct WatchSort {
  WatchSortDirection direction = WatchSortDirection::None;
  WatchSortKey key = WatchSortKey::Volume24h;
};

// Visibility of the optional columns.
struct WatchColumns {
  bool price = true;
  bool change = true;
  bool volume = true;
};

std::vector<WatchColumn> visible_watch_columns(const WatchColumns& columns);
// The body's view of the stored state: visible columns, sort (none when the pane has no
// sort), the stored width of a column.
WatchColumns watch_columns_of(const core::layout::panes::WatchlistPane& pane);
WatchSort watch_sort_of(const core::layout::panes::WatchlistPane& pane);
float watch_column_width(WatchColumn column, const core::layout::panes::WatchlistPane& pane);
// The stored sort column of a sort key.
core::layout::panes::WatchlistSortColumn watch_sort_column(WatchSortKey key);
float watch_column_default_width(WatchColumn column);
float watch_column_width(WatchColumn column, const std::map<WatchColumn, float>& widths);
std::optional<WatchSortKey> watch_sort_key(WatchColumn column);
// The title, with " ↑" / " ↓" on the column that sorts the list.
std::string watch_header_title(WatchColumn column, Language language, const WatchSort& sort);

inline constexpr float kWatchStarGap = 33.0f;
inline constexpr float kWatchRowHeight = 22.0f;
// The bounds of a column width set by its resize handle.
inline constexpr float kMinColumnWidth = 40.0f;
inline constexpr float kMaxColumnWidth = 800.0f;

enum class CellColor : std::uint8_t { Primary, Muted, Long, Short, Accent };

struct WatchRowCells {
  std::string star;
  CellColor star_color = CellColor::Muted;
  std::string price;
  std::string change;
  CellColor change_color = CellColor::Muted;
  std::string volume;
};

WatchRowCells watch_row_cells(std::string_view symbol, const std::optional<Stats24h>& stats,
                              const std::set<std::string>& favorites, bool compact_prices);

// The rows the body lists, in their order: those whose symbol record passes the pane's
// symbol filter (trading, the trimmed lower-cased search text, the quote asset, favourites
// only). Pointers into `w.rows`.
std::vector<const WatchlistRow*> watch_filtered_rows(const WatchlistContent& w);

// "Load more (+N / R)" when the filtered count exceeds the row limit, else none.
std::optional<std::string> load_more_label(Language language, std::size_t filtered,
                                           std::size_t limit);

std::string_view watch_select_exchange_notice(Language language);
std::string_view watch_no_matches_notice(Language language);

}  // namespace vantrell::gui::panes
