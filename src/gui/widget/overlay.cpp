#include "src/gui/widget/overlay.h"

#include <algorithm>

#include "base/error/panic.h"

namespace vantrell::gui::widget {

LayoutNode LayoutNode::translated(Point offset) const {
  LayoutNode n = *this;
  n.bounds.x += offset.x;
  n.bounds.y += offset.y;
  for (LayoutNode& c : n.children) c = c.translated(offset);
  return n;
}

void operate_toast_manager(const Operable& content, const StateTree& state,
                           const LayoutNode& layout, Operation& op) {
  op.container(std::nullopt, layout.bounds);
  if (state.children.empty()) panic("the notification manager's state lacks its content");
  content.operate(state.children.front(), layout, op);
}

void operate_toast_stack(std::span<const Operable* const> notifications,
                         std::span<const StateTree> states, std::span<const LayoutNode> layouts,
                         Point offset, Rect bounds, Operation& op) {
  op.container(std::nullopt, bounds);
  const std::size_t n = std::min({notifications.size(), states.size(), layouts.size()});
  for (std::size_t i = 0; i < n; ++i) {
    notifications[i]->operate(states[i], layouts[i].translated(offset), op);
  }
}

void operate_modal_positioner(const Operable& content, const StateTree& state,
                              const LayoutNode& layout, Operation& op) {
  op.container(std::nullopt, layout.bounds);
  if (layout.children.empty()) return;
  if (state.children.empty()) panic("the modal positioner's state lacks its content");
  content.operate(state.children.front(),
                  layout.children.front().translated(Point{layout.bounds.x, layout.bounds.y}), op);
}

}  // namespace vantrell::gui::widget
