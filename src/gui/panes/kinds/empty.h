#pragma once
// The empty pane: it has no state, and its view is the chooser of the kinds the pane-kind
// table offers, two to a row, each button the kind's icon over its title; pressing one emits
// TypeSelection. Light header: no ImGui.
#include <vector>

#include "src/gui/panes/vocabulary.h"

namespace vantrell::gui::panes {

struct EmptyContent {};

// The chooser's rows: the offered kinds in their chooser places, two to a row; a shorter
// last row keeps the width of the others through a filler.
std::vector<std::vector<PaneKind>> chooser_rows();

// Chooser layout constants.
inline constexpr float kChooserButtonHeight = 82.0f;
inline constexpr float kChooserButtonPadding = 12.0f;
inline constexpr float kChooserSpacing = 12.0f;
inline constexpr float kChooserMaxWidth = 360.0f;
inline constexpr float kChooserOuterPadding = 20.0f;
inline constexpr float kChooserIconSize = 28.0f;
inline constexpr float kChooserTitleSize = 13.0f;

ContentState empty_state(const EmptyContent& content);
void draw_chooser(const EmptyContent& content, const BodyView& view);

}  // namespace vantrell::gui::panes
