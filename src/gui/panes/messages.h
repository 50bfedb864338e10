#pragma once
// The messages of a pane body: its own (focus, link group) and its content's, which wrap
// the kinds' own messages (declared with each kind under kinds/).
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
struct DeviationCapture {
  OrderBlockMessage message;
  friend bool operator==(const DeviationCapture&, const DeviationCapture&) = default;
};
struct Watchlist {
  WatchlistMessage message;
  friend bool operator==(const Watchlist&, const Watchlist&) = default;
};
struct Screener {
  ScreenerMessage message;
  friend bool operator==(const Screener&, const Screener&) = default;
};
}  // namespace content_message

using ContentMessage =
    std::variant<content_message::TypeSelection, content_message::DeviationCapture,
                 content_message::Watchlist, content_message::Screener>;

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
