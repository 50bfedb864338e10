#pragma once
// How widget operations (focus moves, scroll-to, text-input operations) walk the widgets that
// put content over the window: the notification manager, the notification stack and the
// modal positioner. A small retained model: a widget tree of states and layouts that an
// Operation visits. Light header: no ImGui.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "src/gui/geometry/pane_grid.h"

namespace vantrell::gui::widget {

using geometry::Point;
using geometry::Rect;

// A laid-out widget: its bounds and its children's layouts.
struct LayoutNode {
  Rect bounds;
  std::vector<LayoutNode> children;
  LayoutNode translated(Point offset) const;
};

// A widget's state and its children's states.
struct StateTree {
  std::string tag;  // what the widget is, for tests and diagnostics
  std::vector<StateTree> children;
};

// The visitor over the widget tree.
class Operation {
 public:
  virtual ~Operation() = default;
  // Entering a container, with an optional identifier and its bounds.
  virtual void container(std::optional<std::string> id, Rect bounds) = 0;
  // A leaf widget reached, with its state and layout.
  virtual void leaf(const StateTree& state, const LayoutNode& layout) = 0;
};

// A widget as operations see it.
class Operable {
 public:
  virtual ~Operable() = default;
  virtual void operate(const StateTree& state, const LayoutNode& layout, Operation& op) const = 0;
};

// A widget that is only itself (a text input, a button).
class LeafWidget : public Operable {
 public:
  void operate(const StateTree& state, const LayoutNode& layout, Operation& op) const override {
    op.leaf(state, layout);
  }
};

// The notification manager: visits its wrapped content only (the first child of its state);
// the notifications are reached through the stack's own entry.
void operate_toast_manager(const Operable& content, const StateTree& state,
                           const LayoutNode& layout, Operation& op);

// The notification stack: each notification with its state and its layout moved by `offset`,
// up to the shortest of the three lists.
void operate_toast_stack(std::span<const Operable* const> notifications,
                         std::span<const StateTree> states, std::span<const LayoutNode> layouts,
                         Point offset, Rect bounds, Operation& op);

// The modal positioner: its content once, with the first child layout moved by the layout's
// offset; nothing when the layout has no child.
void operate_modal_positioner(const Operable& content, const StateTree& state,
                              const LayoutNode& layout, Operation& op);

}  // namespace vantrell::gui::widget
