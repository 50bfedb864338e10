#include "src/gui/panes/messages.h"

#include <type_traits>

namespace vantrell::gui::panes {

std::string_view pane_message_log_name(const PaneMessage& message) noexcept {
  return std::visit(
      [](const auto& m) -> std::string_view {
        using M = std::decay_t<decltype(m)>;
        using namespace pane_message;
        if constexpr (std::is_same_v<M, Content>) return "Pane:Content";
        if constexpr (std::is_same_v<M, Focus>) return "Pane:Focus";
        if constexpr (std::is_same_v<M, LinkSelection>) return "Pane:LinkSelection";
        if constexpr (std::is_same_v<M, SetLink>) return "Pane:SetLink";
        if constexpr (std::is_same_v<M, Split>) return "Pane:Split";
        if constexpr (std::is_same_v<M, SplitMajor>) return "Pane:SplitMajor";
        if constexpr (std::is_same_v<M, Maximize>) return "Pane:Maximize";
        if constexpr (std::is_same_v<M, Minimize>) return "Pane:Minimize";
        if constexpr (std::is_same_v<M, Close>) return "Pane:Close";
        if constexpr (std::is_same_v<M, ResetContent>) return "Pane:ResetContent";
        if constexpr (std::is_same_v<M, ShowMarkets>) return "Pane:ShowMarkets";
        if constexpr (std::is_same_v<M, SelectedMarket>) return "Pane:SelectedMarket";
        if constexpr (std::is_same_v<M, UpdateLinked>) return "Pane:UpdateLinked";
        if constexpr (std::is_same_v<M, Restore>) return "Pane:Restore";
      },
      message);
}

}  // namespace vantrell::gui::panes
