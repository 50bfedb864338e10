#include "src/gui/panes/kinds/analysis.h"

#include "src/gui/panes/view_kit.h"

namespace vantrell::gui::panes {

void draw_analysis_body(const AnalysisContent&, const BodyView& view) {
  draw_pending_body(view, false);
}

}  // namespace vantrell::gui::panes
