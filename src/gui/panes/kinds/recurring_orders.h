#pragma once
// The auto-order (recurring orders) pane: its exchange and instrument, its job's side and
// the balance option; the pane frame shows the job's side. Until the auto-order view is
// given, the body is the loading state. Light header: no ImGui.
#include <optional>

#include "src/gui/panes/vocabulary.h"

namespace vantrell::gui::panes {

struct RecurringOrdersContent {
  bool loaded = false;  // not the linked-empty or placeholder form
  ExchangeName exchange = ExchangeName::Binance;
  SymbolPair symbol;
  std::optional<Side> job_side;  // a job present, and its side
  bool balance = false;
};

void draw_recurring_orders_body(const RecurringOrdersContent& content, const BodyView& view);

}  // namespace vantrell::gui::panes
