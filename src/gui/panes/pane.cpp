#include "src/gui/panes/pane.h"

namespace vantrell::gui::panes {

std::optional<SymbolPair> linked_instrument(const PaneRecord& pane) {
  if (auto* c = std::get_if<OrderBookContent>(&pane.content)) return c->symbol;
  if (auto* c = std::get_if<ChartContent>(&pane.content)) return c->symbol;
  if (auto* c = std::get_if<RecurringOrdersContent>(&pane.content)) return c->symbol;
  return std::nullopt;
}

std::optional<ExchangeName> linked_exchange(const PaneRecord& pane) {
  if (auto* c = std::get_if<OrderBookContent>(&pane.content)) return c->exchange;
  if (auto* c = std::get_if<ChartContent>(&pane.content)) return c->exchange;
  if (auto* c = std::get_if<RecurringOrdersContent>(&pane.content)) return c->exchange;
  if (auto* c = std::get_if<DeviationCaptureContent>(&pane.content)) return c->exchange;
  return std::nullopt;
}

}  // namespace vantrell::gui::panes
