#include "src/gui/app/hotkeys_update.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <type_traits>

#include <fmt/format.h>

#include "base/log/log.h"
#include "core/storage/layout/tree/tabs.h"
#include "src/gui/app/panes_update.h"

namespace vantrell::gui::app {

namespace {

constexpr const char* kLogTarget = "vantrell::gui::app::update::hotkeys";

namespace hk = core::storage::settings::hotkeys;
namespace tree = core::storage::layout::tree;
namespace pm = panes::pane_message;

// The focused window, else the main window.
std::optional<WindowId> focused_window(const App& app) {
  for (const auto& [id, w] : app.windows) {
    if (w.focused && window_tabs(app, id) != nullptr) return id;
  }
  return app.main_window;
}

const tree::Tab* active_tab_of(const tree::Tabs& tabs) {
  for (const auto& t : tabs.tabs) {
    if (t.id == tabs.active) return &t;
  }
  return nullptr;
}

// The first focused pane of a grid (in pane-key order).
std::optional<PaneId> focused_pane(const PaneGridState& grid) {
  for (const auto& [id, pane] : grid.panes) {
    if (pane.focused) return id;
  }
  return std::nullopt;
}

Task on_tab_hotkey(App& app, WindowId window, hk::TabHotkey action) {
  tree::Tabs* tabs = window_tabs(app, window);
  if (tabs == nullptr || tabs->tabs.empty()) return Task::none();
  const tree::Tab* active = active_tab_of(*tabs);
  switch (action) {
    case hk::TabHotkey::New:
      return Task::done(Header{header::AddTab{window}});
    case hk::TabHotkey::Next:
    case hk::TabHotkey::Prev: {
      // Only the active tab moves; the activation history stays as it is.
      const std::size_t n = tabs->tabs.size();
      std::size_t i = 0;
      while (i < n && tabs->tabs[i].id != tabs->active) ++i;
      if (i == n) i = 0;
      const std::size_t j = action == hk::TabHotkey::Next ? (i + 1) % n : (i + n - 1) % n;
      tabs->active = tabs->tabs[j].id;
      return save_layout_task();
    }
    case hk::TabHotkey::Rename:
      return active ? Task::done(Header{header::RenameTab{active->id}}) : Task::none();
    case hk::TabHotkey::Close:
      return active ? Task::done(Header{header::CloseTab{active->id}}) : Task::none();
    case hk::TabHotkey::ToggleHeader:
      app.settings.header = !app.settings.header;
      return Task::none();
  }
  return Task::none();
}

Task on_pane_hotkey(App& app, WindowId window, core::records::PaneHotkey action) {
  const tree::Tabs* tabs = window_tabs(app, window);
  const tree::Tab* active = tabs ? active_tab_of(*tabs) : nullptr;
  const PaneGridState* grid = active ? tab_grid(app, active->id) : nullptr;
  if (grid == nullptr) return Task::none();
  const auto pane = focused_pane(*grid);
  if (!pane) return Task::none();
  auto send = [&](panes::PaneMessage m) {
    return Task::done(Panes{active->id, pane_grid::Pane{*pane, std::move(m)}});
  };
  switch (action) {
    case core::records::PaneHotkey::SplitPaneHorizontally:
      return send(pm::Split{geometry::Axis::Horizontal});
    case core::records::PaneHotkey::SplitPaneVertically:
      return send(pm::Split{geometry::Axis::Vertical});
    case core::records::PaneHotkey::MaximizeRestore:
      return grid->maximized ? send(pm::Minimize{}) : send(pm::Maximize{});
    case core::records::PaneHotkey::Close:
      return send(pm::Close{});
  }
  return Task::none();
}

Task on_common_hotkey(App& app, WindowId window, hk::CommonHotkey action) {
  if (action == hk::CommonHotkey::EqualizePaneWidths) {
    const tree::Tabs* tabs = window_tabs(app, window);
    const tree::Tab* active = tabs ? active_tab_of(*tabs) : nullptr;
    if (active == nullptr) return Task::none();
    return Task::done(Panes{active->id, pane_grid::EqualizeWidths{}});
  }
  // Centring the books, cancelling and closing everywhere, copying and pasting the ticker act
  // on live order books: the order-book pane's code (issue 19) carries them out.
  VLOG_DEBUG(kLogTarget, "Hotkey action without a handler yet",
             kv("action", static_cast<int>(action)));
  return Task::none();
}

}  // namespace

std::optional<std::string> physical_key_name(std::int32_t scancode) {
  // USB HID usage numbers, which SDL's scancodes follow.
  if (scancode >= 4 && scancode <= 29) return fmt::format("Key{}", static_cast<char>('A' + scancode - 4));
  if (scancode >= 30 && scancode <= 38) return fmt::format("Digit{}", scancode - 29);
  if (scancode == 39) return "Digit0";
  if (scancode >= 58 && scancode <= 69) return fmt::format("F{}", scancode - 57);
  static constexpr std::array<std::pair<std::int32_t, const char*>, 24> kNames = {{
      {40, "Enter"},      {41, "Escape"},      {42, "Backspace"}, {43, "Tab"},
      {44, "Space"},      {45, "Minus"},       {46, "Equal"},     {47, "BracketLeft"},
      {48, "BracketRight"}, {49, "Backslash"}, {51, "Semicolon"}, {52, "Quote"},
      {53, "Backquote"},  {54, "Comma"},       {55, "Period"},    {56, "Slash"},
      {73, "Insert"},     {74, "Home"},        {75, "PageUp"},    {76, "Delete"},
      {77, "End"},        {78, "PageDown"},    {79, "ArrowRight"}, {80, "ArrowLeft"},
  }};
  for (const auto& [code, name] : kNames) {
    if (code == scancode) return std::string(name);
  }
  if (scancode == 81) return "ArrowDown";
  if (scancode == 82) return "ArrowUp";
  return std::nullopt;
}

std::optional<hk::HotkeyType> match_hotkey(const hk::Hotkeys& bindings, const KeyEvent& event) {
  if (event.kind != KeyEvent::Kind::Pressed) return std::nullopt;
  const auto physical = physical_key_name(event.scancode);
  // The named form of a key: the character it types, else its name.
  std::optional<std::string> named;
  if (event.key > 32 && event.key < 127) {
    named = std::string(1, static_cast<char>(event.key));
  } else {
    named = physical;
  }
  const bool ctrl = (event.modifiers & modifier::kControl) != 0;
  const bool shift = (event.modifiers & modifier::kShift) != 0;
  const bool alt = (event.modifiers & modifier::kAlt) != 0;
  auto same_text = [](const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
  };
  for (const hk::HotkeyList* list : {&bindings.common, &bindings.tab, &bindings.pane,
                                     &bindings.order_book, &bindings.chart}) {
    for (const hk::Hotkey& h : *list) {
      if (h.key.empty() || h.ctrl != ctrl || h.shift != shift || h.alt != alt) continue;
      const std::optional<std::string>& key = h.key_type == hk::KeyType::Physical ? physical : named;
      if (key && same_text(*key, h.key)) return h.hotkey_type;
    }
  }
  return std::nullopt;
}

Task handle_hotkeys(App& app, const Hotkeys& message) {
  const KeyEvent& e = message.event;
  const bool any_focus = std::any_of(app.windows.begin(), app.windows.end(),
                                     [](const auto& w) { return w.second.focused; });
  if (!any_focus) return Task::none();
  if (e.kind == KeyEvent::Kind::ModifiersChanged) {
    app.modifiers = e.modifiers;
    return Task::none();
  }
  // Keys typed into a text field (a search, a tab's new name) never trigger actions, least
  // of all trading ones.
  if (e.typing || e.kind != KeyEvent::Kind::Pressed) return Task::none();
  const auto action = match_hotkey(app.config.hotkeys, e);
  const auto window = focused_window(app);
  if (!action || !window) return Task::none();
  return std::visit(
      [&](auto a) -> Task {
        using A = decltype(a);
        if constexpr (std::is_same_v<A, hk::TabHotkey>) {
          return on_tab_hotkey(app, *window, a);
        } else if constexpr (std::is_same_v<A, core::records::PaneHotkey>) {
          return on_pane_hotkey(app, *window, a);
        } else if constexpr (std::is_same_v<A, hk::CommonHotkey>) {
          return on_common_hotkey(app, *window, a);
        } else {
          // Order-book and chart actions act on live books and charts: their panes' code
          // (issues 19 and 20) carries them out.
          VLOG_DEBUG(kLogTarget, "Trading or chart hotkey without a handler yet",
                     kv("action", static_cast<int>(a)));
          return Task::none();
        }
      },
      static_cast<const hk::HotkeyType::variant&>(*action));
}

}  // namespace vantrell::gui::app
