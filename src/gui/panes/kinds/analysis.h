#pragma once
// The analysis pane. Until the analysis view is given, the body is the loading state.
// Light header: no ImGui.
#include "src/gui/panes/vocabulary.h"

namespace vantrell::gui::panes {

struct AnalysisContent {};

void draw_analysis_body(const AnalysisContent& content, const BodyView& view);

}  // namespace vantrell::gui::panes
