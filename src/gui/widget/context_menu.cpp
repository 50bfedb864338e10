#include "src/gui/widget/context_menu.h"

#include <algorithm>

namespace vantrell::gui::widget {

MenuGeometry layout_menu(const std::vector<std::pair<float, float>>& label_sizes,
                         bool show_checks) {
  MenuGeometry g;
  const float check = show_checks ? kMenuCheckCell + kMenuCheckSpacing : 0.0f;
  g.label_x = kMenuItemPadding + check;
  float content_height = 0;
  for (const auto& [w, h] : label_sizes) {
    g.row_width = std::max(g.row_width, kMenuItemPadding * 2 + check + w);
    const float row_h = kMenuItemPadding * 2 + std::max(h, show_checks ? kMenuCheckMark : 0.0f);
    g.row_heights.push_back(row_h);
    content_height += row_h;
  }
  g.width = g.row_width + kMenuPadding * 2;
  g.height = content_height + kMenuPadding * 2;
  return g;
}

}  // namespace vantrell::gui::widget
