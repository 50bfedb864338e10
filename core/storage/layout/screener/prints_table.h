#pragma once
// The prints table's stored settings inside a screener pane: sort, time window, columns and the
// instrument keys of its favourites and blacklist.
#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/serde/record.h"
#include "core/storage/layout/panes/columns.h"
#include "core/storage/layout/panes/sort.h"
#include "core/market/exchange.h"
#include "core/records/stored_enums.h"
#include "core/screener/records/vocabulary.h"

namespace vantrell::core::storage::layout::screener {

// The market section of a screener instrument: "spot" or "futures".
using Market = core::screener::records::Market;

// The sort and column records are the layout's pane records, shared with the bundles.
using panes::PrintsSort;
using panes::PrintsSortColumn;

// How far back the prints table looks.
enum class PrintsTimeWindow { All, M5, M10, M30, H1 };
BOOST_DESCRIBE_ENUM(PrintsTimeWindow, All, M5, M10, M30, H1)
inline void serde_record(serde::EnumBuilder<PrintsTimeWindow>& e) {
  e.name("PrintsTimeWindow");
}

// The window's length in minutes; none for All.
std::optional<int> prints_time_window_minutes(PrintsTimeWindow window);
// The window as the pane shows it: "All", "5m", "10m", "30m", "1h"; in Russian "Все", "5м",
// "10м", "30м", "1ч".
std::string_view prints_time_window_label(PrintsTimeWindow window,
                                          core::records::Language language);

using panes::default_prints_column_order;
using panes::PrintsColumnId;
using panes::PrintsColumnVisibility;
using panes::PrintsColumnWidthsState;

// One instrument of one exchange's market section.
struct PrintsInstrumentKey {
  std::string symbol;
  market::ExchangeName exchange = market::ExchangeName::Alor;
  Market market = Market::Spot;
  friend auto operator<=>(const PrintsInstrumentKey&, const PrintsInstrumentKey&) = default;
  friend bool operator==(const PrintsInstrumentKey&, const PrintsInstrumentKey&) = default;
};
BOOST_DESCRIBE_STRUCT(PrintsInstrumentKey, (), (symbol, exchange, market))
inline void serde_record(serde::RecordBuilder<PrintsInstrumentKey>& r) {
  r.name("PrintsInstrumentKey");
}

}  // namespace vantrell::core::storage::layout::screener
