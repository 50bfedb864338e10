#include "src/gui/panes/kinds/fin_res.h"

#include "src/gui/panes/view_kit.h"

namespace vantrell::gui::panes {

void draw_fin_res_body(const FinResContent&, const BodyView& view) {
  draw_pending_body(view, true);
}

}  // namespace vantrell::gui::panes
