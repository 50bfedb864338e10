#include "src/gui/panes/kinds/table.h"

#include "src/gui/panes/view_kit.h"

namespace vantrell::gui::panes {

void draw_table_body(const TableContent&, const BodyView& view) {
  draw_pending_body(view, false);
}

}  // namespace vantrell::gui::panes
