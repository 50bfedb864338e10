#pragma once
// Keyboard events to hotkey actions: the binding that a key event matches, and the tab, pane
// and layout actions carried out on the active tab of the focused window. The order-book and
// chart actions go to their panes' own code.
#include <optional>
#include <string>

#include "core/storage/settings/hotkeys/hotkeys.h"
#include "src/gui/app/app.h"
#include "src/gui/app/task.h"

namespace vantrell::gui::app {

// The physical key's code name as the bindings store it ("KeyA", "Digit1", "Space", "F5",
// "ArrowUp", ...); none for keys the bindings do not name.
std::optional<std::string> physical_key_name(std::int32_t scancode);

// The action bound to a key press (modifiers matched exactly); none when no binding matches.
std::optional<core::storage::settings::hotkeys::HotkeyType> match_hotkey(
    const core::storage::settings::hotkeys::Hotkeys& bindings, const KeyEvent& event);

// The Hotkeys message: modifier state kept, keys typed into a text field or arriving while no
// window has the focus dropped, bound actions carried out.
Task handle_hotkeys(App& app, const Hotkeys& message);

}  // namespace vantrell::gui::app
