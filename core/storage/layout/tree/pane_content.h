#pragma once
// `PaneContent`: what one leaf of a tab's split tree holds, a closed choice of ten pane kinds
// stored by name, each but `Empty` carrying its pane's record:
//
//   Empty                              (MessagePack: the string "Empty")
//   Chart(EmptyLinked((...)))          ({"Chart": {"EmptyLinked": {...}}})
//   Table(Trades((...)))               ({"Table": {"Trades": {...}}})
//   Watchlist((...))                   ({"Watchlist": {...}}; YAML: !Watchlist on a mapping)
//
// The order-book, chart, table and recurring-orders kinds carry a choice themselves, which
// YAML cannot hold under a tag: a layout with such a pane neither writes nor reads as YAML.
#include <boost/describe/class.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "base/serde/record.h"
#include "core/storage/layout/panes/analysis.h"
#include "core/storage/layout/panes/chart.h"
#include "core/storage/layout/panes/deviation_capture.h"
#include "core/storage/layout/panes/tables.h"
#include "core/storage/layout/panes/watchlist.h"
#include "core/storage/layout/screener/screener_pane.h"
#include "core/storage/layout/tree/pane_states.h"

namespace vantrell::core::storage::layout::tree {

using panes::AnalysisPane;
using panes::ChartPaneState;
using panes::DeviationCapturePane;
using panes::FinResPane;
using panes::TablesPane;
using panes::WatchlistPane;
using screener::ScreenerPane;

// One case of the union per pane kind, each holding its record (stored as the case's
// content, without a wrapper of its own).
#define VANTRELL_PANE_CONTENT_CASE(Case, Name, Payload)         \
  struct Case {                                                 \
    Payload pane;                                               \
    friend bool operator==(const Case&, const Case&) = default; \
  };                                                            \
  BOOST_DESCRIBE_STRUCT(Case, (), (pane))                       \
  inline void serde_record(serde::RecordBuilder<Case>& r) {     \
    r.name(Name).shape(serde::Shape::Newtype);                  \
  }

VANTRELL_PANE_CONTENT_CASE(OrderBookContent, "OrderBook", OrderBookPaneState)
VANTRELL_PANE_CONTENT_CASE(ChartContent, "Chart", ChartPaneState)
VANTRELL_PANE_CONTENT_CASE(TableContent, "Table", TablesPane)
VANTRELL_PANE_CONTENT_CASE(RecurringOrdersContent, "RecurringOrders", RecurringOrdersPaneState)
VANTRELL_PANE_CONTENT_CASE(DeviationCaptureContent, "DeviationCapture", DeviationCapturePane)
VANTRELL_PANE_CONTENT_CASE(WatchlistContent, "Watchlist", WatchlistPane)
VANTRELL_PANE_CONTENT_CASE(AnalysisContent, "Analysis", AnalysisPane)
VANTRELL_PANE_CONTENT_CASE(ScreenerContent, "Screener", ScreenerPane)
VANTRELL_PANE_CONTENT_CASE(FinResContent, "FinRes", FinResPane)

#undef VANTRELL_PANE_CONTENT_CASE

// The kinds in stored order; the index is the MessagePack number of the case.
enum class PaneKind : std::uint8_t {
  Empty,
  OrderBook,
  Chart,
  Table,
  RecurringOrders,
  DeviationCapture,
  Watchlist,
  Analysis,
  Screener,
  FinRes,
};

struct PaneContent : std::variant<std::monostate, OrderBookContent, ChartContent, TableContent,
                                  RecurringOrdersContent, DeviationCaptureContent, WatchlistContent,
                                  AnalysisContent, ScreenerContent, FinResContent> {
  using variant::variant;

  PaneKind kind() const { return static_cast<PaneKind>(index()); }
  bool is_empty() const { return index() == 0; }
};
void serde_record(serde::VariantBuilder<PaneContent>& v);

// The stored name of a kind ("Empty", "OrderBook", ..., "FinRes").
std::string_view pane_kind_name(PaneKind kind);

}  // namespace vantrell::core::storage::layout::tree
