#include "src/gui/widget/auto_width_column.h"

#include <algorithm>

namespace vantrell::gui::widget {

AutoWidthColumnLayout layout_auto_width_column(const std::vector<geometry::Point>& natural,
                                               float spacing) {
  AutoWidthColumnLayout out;
  for (const geometry::Point& size : natural) out.width = std::max(out.width, size.x);
  float y = 0;
  out.items.reserve(natural.size());
  for (std::size_t i = 0; i < natural.size(); ++i) {
    out.items.push_back(geometry::Rect{0, y, out.width, natural[i].y});
    y += natural[i].y;
    if (i + 1 < natural.size()) y += spacing;
  }
  out.height = y;
  return out;
}

}  // namespace vantrell::gui::widget
