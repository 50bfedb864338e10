#pragma once
// The order-book pane: its exchange and instrument, and whether the instrument and the book
// of the shared market data have arrived. Until the ladder view is given, the body is a
// rule over the loading state. Light header: no ImGui.
#include "src/gui/panes/vocabulary.h"

namespace vantrell::gui::panes {

struct OrderBookContent {
  ExchangeName exchange = ExchangeName::Binance;
  SymbolPair symbol;
  InstrumentState instrument = InstrumentState::Loading;
  bool book_present = false;
  // Read from the pane's stream control under its lock by the tab view: the exchange offers
  // no order book for this market (spot).
  bool not_offered_on_spot = false;
};

// Loading or not found while the instrument is; then loading (or not on spot) until the
// book is present.
ContentState order_book_state(const OrderBookContent& content);
void draw_order_book_body(const OrderBookContent& content, const BodyView& view);

}  // namespace vantrell::gui::panes
