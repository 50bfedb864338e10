#pragma once
// The messages of the GUI's update loop. Views, window events, the tick and finished tasks
// all speak to the application only through these; `update` applies them one at a time on
// the main thread.
#include <cstdint>
#include <expected>
#include <vector>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/crypto/uuid.h"
#include "base/time/clock.h"
#include "core/market/exchange.h"
#include "core/market/symbol.h"
#include "core/storage/persist.h"
#include "src/gui/panes/messages.h"

namespace vantrell::storage::bundle {
struct ExportedSettings;
}

namespace vantrell::gui {

// The toolkit's numeric id of an OS window (SDL's window id).
using WindowId = std::uint32_t;

struct Point {
  float x = 0;
  float y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  float width = 0;
  float height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

namespace app {

// ---- Window events ----------------------------------------------------------------------

namespace window_event {
struct Opened {
  Point position;
  Size size;
  // The request of the window operation that opened it (0: none).
  std::uint64_t request = 0;
};
struct CloseRequested {};
struct Closed {};
// A move or resize, with whether the window is maximized at that moment.
struct Resized {
  Size size;
  bool maximized = false;
};
struct Moved {
  Point position;
  bool maximized = false;
};
struct Focused {};
struct Unfocused {};
struct Maximized {};
struct Minimized {};
struct Restored {};
struct EnteredFullscreen {};
struct ExitedFullscreen {};
}  // namespace window_event

using WindowEventKind =
    std::variant<window_event::Opened, window_event::CloseRequested, window_event::Closed,
                 window_event::Resized, window_event::Moved, window_event::Focused,
                 window_event::Unfocused, window_event::Maximized, window_event::Minimized,
                 window_event::Restored, window_event::EnteredFullscreen,
                 window_event::ExitedFullscreen>;

// ---- Header (title bar and tab strip) ---------------------------------------------------

namespace header {
// The left mouse button went up anywhere in a window (ends tab and clock drags).
struct MouseReleased {};
struct TitleBarHover {
  WindowId window = 0;
  bool entered = false;
};
struct ToggleMaximize {
  WindowId window = 0;
};
// The tab strip: "+", the tab menu's entries and the mouse on a tab.
struct AddTab {
  WindowId window = 0;
};
struct RenameTab {
  Uuid tab;
};
struct DuplicateTab {
  Uuid tab;
};
struct MoveTabRight {
  Uuid tab;
};
struct MoveTabLeft {
  Uuid tab;
};
struct CloseTab {
  Uuid tab;
};
struct TabLeft {
  Uuid tab;
};
struct TabPressed {
  Uuid tab;
};
struct TabEntered {
  Uuid tab;
};
struct TabReleased {};
// The tab menu: the tab alone in a new window, or moved to another open window.
struct OpenTabWindow {
  Uuid tab;
};
struct MoveTabToWindow {
  Uuid tab;
  WindowId window = 0;
};
// The status row of the main window.
struct SetTradingEnabled {
  bool enabled = true;
};
struct OpenLogsFolder {};
struct OpenAbout {};
struct ToggleNotifications {};
// A press and a release on the clock (in the header or floating over the window).
struct ClockPressed {};
struct ClockReleased {};
struct ToggleConnections {};
}  // namespace header

using HeaderMessage =
    std::variant<header::MouseReleased, header::TitleBarHover, header::ToggleMaximize,
                 header::AddTab, header::RenameTab, header::DuplicateTab, header::MoveTabRight,
                 header::MoveTabLeft, header::CloseTab, header::TabLeft, header::TabPressed,
                 header::TabEntered, header::TabReleased, header::OpenTabWindow,
                 header::MoveTabToWindow, header::SetTradingEnabled,
                 header::OpenLogsFolder, header::OpenAbout, header::ToggleConnections, header::ClockPressed,
                 header::ClockReleased, header::ToggleNotifications>;

// ---- The pane grid of a tab --------------------------------------------------------------
//
// Panes and splits are named by their ids in the tab's pane grid (src/gui/app/pane_grid_state.h):
// an id is never handed out twice within a grid, so a message for a closed pane finds nothing.

namespace pane_grid {
enum class GridEdge : std::uint8_t { Top, Left, Right, Bottom };
enum class DropRegion : std::uint8_t { Center, Top, Left, Right, Bottom };
// Where a dragged pane was dropped: onto an edge of the whole grid, or onto a region of
// another pane.
struct DropTarget {
  std::optional<std::uint64_t> pane;  // none: the grid's edge
  DropRegion region = DropRegion::Center;
  GridEdge edge = GridEdge::Left;
  friend bool operator==(const DropTarget&, const DropTarget&) = default;
};
enum class Axis : std::uint8_t { Horizontal, Vertical };
struct Split {
  std::uint64_t pane = 0;
  Axis axis = Axis::Vertical;
};
struct SplitMajor {
  std::uint64_t pane = 0;
  Axis axis = Axis::Vertical;
};
struct RebalanceLayer {};
struct EqualizeWidths {};
struct Dropped {
  std::uint64_t pane = 0;
  DropTarget target;
};
struct Resized {
  std::uint64_t split = 0;
  float ratio = 0.5f;
};
struct Maximize {
  std::uint64_t pane = 0;
};
// Shows the whole grid again after Maximize.
struct Minimize {};
// Asks every pane that holds only its stored record to build its live content.
struct Restore {};
// The link group of `source` moved to `symbol`: every other pane of the group follows.
struct UpdateLinked {
  core::market::Symbol symbol;
  std::uint64_t source = 0;
};
struct Close {
  std::uint64_t pane = 0;
};
struct ToggleScreenerPinned {
  std::uint64_t pane = 0;
};
// A message of one pane.
struct Pane {
  std::uint64_t pane = 0;
  panes::PaneMessage message;
};
}  // namespace pane_grid

using PanesMessage =
    std::variant<pane_grid::Split, pane_grid::SplitMajor, pane_grid::RebalanceLayer,
                 pane_grid::EqualizeWidths, pane_grid::Dropped, pane_grid::Resized,
                 pane_grid::Maximize, pane_grid::Minimize, pane_grid::Restore,
                 pane_grid::UpdateLinked, pane_grid::Close, pane_grid::ToggleScreenerPinned,
                 pane_grid::Pane>;

// ---- Notification cards -----------------------------------------------------------------

enum class ToastKind : std::uint8_t { Error, Neutral, Info, Success };
struct ToastItem {
  std::string title;
  std::string body;
  ToastKind kind = ToastKind::Neutral;
  friend bool operator==(const ToastItem&, const ToastItem&) = default;
};

namespace toast {
// Appends a card.
struct Show {
  ToastItem item;
};
// Removes the card at `index` (the later ones move up); an index past the list is ignored.
struct Dismiss {
  std::size_t index = 0;
};
// An action refused because trading is locked: the error card "LOCKED" and its sound.
struct TradingLocked {};
// An error: the journal keeps the whole detail, the card shows the short text.
struct Error {
  std::string title;
  std::string detail;
  std::string text;
};
}  // namespace toast

using ToastMessage = std::variant<toast::Show, toast::Dismiss, toast::TradingLocked, toast::Error>;

// ---- Dialogs ----------------------------------------------------------------------------

namespace modals {
// The confirmation before a tab with panes is closed.
struct ConfirmCloseTab {
  Uuid tab;
  friend bool operator==(const ConfirmCloseTab&, const ConfirmCloseTab&) = default;
};
// The dialog that renames a tab: the name being typed (empty when it opens).
struct RenameTabDialog {
  std::string name;
  Uuid tab;
  friend bool operator==(const RenameTabDialog&, const RenameTabDialog&) = default;
};

// The notice that running modules must stop before a market change can be synchronised.
struct LinkedModulesNotice {
  friend bool operator==(const LinkedModulesNotice&, const LinkedModulesNotice&) = default;
};
// The about dialog: the product name and version.
struct About {
  friend bool operator==(const About&, const About&) = default;
};
// The connections list hanging from the window's top-right corner, with its drag offset.
struct Connections {
  float dx = 0;
  float dy = 0;
  friend bool operator==(const Connections&, const Connections&) = default;
};

// The notifications panel: the selected category (0 system, 1 trading, 2 screener).
struct Notifications {
  std::uint8_t category = 0;
  friend bool operator==(const Notifications&, const Notifications&) = default;
};

struct CloseTabConfirmed {
  Uuid tab;
};
struct CloseTabCancelled {};
struct RenameNameEdited {
  std::string name;
};
struct RenameSubmitted {};
struct RenameCancelled {};
struct LinkedModulesDismissed {};
// A press on a movable dialog's title bar starts dragging it (the dialog's ModalId value).
struct DragStart {
  std::uint8_t modal = 0;
};
// The notifications panel's category tab, its clear-all button and its resize grips (the new
// size in logical pixels).
struct NotificationsCategory {
  std::uint8_t category = 0;
};
struct NotificationsCleared {};
struct NotificationsResized {
  float width = 0;
  float height = 0;
};
// Closes the dialog of every window.
struct CloseModal {};
}  // namespace modals

// The dialog a window shows over its content, if any.
using ActiveModal = std::variant<modals::ConfirmCloseTab, modals::RenameTabDialog,
                                 modals::LinkedModulesNotice, modals::About, modals::Connections,
                                 modals::Notifications>;

using ModalsMessage =
    std::variant<modals::CloseTabConfirmed, modals::CloseTabCancelled, modals::RenameNameEdited,
                 modals::RenameSubmitted, modals::RenameCancelled,
                 modals::LinkedModulesDismissed, modals::CloseModal,
                 modals::NotificationsCategory, modals::NotificationsCleared,
                 modals::NotificationsResized, modals::DragStart>;

// ---- Keyboard ---------------------------------------------------------------------------

struct KeyEvent {
  enum class Kind : std::uint8_t { Pressed, Released, ModifiersChanged };
  Kind kind = Kind::Pressed;
  std::int32_t key = 0;         // the layout's key code
  std::int32_t scancode = 0;    // the physical key
  std::uint16_t modifiers = 0;  // a set of Modifier bits
  bool repeat = false;
  // A text field of the window had the keyboard when the key came (typing, not a hotkey).
  bool typing = false;
};

namespace modifier {
inline constexpr std::uint16_t kShift = 1;
inline constexpr std::uint16_t kControl = 2;
inline constexpr std::uint16_t kAlt = 4;
inline constexpr std::uint16_t kSuper = 8;
}  // namespace modifier

// ---- The messages -----------------------------------------------------------------------

struct Header {
  HeaderMessage message;
};
// The main window's notification cards.
struct Toast {
  ToastMessage message;
};
// The pane grid of tab `tab` (in whichever window holds it).
struct Panes {
  Uuid tab;
  PanesMessage message;
};
// A dialog's message; `window` is the window that shows it.
struct Modals {
  WindowId window = 0;
  ModalsMessage message;
};
// Every keyboard event of every window, captured by a widget or not.
struct Hotkeys {
  KeyEvent event;
};
struct WindowEvent {
  WindowId window = 0;
  WindowEventKind event;
};
struct Tick {
  MonotonicInstant at;
};
// The toolkit has opened the main window.
struct MainWindowOpened {
  WindowId window = 0;
  Size size;
  std::optional<Point> position;
  bool maximized = false;
};
struct CursorMoved {
  WindowId window = 0;
  Point position;
};
// The outcome of a settings import (a bundle file the user picked): the bundle read, or the
// error text; neither when the user cancelled the file choice.
struct SettingsImported {
  std::shared_ptr<const storage::bundle::ExportedSettings> bundle;
  std::optional<std::string> error;
};
// A stored value changed: its store is marked pending and written by the tick's save step
// once it has waited out the debounce.
struct StorageSave {
  core::storage::PersistTarget target;
};
// Starts one loader per enabled exchange and market (sent once, by the start-up).
struct LoadExchanges {};
// A loader has finished: the finished adapters (and failures) are taken into the App.
struct ExchangeLoaded {};
// Fetches the symbol lists of one exchange's loaded markets again.
struct RefreshExchangeSymbols {
  core::market::ExchangeName exchange = core::market::ExchangeName::Alor;
};
// A fetched symbol list, or the error text.
struct ExchangeSymbolsRefreshed {
  core::market::Exchange exchange;
  std::expected<std::vector<core::market::Symbol>, std::string> result;
};
// Changes nothing.
struct Empty {};

using Message = std::variant<Header, Panes, Modals, Toast, Hotkeys, WindowEvent, Tick, MainWindowOpened,
                             CursorMoved, SettingsImported, StorageSave, LoadExchanges, ExchangeLoaded,
                             RefreshExchangeSymbols, ExchangeSymbolsRefreshed, Empty>;

// The static name under which a message is logged ("Tick", "WindowEvent", ...).
std::string_view message_log_name(const Message& message) noexcept;

}  // namespace app
}  // namespace vantrell::gui
