#pragma once
// The pane grid of a tab reacting to its messages: splits, drops, resizes, maximising,
// closing, the restore of stored panes, the link group's instrument, and every message of a
// single pane (its kind chosen in the chooser, its link group, its buttons). The stored form
// of the tab follows every change of its grid.
#include "core/storage/layout/tree/tabs.h"
#include "src/gui/app/app.h"
#include "src/gui/app/task.h"

namespace vantrell::gui::app {

// Applies a message to the grid of `tab`. A tab that no window holds changes nothing (the
// message is dropped); a message for a pane that is not in the grid changes nothing either,
// with one debug line.
Task handle_panes_message(App& app, const Uuid& tab, const PanesMessage& message);

// The save of the window layout, as a task (the message StorageSave of State(Layout)).
Task save_layout_task();

// The stored tab with this id in any window, with the index of its window's layout entry.
struct StoredTab {
  std::size_t layout = 0;
  core::storage::layout::tree::Tab* tab = nullptr;
};
std::optional<StoredTab> find_stored_tab(App& app, const Uuid& tab);

// Writes the grid of `tab` into its stored tab.
void store_grid(App& app, const Uuid& tab);

// Releases the live contents of every pane of a grid (their streams end).
void tear_down_grid(PaneGridState& grid);

// The stored content a pane kind starts from when it is picked in the chooser; none for the
// kinds that first need an instrument (order book, chart, auto orders, order block) and for
// the empty pane.
std::optional<core::storage::layout::tree::PaneContent> initial_content(
    const App& app, core::storage::layout::tree::PaneKind kind);

}  // namespace vantrell::gui::app
