#include "src/gui/panes/stored.h"

#include <variant>

namespace vantrell::gui::panes {

namespace {

namespace tree = core::storage::layout::tree;

// The instrument of a full or a linked-empty pane record: `symbol_pair`, `symbol` or `pair`.
template <class P>
SymbolPair instrument_of(const P& record) {
  if constexpr (requires { record.symbol_pair; }) {
    return record.symbol_pair;
  } else if constexpr (requires { record.symbol; }) {
    return record.symbol;
  } else {
    return record.pair;
  }
}

}  // namespace

PaneRecord pane_record_from_stored(const tree::Pane& pane) {
  PaneRecord out;
  out.link = pane.link;
  const tree::PaneContent& c = pane.content;
  if (const auto* book = std::get_if<tree::OrderBookContent>(&c)) {
    OrderBookContent content;
    std::visit(
        [&](const auto& state) {
          content.exchange = state.pane.exchange.name;
          content.symbol = instrument_of(state.pane);
        },
        static_cast<const std::variant<tree::OrderBookFull, tree::OrderBookEmptyLinked>&>(
            book->pane));
    out.content = std::move(content);
  } else if (const auto* chart = std::get_if<tree::ChartContent>(&c)) {
    ChartContent content;
    std::visit(
        [&](const auto& state) {
          content.exchange = state.pane.exchange.name;
          content.symbol = instrument_of(state.pane);
          if constexpr (requires { state.pane.secondary_exchange; }) {
            content.secondary_set = state.pane.secondary_exchange.has_value() ||
                                    state.pane.secondary_symbol_pair.has_value();
          }
        },
        static_cast<const std::variant<core::storage::layout::panes::ChartPaneCase,
                                       core::storage::layout::panes::ChartEmptyLinkedCase>&>(chart->pane));
    out.content = std::move(content);
  } else if (const auto* table = std::get_if<tree::TableContent>(&c)) {
    out.content = TableContent{static_cast<std::uint8_t>(table->pane.index())};
  } else if (const auto* orders = std::get_if<tree::RecurringOrdersContent>(&c)) {
    RecurringOrdersContent content;
    std::visit(
        [&](const auto& state) {
          content.exchange = state.pane.exchange.name;
          content.symbol = instrument_of(state.pane);
          content.loaded = std::is_same_v<std::decay_t<decltype(state)>, tree::RecurringOrdersFull>;
        },
        static_cast<
            const std::variant<tree::RecurringOrdersFull, tree::RecurringOrdersEmptyLinked>&>(
            orders->pane));
    out.content = std::move(content);
  } else if (const auto* capture = std::get_if<tree::DeviationCaptureContent>(&c)) {
    DeviationCaptureContent content;
    content.exchange = capture->pane.exchange.name;
    out.content = std::move(content);
  } else if (const auto* watchlist = std::get_if<tree::WatchlistContent>(&c)) {
    WatchlistContent content;
    content.state = watchlist->pane;
    out.content = std::move(content);
  } else if (std::holds_alternative<tree::AnalysisContent>(c)) {
    out.content = AnalysisContent{};
  } else if (const auto* screener = std::get_if<tree::ScreenerContent>(&c)) {
    ScreenerContent content;
    content.state = screener->pane;
    out.content = std::move(content);
  } else if (std::holds_alternative<tree::FinResContent>(c)) {
    out.content = FinResContent{};
  } else {
    out.content = EmptyContent{};
  }
  return out;
}

}  // namespace vantrell::gui::panes
