#pragma once
// The prints table's stored settings inside a screener pane: sort, time window, columns and the
// instrument keys of its favourites and blacklist.
#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/serde/record.h"
#include "core/market/exchange.h"
#include "core/records/stored_enums.h"
#include "core/screener/records/vocabulary.h"

namespace vantrell::core::layout::screener {

// The market section of a screener instrument: "spot" or "futures".
using Market = core::screener::records::Market;

enum class PrintsSortColumn { Time, Symbol, Volume, Prints };
BOOST_DESCRIBE_ENUM(PrintsSortColumn, Time, Symbol, Volume, Prints)
inline void serde_record(serde::EnumBuilder<PrintsSortColumn>& e) {
  e.name("PrintsSortColumn");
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

enum class PrintsColumnId { Time, Symbol, Exchange, Side, Volume, Prints };
BOOST_DESCRIBE_ENUM(PrintsColumnId, Time, Symbol, Exchange, Side, Volume, Prints)
inline void serde_record(serde::EnumBuilder<PrintsColumnId>& e) {
  e.name("PrintsColumnId");
}

// Every column but the prints count, in declared order.
std::vector<PrintsColumnId> default_prints_column_order();

// Which columns show (the symbol column always does).
struct PrintsColumnVisibility {
  bool time = true;
  bool exchange = true;
  bool side = false;
  bool volume = false;
  bool prints = false;
  friend bool operator==(const PrintsColumnVisibility&, const PrintsColumnVisibility&) = default;
};
BOOST_DESCRIBE_STRUCT(PrintsColumnVisibility, (), (time, exchange, side, volume, prints))
inline void serde_record(serde::RecordBuilder<PrintsColumnVisibility>& r) {
  r.name("PrintsColumnVisibility").all_defaulted();
}

struct PrintsColumnWidthsState {
  float time = 70;
  float symbol = 110;
  float exchange = 130;
  float side = 55;
  float volume = 90;
  float prints = 80;
  friend bool operator==(const PrintsColumnWidthsState&, const PrintsColumnWidthsState&) = default;
};
BOOST_DESCRIBE_STRUCT(PrintsColumnWidthsState, (), (time, symbol, exchange, side, volume, prints))
inline void serde_record(serde::RecordBuilder<PrintsColumnWidthsState>& r) {
  r.name("PrintsColumnWidthsState").all_defaulted();
}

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

}  // namespace vantrell::core::layout::screener
