#pragma once
// A pane of a tab as its body reads it: the run-time content by kind (each kind's state is
// declared in its own file under kinds/), the link group, the picker flag and the focus
// flag. Light header: no ImGui.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "src/gui/panes/kinds/analysis.h"
#include "src/gui/panes/kinds/chart.h"
#include "src/gui/panes/kinds/deviation_capture.h"
#include "src/gui/panes/kinds/empty.h"
#include "src/gui/panes/kinds/fin_res.h"
#include "src/gui/panes/kinds/order_book.h"
#include "src/gui/panes/kinds/recurring_orders.h"
#include "src/gui/panes/kinds/screener.h"
#include "src/gui/panes/kinds/table.h"
#include "src/gui/panes/kinds/watchlist.h"
#include "src/gui/panes/vocabulary.h"

namespace vantrell::gui::panes {

// The run-time content, one alternative per kind in the order of core's `PaneKind`, so that
// the variant index is the kind.
using PaneContent = std::variant<EmptyContent, OrderBookContent, ChartContent, TableContent,
                                 RecurringOrdersContent, DeviationCaptureContent, WatchlistContent,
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
