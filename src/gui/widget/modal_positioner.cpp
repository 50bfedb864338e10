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

namespace vantrell::gui::widget {

ModalSize modal_default_size(ModalId id) {
  switch (id) {
    case ModalId::Notifications: return {360, 600};
    case ModalId::FinRes: return {920, 560};
    case ModalId::Connections: return {320, 500};
    case ModalId::Settings: return {900, 900};
    case ModalId::Markets: return {422, 728};
    case ModalId::OrderBookSettings: return {480, 600};
    case ModalId::WatchlistFilter: return {360, 420};
    case ModalId::ScreenerFilter: return {560, 480};
  }
  return {360, 600};
}

ModalSize modal_minimum_size(ModalId id) {
  switch (id) {
    case ModalId::Notifications: return {280, 240};
    case ModalId::Settings: return {820, 480};
    case ModalId::Markets: return {340, 480};
    case ModalId::OrderBookSettings: return {400, 400};
    case ModalId::WatchlistFilter: return {360, 420};
    case ModalId::ScreenerFilter: return {480, 360};
    case ModalId::FinRes:
    case ModalId::Connections:
      break;
  }
  return modal_default_size(id);
}

ModalSize modal_size(ModalId id, const std::optional<std::pair<float, float>>& stored) {
  if (id == ModalId::FinRes || id == ModalId::Connections || !stored) return modal_default_size(id);
  const ModalSize min = modal_minimum_size(id);
  // std::max keeps its first argument when the comparison is false, so a NaN gives the minimum.
  return {std::max(min.width, stored->first), std::max(min.height, stored->second)};
}

geometry::Point clamp_modal_offset(ModalSize window, ModalSize dialog, geometry::Point stored) {
  auto axis = [](float w, float d, float v) {
    const float limit = std::max(0.0f, (w - d) * 0.5f - 10.0f);
    return std::clamp(v, -limit, limit);
  };
  return {axis(window.width, dialog.width, stored.x), axis(window.height, dialog.height, stored.y)};
}

std::array<ResizeHandle, 8> resize_handles(const geometry::Rect& c, float t) {
  const float inner_w = std::max(0.0f, c.width - 2 * t);
  const float inner_h = std::max(0.0f, c.height - 2 * t);
  const float right = c.x + c.width - t;
  const float bottom = c.y + c.height - t;
  using C = ResizeCursor;
  return {{
      {{c.x, c.y, t, t}, {true, false, true, false}, C::DiagonalNwSe},
      {{c.x + t, c.y, inner_w, t}, {false, false, true, false}, C::Vertical},
      {{right, c.y, t, t}, {false, true, true, false}, C::DiagonalNeSw},
      {{c.x, c.y + t, t, inner_h}, {true, false, false, false}, C::Horizontal},
      {{right, c.y + t, t, inner_h}, {false, true, false, false}, C::Horizontal},
      {{c.x, bottom, t, t}, {true, false, false, true}, C::DiagonalNeSw},
      {{c.x + t, bottom, inner_w, t}, {false, false, false, true}, C::Vertical},
      {{right, bottom, t, t}, {false, true, false, true}, C::DiagonalNwSe},
  }};
}

}  // namespace vantrell::gui::widget
