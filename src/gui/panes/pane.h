#pragma once
// A pane of a tab as its body reads it: the run-time content by kind, the link group, the
// picker flag and the focus flag. Light header: no ImGui.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/decimal/decimal.h"
#include "core/storage/layout/panes/watchlist.h"
#include "core/storage/layout/screener/screener_pane.h"
#include "core/market/exchange.h"
#include "core/market/symbol.h"
#include "core/screener/records/signals.h"
#include "src/gui/panes/order_block_state.h"
#include "src/gui/text/text.h"

namespace vantrell::gui::panes {

using core::market::ExchangeName;
using text::Language;

// The pane kinds, numbered as the content variants.
enum class PaneKind : std::uint8_t {
  Empty = 0,
  OrderBook = 1,
  Chart = 2,
  Table = 3,
  Watchlist = 4,
  RecurringOrders = 5,
  DeviationCapture = 6,
  Analysis = 7,
  Screener = 8,
  FinRes = 9,
};

// The kinds an empty pane offers, in the chooser's order.
inline constexpr std::array<PaneKind, 5> kChooserKinds = {PaneKind::OrderBook, PaneKind::Chart,
                                                          PaneKind::Screener, PaneKind::Watchlist,
                                                          PaneKind::FinRes};

std::string_view pane_kind_title(PaneKind kind, Language language);

// The line figure of a kind's icon (24 by 24).
enum class PaneIcon : std::uint8_t { Strokes, Axes, Star, Triangle, SixStrokes, Gauge, Dollar };
PaneIcon pane_kind_icon(PaneKind kind);

struct SymbolPair {
  std::string base;
  std::string quote;
  friend bool operator==(const SymbolPair&, const SymbolPair&) = default;
};

enum class InstrumentState : std::uint8_t { Loading, NotFound, Loaded };
enum class Side : std::uint8_t { Buy, Sell };

struct EmptyContent {};
struct OrderBookContent {
  ExchangeName exchange = ExchangeName::Binance;
  SymbolPair symbol;
  InstrumentState instrument = InstrumentState::Loading;
  bool book_present = false;
  // Read from the pane's stream control under its lock by the tab view: the exchange offers
  // no order book for this market (spot).
  bool not_offered_on_spot = false;
};
struct ChartContent {
  ExchangeName exchange = ExchangeName::Binance;
  SymbolPair symbol;
  InstrumentState instrument = InstrumentState::Loading;
  bool candles_present = false;
  bool not_offered_on_spot = false;
  bool spread_request_pending = false;
  bool secondary_set = false;
  bool secondary_candles_present = false;
};
struct TableContent {
  std::uint8_t table = 0;  // trades, positions, balances
};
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
  core::layout::panes::WatchlistPane state;
  std::optional<std::string> selected;  // the symbol last picked
  std::size_t row_limit = kWatchLoadStep;
  std::string search_text;  // the search box as typed
  // The exchange's symbols in sort order; the body shows those that pass the symbol filter
  // (trading, search text, quote asset, favourites-only).
  std::vector<WatchlistRow> rows;
};
struct RecurringOrdersContent {
  bool loaded = false;  // not the linked-empty or placeholder form
  ExchangeName exchange = ExchangeName::Binance;
  SymbolPair symbol;
  std::optional<Side> job_side;  // a job present, and its side
  bool balance = false;
};
struct DeviationCaptureContent {
  ExchangeName exchange = ExchangeName::Binance;
  OrderBlockState form;
  std::vector<ExchangeName> exchange_set;  // the exchanges the job trades on
};
struct AnalysisContent {};
using ScreenerMarket = core::screener::records::Market;
struct ScreenerContent {
  // The stored state: the mode, and per table its visible columns, order, widths and sort,
  // the favourites and blacklists.
  core::layout::screener::ScreenerPane state;
  // The events to show after the filters, in display order.
  std::vector<core::screener::records::Signal> rows;
  std::optional<std::string> selected;  // the id of the selected event
};
struct FinResContent {};

// The run-time content; the variant index is the PaneKind.
using PaneContent = std::variant<EmptyContent, OrderBookContent, ChartContent, TableContent,
                                 WatchlistContent, RecurringOrdersContent, DeviationCaptureContent,
                                 AnalysisContent, ScreenerContent, FinResContent>;

inline PaneKind kind_of(const PaneContent& content) {
  return static_cast<PaneKind>(content.index());
}

struct PaneRecord {
  PaneContent content;
  std::optional<std::string> link;  // the link group's name
  bool link_picker_open = false;
  bool focused = false;
};

// The instrument of a pane that can be linked (order book, chart, auto orders), else none.
std::optional<SymbolPair> linked_instrument(const PaneRecord& pane);
// The exchange of a trading pane (order book, chart, auto orders, order block), else none.
std::optional<ExchangeName> linked_exchange(const PaneRecord& pane);

// Every pane of every window and tab, in visiting order (windows, their tabs in order, each
// tab's panes in the order of its pane map).
using PaneList = std::vector<const PaneRecord*>;

}  // namespace vantrell::gui::panes
