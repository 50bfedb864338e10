#pragma once
// Where a dialog sits inside the area given to it: centred, shifted by the caller's offset,
// and never pushed past the area's edges. Light header: no ImGui.
#include "src/gui/geometry/pane_grid.h"

namespace vantrell::gui::widget {

struct ModalSize {
  float width = 0;
  float height = 0;
  friend bool operator==(const ModalSize&, const ModalSize&) = default;
};

// The dialog's top-left corner inside an area of size `area` for a dialog of size `dialog`:
// per axis, with the slack F = max(area - dialog, 0), min(F, max(0, offset + F / 2)). A dialog
// larger than the area sits at 0 on that axis.
geometry::Point modal_position(ModalSize area, ModalSize dialog, geometry::Point offset);

}  // namespace vantrell::gui::widget
