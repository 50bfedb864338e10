#pragma once
// The messages of a pane body: its own (focus, link group) and its content's, which wrap
// the kinds' own messages (declared with each kind under kinds/).
#include <optional>
#include <string>
#include <variant>

#include "core/market/exchange.h"
#include "core/market/symbol.h"
#include "src/gui/geometry/pane_grid.h"
#include "src/gui/panes/pane.h"

namespace vantrell::gui::panes {

namespace content_message {
struct TypeSelection {
  PaneKind kind;
  friend bool operator==(const TypeSelection&, const TypeSelection&) = default;
};
struct DeviationCapture {
  OrderBlockMessage message;
  friend bool operator==(const DeviationCapture&, const DeviationCapture&) = default;
};
struct Watchlist {
  WatchlistMessage message;
  friend bool operator==(const Watchlist&, const Watchlist&) = default;
};
struct Screener {
  ScreenerMessage message;
  friend bool operator==(const Screener&, const Screener&) = default;
};
}  // namespace content_message

using ContentMessage =
    std::variant<content_message::TypeSelection, content_message::DeviationCapture,
                 content_message::Watchlist, content_message::Screener>;

namespace pane_message {
struct Content {
  ContentMessage message;
  friend bool operator==(const Content&, const Content&) = default;
};
struct Focus {
  bool focused;
  friend bool operator==(const Focus&, const Focus&) = default;
};
struct LinkSelection {
  bool open;
  friend bool operator==(const LinkSelection&, const LinkSelection&) = default;
};
struct SetLink {
  std::optional<std::string> link;
  friend bool operator==(const SetLink&, const SetLink&) = default;
};
// The title bar's buttons: split the pane (the new pane second), split its whole column,
// show it alone, show the whole grid again, close it.
struct Split {
  geometry::Axis axis = geometry::Axis::Vertical;
  friend bool operator==(const Split&, const Split&) = default;
};
struct SplitMajor {
  geometry::Axis axis = geometry::Axis::Vertical;
  friend bool operator==(const SplitMajor&, const SplitMajor&) = default;
};
struct Maximize {
  friend bool operator==(const Maximize&, const Maximize&) = default;
};
struct Minimize {
  friend bool operator==(const Minimize&, const Minimize&) = default;
};
struct Close {
  friend bool operator==(const Close&, const Close&) = default;
};
// Back to the chooser of pane kinds (the content's streams are released).
struct ResetContent {
  friend bool operator==(const ResetContent&, const ResetContent&) = default;
};
// What a market picked for a pane is for.
enum class MarketTarget : std::uint8_t { OrderBook, Chart, ChartSecondary, RecurringOrders, DeviationCapture };
// Asks for the markets dialog that picks the pane's instrument.
struct ShowMarkets {
  MarketTarget target = MarketTarget::OrderBook;
  friend bool operator==(const ShowMarkets&, const ShowMarkets&) = default;
};
// A market picked for the pane (from the markets dialog, a preset, the local API).
struct SelectedMarket {
  core::market::Symbol symbol;
  core::market::Exchange exchange;
  std::optional<std::string> account;
  MarketTarget target = MarketTarget::OrderBook;
  friend bool operator==(const SelectedMarket&, const SelectedMarket&) = default;
};
// The instrument its link group moved to: the pane follows it on its own exchange.
struct UpdateLinked {
  core::market::Symbol symbol;
  friend bool operator==(const UpdateLinked&, const UpdateLinked&) = default;
};
// Rebuilds a pane that holds only its stored record once its exchange is loaded.
struct Restore {
  friend bool operator==(const Restore&, const Restore&) = default;
};
}  // namespace pane_message
using PaneMessage =
    std::variant<pane_message::Content, pane_message::Focus, pane_message::LinkSelection,
                 pane_message::SetLink, pane_message::Split, pane_message::SplitMajor,
                 pane_message::Maximize, pane_message::Minimize, pane_message::Close,
                 pane_message::ResetContent, pane_message::ShowMarkets,
                 pane_message::SelectedMarket, pane_message::UpdateLinked, pane_message::Restore>;

// The name the update logs a pane message under ("Pane:Focus", ...).
std::string_view pane_message_log_name(const PaneMessage& message) noexcept;

}  // namespace vantrell::gui::panes
