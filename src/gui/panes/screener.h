#pragma once
// The screener pane's table frame (columns per mode, header titles with sort marks, the row
// cap and the waiting text) and the texts of its row cells. Pure.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/time/time.h"
#include "core/storage/layout/screener/screener_pane.h"
#include "src/gui/panes/pane.h"

namespace vantrell::gui::panes {

enum class ScreenerMode : std::uint8_t { Rude, Density, Prints };
enum class Align : std::uint8_t { Left, Right };
enum class SortOrder : std::uint8_t { Descending, Ascending };

struct ScreenerColumn {
  std::uint8_t key;  // the column key's order number in its mode
  std::string_view en;
  std::string_view ru;
  float width;
  Align align;
  std::optional<std::uint8_t> sort_key;
};

// The columns of a mode in key order.
std::span<const ScreenerColumn> screener_columns(ScreenerMode mode);
// The column of `key` in `mode`, or none.
const ScreenerColumn* screener_column(ScreenerMode mode, std::uint8_t key);

// The stored width, else the default (which is not stored).
float column_width(const ScreenerColumn& column, const std::map<std::uint8_t, float>& widths);

// The header title with " ↓" / " ↑" when the column sorts the table.
std::string screener_header_title(const ScreenerColumn& column, Language language,
                                  std::uint8_t sort_key, SortOrder order);

// The body's view of a pane's stored state (mode, and the table of that mode).
ScreenerMode screener_mode_of(const core::layout::screener::ScreenerPane& pane);
// The visible columns of the mode's table as column keys in the stored display order: the
// symbol column always, every other column when its flag is on; a column the stored order
// leaves out follows the listed ones in key order. The prints table never shows its
// batches-by-prints column.
std::vector<std::uint8_t> visible_screener_columns(const core::layout::screener::ScreenerPane& pane,
                                                   ScreenerMode mode);
// The stored width of a column of the mode's table.
float screener_column_width(const core::layout::screener::ScreenerPane& pane, ScreenerMode mode,
                            std::uint8_t key);
struct ScreenerSortState {
  std::uint8_t key = 0;  // the sort key of the tables above
  SortOrder order = SortOrder::Descending;
};
ScreenerSortState screener_sort_of(const core::layout::screener::ScreenerPane& pane,
                                   ScreenerMode mode);

inline constexpr std::size_t kMaxScreenerRows = 500;
inline constexpr std::string_view kWaitingForSignals = "Waiting for signals…";
inline constexpr float kScreenerActionColumn = 42.0f;
inline constexpr float kScreenerRowHeight = 22.0f;
inline std::size_t shown_screener_rows(std::size_t count) {
  return count < kMaxScreenerRows ? count : kMaxScreenerRows;
}

// Cell texts.
// Favourite and blacklist keys: ASCII letters and digits only, upper case.
std::string normalized_symbol_key(std::string_view symbol);
// "%H:%M:%S" of `ts` moved by the display offset (seconds east of UTC).
std::string signal_time_text(DateTime ts, std::int32_t offset_seconds);

enum class ActivityTag : std::uint8_t { Yorsh, NonYorsh, UniqueTicker, Flat, HasFutures };
std::string activity_tags_text(std::span<const ActivityTag> tags);

enum class DensityStatus : std::uint8_t { Alive, Reduced, Dead };
enum class DensityEvent : std::uint8_t { New, Update, Touched, Reduced, Dead, Reappeared };
enum class BookSide : std::uint8_t { Bid, Ask };
std::string_view density_status_name(DensityStatus status);
std::string_view density_event_name(DensityEvent event);
std::string_view book_side_name(BookSide side);

// "1.50%".
std::string spread_text(const Decimal& spread_pct);
// "$" and the compact volume with no decimals ("$" alone for zero).
std::string usd_compact_text(const Decimal& value);
// One decimal and "%".
std::string eaten_text(const Decimal& eaten_pct);
// Two decimals and "%", "+" before a value above zero.
std::string distance_text(const Decimal& distance_pct);
// "{batches}×{prints_per_batch}".
std::string prints_count_text(std::uint32_t batches, std::uint32_t prints_per_batch);

}  // namespace vantrell::gui::panes
