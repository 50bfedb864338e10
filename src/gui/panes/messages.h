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

// The order block's own messages.
namespace order_block_message {
struct ChooseExchange {
  ExchangeName exchange;
  friend bool operator==(const ChooseExchange&, const ChooseExchange&) = default;
};
struct DistanceEdited {
  ValueText value;
  friend bool operator==(const DistanceEdited&, const DistanceEdited&) = default;
};
struct ThresholdEdited {
  std::string value;
  friend bool operator==(const ThresholdEdited&, const ThresholdEdited&) = default;
};
struct SyncEdited {
  ValueText value;
  friend bool operator==(const SyncEdited&, const SyncEdited&) = default;
};
struct VolumeEdited {
  ValueText value;
  friend bool operator==(const VolumeEdited&, const VolumeEdited&) = default;
};
struct UnitChosen {
  std::string unit;  // "COIN" or the quote asset
  friend bool operator==(const UnitChosen&, const UnitChosen&) = default;
};
struct BuySide {
  bool on;
  friend bool operator==(const BuySide&, const BuySide&) = default;
};
struct SellSide {
  bool on;
  friend bool operator==(const SellSide&, const SellSide&) = default;
};
struct Start {
  friend bool operator==(const Start&, const Start&) = default;
};
struct Stop {
  friend bool operator==(const Stop&, const Stop&) = default;
};
}  // namespace order_block_message
using OrderBlockMessage =
    std::variant<order_block_message::ChooseExchange, order_block_message::DistanceEdited,
                 order_block_message::ThresholdEdited, order_block_message::SyncEdited,
                 order_block_message::VolumeEdited, order_block_message::UnitChosen,
                 order_block_message::BuySide, order_block_message::SellSide,
                 order_block_message::Start, order_block_message::Stop>;

namespace content_message {
struct DeviationCapture {
  OrderBlockMessage message;
  friend bool operator==(const DeviationCapture&, const DeviationCapture&) = default;
};
}  // namespace content_message

using ContentMessage =
    std::variant<content_message::TypeSelection, content_message::DeviationCapture>;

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
