#include "src/gui/app/message.h"

#include <type_traits>

namespace vantrell::gui::app {

std::string_view message_log_name(const Message& message) noexcept {
  return std::visit(
      [](const auto& m) -> std::string_view {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, Header>) return "Header";
        if constexpr (std::is_same_v<M, Modals>) return "Modals";
        if constexpr (std::is_same_v<M, Toast>) return "Toast";
        if constexpr (std::is_same_v<M, Panes>) {
          return std::visit(
              [](const auto& p) -> std::string_view {
                using P = std::decay_t<decltype(p)>;
                using namespace pane_grid;
                if constexpr (std::is_same_v<P, Split>) return "Panes:Split";
                if constexpr (std::is_same_v<P, SplitMajor>) return "Panes:SplitMajor";
                if constexpr (std::is_same_v<P, RebalanceLayer>) return "Panes:RebalanceLayer";
                if constexpr (std::is_same_v<P, EqualizeWidths>) return "Panes:EqualizeWidths";
                if constexpr (std::is_same_v<P, Dropped>) return "Panes:Dragged";
                if constexpr (std::is_same_v<P, Resized>) return "Panes:Resized";
                if constexpr (std::is_same_v<P, Maximize>) return "Panes:Maximize";
                if constexpr (std::is_same_v<P, Minimize>) return "Panes:Minimize";
                if constexpr (std::is_same_v<P, Restore>) return "Panes:Restore";
                if constexpr (std::is_same_v<P, UpdateLinked>) return "Panes:UpdateLinked";
                if constexpr (std::is_same_v<P, Close>) return "Panes:Close";
                if constexpr (std::is_same_v<P, ToggleScreenerPinned>) {
                  return "Panes:ToggleScreenerPinned";
                }
                if constexpr (std::is_same_v<P, Pane>) {
                  return panes::pane_message_log_name(p.message);
                }
              },
              m.message);
        }
        if constexpr (std::is_same_v<M, Hotkeys>) return "Hotkeys";
        if constexpr (std::is_same_v<M, WindowEvent>) return "WindowEvent";
        if constexpr (std::is_same_v<M, Tick>) return "Tick";
        if constexpr (std::is_same_v<M, MainWindowOpened>) return "MainWindowOpened";
        if constexpr (std::is_same_v<M, CursorMoved>) return "CursorMoved";
        if constexpr (std::is_same_v<M, SettingsImported>) return "SettingsImported";
        if constexpr (std::is_same_v<M, StorageSave>) return "StorageSave";
        if constexpr (std::is_same_v<M, LoadExchanges>) return "LoadExchanges";
        if constexpr (std::is_same_v<M, ExchangeLoaded>) return "ExchangeLoaded";
        if constexpr (std::is_same_v<M, RefreshExchangeSymbols>) return "RefreshExchangeSymbols";
        if constexpr (std::is_same_v<M, ExchangeSymbolsRefreshed>) return "ExchangeSymbolsRefreshed";
        if constexpr (std::is_same_v<M, Empty>) return "Empty";
      },
      message);
}

}  // namespace vantrell::gui::app
