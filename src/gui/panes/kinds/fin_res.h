#pragma once
// The financial-results pane. Until its header and body are given, the body is a rule over
// the loading state. Light header: no ImGui.
#include "src/gui/panes/vocabulary.h"

namespace vantrell::gui::panes {

struct FinResContent {};

void draw_fin_res_body(const FinResContent& content, const BodyView& view);

}  // namespace vantrell::gui::panes
