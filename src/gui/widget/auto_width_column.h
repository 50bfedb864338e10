#pragma once
// A column whose items all take the width of the widest one (the entries of a context menu,
// some lists of the settings dialog). Light header: no ImGui.
#include <vector>

#include "src/gui/geometry/pane_grid.h"

namespace vantrell::gui::widget {

struct AutoWidthColumnLayout {
  // One rectangle per item, top to bottom, each as wide as the widest item.
  std::vector<geometry::Rect> items;
  float width = 0;
  float height = 0;
};

// Lays out items of the given natural sizes (width, height) with `spacing` between
// neighbours; an empty column is 0 x 0.
AutoWidthColumnLayout layout_auto_width_column(const std::vector<geometry::Point>& natural,
                                               float spacing);

}  // namespace vantrell::gui::widget
