#pragma once
// The messages of a pane body. The kinds' own messages are added by their views.
#include <optional>
#include <string>
#include <variant>

#include "src/gui/panes/pane.h"

namespace vantrell::gui::panes {

namespace content_message {
struct TypeSelection {
  PaneKind kind;
  friend bool operator==(const TypeSelection&, const TypeSelection&) = default;
};
}  // namespace content_message
using ContentMessage = std::variant<content_message::TypeSelection>;

namespace pane_message {
struct Content {
  ContentMessage message;
  friend bool operator==(const Content&, const Content&) = default;
};
struct Focus {
  bool focused;
  friend bool operator==(const Focus&, const Focus&) = default;
};
struct LinkSelection {
  bool open;
  friend bool operator==(const LinkSelection&, const LinkSelection&) = default;
};
struct SetLink {
  std::optional<std::string> link;
  friend bool operator==(const SetLink&, const SetLink&) = default;
};
}  // namespace pane_message
using PaneMessage = std::variant<pane_message::Content, pane_message::Focus,
                                 pane_message::LinkSelection, pane_message::SetLink>;

}  // namespace vantrell::gui::panes
