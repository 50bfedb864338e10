#include "src/gui/panes/kinds/recurring_orders.h"

#include "src/gui/panes/view_kit.h"

namespace vantrell::gui::panes {

void draw_recurring_orders_body(const RecurringOrdersContent&, const BodyView& view) {
  draw_pending_body(view, false);
}

}  // namespace vantrell::gui::panes
