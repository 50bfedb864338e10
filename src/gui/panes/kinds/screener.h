#pragma once
// The screener pane: its state (the stored record with the events to show and the
// selection), its messages, its table frame as data (columns per mode, header titles with
// sort marks, the row cap and the waiting text) and the texts of its row cells. Light
// header: no ImGui; the view is drawn in screener.cpp, the rows' data is screener_rows.h.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/time/time.h"
#include "core/screener/records/signals.h"
#include "core/storage/layout/screener/screener_pane.h"
#include "src/gui/panes/vocabulary.h"

namespace vantrell::gui::panes {

using ScreenerMarket = core::screener::records::Market;
struct ScreenerContent {
  // The stored state: the mode, and per table its visible columns, order, widths and sort,
  // the favourites and blacklists.
  core::storage::layout::screener::ScreenerPane state;
  // The events to show after the filters, in display order.
  std::vector<core::screener::records::Signal> rows;
  std::optional<std::string> selected;  // the id of the selected event
};

// The screener table frame's messages: a sort per table (the key is the table's sort key)
// and a column's resize handle (the column key of the table, the new width within 40..800).
namespace screener_message {
struct SortSignals {
  std::uint8_t key;
  friend bool operator==(const SortSignals&, const SortSignals&) = default;
};
struct SortDensity {
  std::uint8_t key;
  friend bool operator==(const SortDensity&, const SortDensity&) = default;
};
struct SortPrints {
  std::uint8_t key;
  friend bool operator==(const SortPrints&, const SortPrints&) = default;
};
struct ResizeSignalsColumn {
  std::uint8_t column;
  float width;
  friend bool operator==(const ResizeSignalsColumn&, const ResizeSignalsColumn&) = default;
};
struct ResizeDensityColumn {
  std::uint8_t column;
  float width;
  friend bool operator==(const ResizeDensityColumn&, const ResizeDensityColumn&) = default;
};
struct ResizePrintsColumn {
  std::uint8_t column;
  float width;
  friend bool operator==(const ResizePrintsColumn&, const ResizePrintsColumn&) = default;
};
// The rows' messages. Symbols and exchange texts are as the signal carries them.
struct SelectSignal {
  std::string id;
  std::string symbol;
  std::vector<std::string> spot;
  std::vector<std::string> futures;
  friend bool operator==(const SelectSignal&, const SelectSignal&) = default;
};
struct DensityRightPress {
  std::string symbol;
  ScreenerMarket market;
  friend bool operator==(const DensityRightPress&, const DensityRightPress&) = default;
};
struct ToggleFavorite {
  std::string symbol;
  friend bool operator==(const ToggleFavorite&, const ToggleFavorite&) = default;
};
struct ToggleBlacklist {
  std::string symbol;
  friend bool operator==(const ToggleBlacklist&, const ToggleBlacklist&) = default;
};
struct TogglePrintsFavorite {
  std::string symbol;
  std::string exchange;
  ScreenerMarket market;
  friend bool operator==(const TogglePrintsFavorite&, const TogglePrintsFavorite&) = default;
};
struct TogglePrintsBlacklist {
  std::string symbol;
  std::string exchange;
  ScreenerMarket market;
  friend bool operator==(const TogglePrintsBlacklist&, const TogglePrintsBlacklist&) = default;
};
struct ToggleDensityFavorite {
  std::string symbol;
  std::string exchange;
  Decimal price;
  ScreenerMarket market;
  friend bool operator==(const ToggleDensityFavorite&, const ToggleDensityFavorite&) = default;
};
// A market badge of an exchange cell was pressed.
struct OpenSignalMarket {
  std::string id;
  std::string symbol;
  ScreenerMarket market;
  ExchangeName exchange;
  friend bool operator==(const OpenSignalMarket&, const OpenSignalMarket&) = default;
};
struct ToggleDensityBlacklist {
  std::string symbol;
  std::string exchange;
  ScreenerMarket market;
  friend bool operator==(const ToggleDensityBlacklist&, const ToggleDensityBlacklist&) = default;
};
}  // namespace screener_message
using ScreenerMessage =
    std::variant<screener_message::SortSignals, screener_message::SortDensity,
                 screener_message::SortPrints, screener_message::ResizeSignalsColumn,
                 screener_message::ResizeDensityColumn, screener_message::ResizePrintsColumn,
                 screener_message::SelectSignal, screener_message::DensityRightPress,
                 screener_message::ToggleFavorite, screener_message::ToggleBlacklist,
                 screener_message::TogglePrintsFavorite, screener_message::TogglePrintsBlacklist,
                 screener_message::ToggleDensityFavorite, screener_message::ToggleDensityBlacklist,
                 screener_message::OpenSignalMarket>;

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
ScreenerMode screener_mode_of(const core::storage::layout::screener::ScreenerPane& pane);
// The visible columns of the mode's table as column keys in the stored display order: the
// symbol column always, every other column when its flag is on; a column the stored order
// leaves out follows the listed ones in key order. The prints table never shows its
// batches-by-prints column.
std::vector<std::uint8_t> visible_screener_columns(const core::storage::layout::screener::ScreenerPane& pane,
                                                   ScreenerMode mode);
// The stored width of a column of the mode's table.
float screener_column_width(const core::storage::layout::screener::ScreenerPane& pane, ScreenerMode mode,
                            std::uint8_t key);
struct ScreenerSortState {
  std::uint8_t key = 0;  // the sort key of the tables above
  SortOrder order = SortOrder::Descending;
};
ScreenerSortState screener_sort_of(const core::storage::layout::screener::ScreenerPane& pane,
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
std::string_view density_status_name(DensityStatus status);
std::string_view density_event_name(DensityEvent event);
// "bid" or "ask": the order-book side of a density.
std::string_view book_side_name(core::screener::records::Side side);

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

// The table frame: "Waiting for signals…" while no event matches; otherwise the header (a
// 42-unit gap over the action column, then each visible column's title with its sort mark
// and resize handle) over the rows, in a scroll area.
void draw_screener_body(const ScreenerContent& content, const BodyView& view);

}  // namespace vantrell::gui::panes
