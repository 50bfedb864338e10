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
                if constexpr (std::is_same_v<P, pane_grid::Dropped>) return "Panes:Dragged";
                if constexpr (std::is_same_v<P, pane_grid::Resized>) return "Panes:Resized";
                if constexpr (std::is_same_v<P, pane_grid::Maximize>) return "Panes:Maximize";
                if constexpr (std::is_same_v<P, pane_grid::Restore>) return "Panes:Restore";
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
        if constexpr (std::is_same_v<M, Empty>) return "Empty";
      },
      message);
}

}  // namespace vantrell::gui::app
