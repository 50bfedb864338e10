#pragma once
// The messages of a pane body. The kinds' own messages are added by their views.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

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

// The watchlist body's messages. Column numbers are `WatchColumn`s, sort keys
// `WatchSortKey`s (watchlist.h).
namespace watchlist_message {
struct SortBy {
  std::uint8_t key;
  friend bool operator==(const SortBy&, const SortBy&) = default;
};
// A column's resize handle moved: the column's new width, within 40..800.
struct ResizeColumn {
  std::uint8_t column;
  float width;
  friend bool operator==(const ResizeColumn&, const ResizeColumn&) = default;
};
struct ToggleFavorite {
  std::string symbol;
  friend bool operator==(const ToggleFavorite&, const ToggleFavorite&) = default;
};
// A row was picked: a copy of its symbol record, handed on to the linked panes.
struct Pick {
  core::market::Symbol symbol;
  friend bool operator==(const Pick&, const Pick&) = default;
};
struct LoadMore {
  friend bool operator==(const LoadMore&, const LoadMore&) = default;
};
}  // namespace watchlist_message
using WatchlistMessage = std::variant<watchlist_message::SortBy, watchlist_message::ResizeColumn,
                                      watchlist_message::ToggleFavorite, watchlist_message::Pick,
                                      watchlist_message::LoadMore>;

// The screener table frame's messages: a sort per table (the key is the table's sort key)
// and a column's resize handle (the column key of the table, the new width within 40..800).
namespace screener_message {
struct SortSignals {
  std::uint8_t key;
  friend bool operator==(const SortSignals&, const SortSignals&) = default;
};
struct SortDensity {
  std::uint8_t key;
  friend bool operator==(const SortDensity&, const SortDensity&) = default;
};
struct SortPrints {
  std::uint8_t key;
  friend bool operator==(const SortPrints&, const SortPrints&) = default;
};
struct ResizeSignalsColumn {
  std::uint8_t column;
  float width;
  friend bool operator==(const ResizeSignalsColumn&, const ResizeSignalsColumn&) = default;
};
struct ResizeDensityColumn {
  std::uint8_t column;
  float width;
  friend bool operator==(const ResizeDensityColumn&, const ResizeDensityColumn&) = default;
};
struct ResizePrintsColumn {
  std::uint8_t column;
  float width;
  friend bool operator==(const ResizePrintsColumn&, const ResizePrintsColumn&) = default;
};
// The rows' messages. Symbols and exchange texts are as the signal carries them.
struct SelectSignal {
  std::string id;
  std::string symbol;
  std::vector<std::string> spot;
  std::vector<std::string> futures;
  friend bool operator==(const SelectSignal&, const SelectSignal&) = default;
};
struct DensityRightPress {
  std::string symbol;
  ScreenerMarket market;
  friend bool operator==(const DensityRightPress&, const DensityRightPress&) = default;
};
struct ToggleFavorite {
  std::string symbol;
  friend bool operator==(const ToggleFavorite&, const ToggleFavorite&) = default;
};
struct ToggleBlacklist {
  std::string symbol;
  friend bool operator==(const ToggleBlacklist&, const ToggleBlacklist&) = default;
};
struct TogglePrintsFavorite {
  std::string symbol;
  std::string exchange;
  ScreenerMarket market;
  friend bool operator==(const TogglePrintsFavorite&, const TogglePrintsFavorite&) = default;
};
struct TogglePrintsBlacklist {
  std::string symbol;
  std::string exchange;
  ScreenerMarket market;
  friend bool operator==(const TogglePrintsBlacklist&, const TogglePrintsBlacklist&) = default;
};
struct ToggleDensityFavorite {
  std::string symbol;
  std::string exchange;
  Decimal price;
  ScreenerMarket market;
  friend bool operator==(const ToggleDensityFavorite&, const ToggleDensityFavorite&) = default;
};
// A market badge of an exchange cell was pressed.
struct OpenSignalMarket {
  std::string id;
  std::string symbol;
  ScreenerMarket market;
  ExchangeName exchange;
  friend bool operator==(const OpenSignalMarket&, const OpenSignalMarket&) = default;
};
struct ToggleDensityBlacklist {
  std::string symbol;
  std::string exchange;
  ScreenerMarket market;
  friend bool operator==(const ToggleDensityBlacklist&, const ToggleDensityBlacklist&) = default;
};
}  // namespace screener_message
using ScreenerMessage =
    std::variant<screener_message::SortSignals, screener_message::SortDensity,
                 screener_message::SortPrints, screener_message::ResizeSignalsColumn,
                 screener_message::ResizeDensityColumn, screener_message::ResizePrintsColumn,
                 screener_message::SelectSignal, screener_message::DensityRightPress,
                 screener_message::ToggleFavorite, screener_message::ToggleBlacklist,
                 screener_message::TogglePrintsFavorite, screener_message::TogglePrintsBlacklist,
                 screener_message::ToggleDensityFavorite, screener_message::ToggleDensityBlacklist,
                 screener_message::OpenSignalMarket>;

namespace content_message {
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
