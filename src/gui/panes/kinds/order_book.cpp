#include "src/gui/panes/kinds/order_book.h"

#include "src/gui/panes/view_kit.h"

namespace vantrell::gui::panes {

ContentState order_book_state(const OrderBookContent& c) {
  if (c.instrument == InstrumentState::Loading) return ContentState::Loading;
  if (c.instrument == InstrumentState::NotFound) return ContentState::NotFound;
  if (!c.book_present) {
    return c.not_offered_on_spot ? ContentState::NotOnSpot : ContentState::Loading;
  }
  return ContentState::Body;
}

void draw_order_book_body(const OrderBookContent&, const BodyView& view) {
  draw_pending_body(view, true);
}

}  // namespace vantrell::gui::panes
