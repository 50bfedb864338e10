#pragma once
// The watchlist pane: its state (the stored record with the run-time rows, search text,
// selection and row limit), its messages, and its body as data: visible columns and their
// widths, header titles with sort arrows, the cells of a row and the "Load more" label.
// Light header: no ImGui; the view is drawn in watchlist.cpp.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/decimal/decimal.h"
#include "core/storage/layout/panes/watchlist.h"
#include "src/gui/panes/vocabulary.h"

namespace vantrell::gui::panes {

// The 24-hour statistics of one symbol.
struct Stats24h {
  Decimal last_price;
  Decimal change_pct;
  Decimal quote_volume;
  friend bool operator==(const Stats24h&, const Stats24h&) = default;
};
// One symbol of a watchlist, as the list hands it to the body (after its filter and sort):
// the exchange's symbol record and its 24-hour statistics, when known.
struct WatchlistRow {
  core::market::Symbol symbol;
  std::optional<Stats24h> stats;
};
// How many rows a watchlist shows at first, and how many more each "Load more" adds.
inline constexpr std::size_t kWatchLoadStep = 100;
struct WatchlistContent {
  // The stored state: exchange (none until the user picks one), favourites, sort, filter,
  // visible columns and their widths.
  core::storage::layout::panes::WatchlistPane state;
  std::optional<std::string> selected;  // the symbol last picked
  std::size_t row_limit = kWatchLoadStep;
  std::string search_text;  // the search box as typed
  // The exchange's symbols in sort order; the body shows those that pass the symbol filter
  // (trading, search text, quote asset, favourites-only).
  std::vector<WatchlistRow> rows;
};

// The watchlist body's messages. Column numbers are `WatchColumn`s, sort keys
// `WatchSortKey`s.
namespace watchlist_message {
struct SortBy {
  std::uint8_t key;
  friend bool operator==(const SortBy&, const SortBy&) = default;
};
// A column's resize handle moved: the column's new width, within 40..800.
struct ResizeColumn {
  std::uint8_t column;
  float width;
  friend bool operator==(const ResizeColumn&, const ResizeColumn&) = default;
};
struct ToggleFavorite {
  std::string symbol;
  friend bool operator==(const ToggleFavorite&, const ToggleFavorite&) = default;
};
// A row was picked: a copy of its symbol record, handed on to the linked panes.
struct Pick {
  core::market::Symbol symbol;
  friend bool operator==(const Pick&, const Pick&) = default;
};
struct LoadMore {
  friend bool operator==(const LoadMore&, const LoadMore&) = default;
};
}  // namespace watchlist_message
using WatchlistMessage = std::variant<watchlist_message::SortBy, watchlist_message::ResizeColumn,
                                      watchlist_message::ToggleFavorite, watchlist_message::Pick,
                                      watchlist_message::LoadMore>;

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
WatchColumns watch_columns_of(const core::storage::layout::panes::WatchlistPane& pane);
WatchSort watch_sort_of(const core::storage::layout::panes::WatchlistPane& pane);
float watch_column_width(WatchColumn column, const core::storage::layout::panes::WatchlistPane& pane);
// The stored sort column of a sort key.
core::storage::layout::panes::WatchlistSortColumn watch_sort_column(WatchSortKey key);
float watch_column_default_width(WatchColumn column);
float watch_column_width(WatchColumn column, const std::map<WatchColumn, float>& widths);
std::optional<WatchSortKey> watch_sort_key(WatchColumn column);
// The title, with " ↑" / " ↓" on the column that sorts the list.
std::string watch_header_title(WatchColumn column, Language language, const WatchSort& sort);

inline constexpr float kWatchStarGap = 33.0f;
inline constexpr float kWatchRowHeight = 22.0f;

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

// The body: the header (a 33-unit gap over the stars, then each visible column's title and
// resize handle), the rows up to the row limit in a scroll area, and "Load more".
void draw_watchlist_body(const WatchlistContent& content, const BodyView& view);

}  // namespace vantrell::gui::panes
