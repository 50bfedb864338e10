#pragma once
// The tabs of every window: the header's tab messages (new, press, hover, drag, release,
// close, rename, move, duplicate, open in a new window, move to another window), the tab
// dialogs, and the windows that hold tabs opening and closing.
#include <string>
#include <utility>
#include <vector>

#include "src/gui/app/app.h"
#include "src/gui/app/task.h"

namespace vantrell::gui::app {

Task handle_tab_message(App& app, const HeaderMessage& message);
// The close-confirmation and rename dialogs of a tab.
Task handle_tab_dialog(App& app, const Modals& message);

// The stored tear-off windows of the layout, opened once the main window is open.
Task open_stored_tear_offs(App& app);

// A window the App asked for has opened: a stored tear-off takes its tabs, a torn-off tab its
// new window. The Restore of every tab of the window.
Task attach_opened_window(App& app, WindowId window, std::uint64_t request);

// A window other than the main window closes: its tabs and their panes go with it.
Task close_tear_off(App& app, WindowId window);

// Follows the pointer during a tab drag (screen position, whether it left its window).
void track_tab_drag(App& app, const CursorMoved& moved);

// The tab menu's "Move to: " entries of a window: one per other window that shows tabs, in
// the order of the window map, labelled "Main window", else with its first tab's name, else
// "Window".
std::vector<std::pair<WindowId, std::string>> move_to_entries(const App& app, WindowId current);

// The Restore of every tab of a window.
Task restore_window_tabs(App& app, WindowId window);

}  // namespace vantrell::gui::app
