#include "src/gui/widget/modal_positioner.h"

#include <algorithm>

namespace vantrell::gui::widget {

namespace {

float place(float area, float dialog, float offset) {
  float slack = area - dialog;
  if (slack < 0) slack = 0;  // a NaN difference passes through unchanged
  return std::min(slack, std::max(0.0f, offset + slack * 0.5f));
}

}  // namespace

geometry::Point modal_position(ModalSize area, ModalSize dialog, geometry::Point offset) {
  return {place(area.width, dialog.width, offset.x), place(area.height, dialog.height, offset.y)};
}

}  // namespace vantrell::gui::widget
