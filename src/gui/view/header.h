#pragma once
// The title bar's header (tab strip, the main window's status row) and the tab dialogs.
// Internal to src/gui/view (ImGui types).
#include <imgui.h>

#include <string>
#include <vector>

#include "src/gui/view/shell_colors.h"
#include "src/gui/view/view.h"

namespace vantrell::gui::view {

// The window being drawn: its place, scale and colours.
struct Frame {
  ImVec2 origin;
  ImVec2 size;
  float scale = 1.0f;
  float title_height = kTitleBarHeight;
  const storage::theme::ThemeStyles* styles = nullptr;
  ShellColors colors;
};

// The tab strip of a window in the given part of its title bar: a tab per entry with its
// close slot, the tab menu on the right button, "+" after the tabs; scrolls sideways under
// the wheel when the tabs do not fit.
void tab_strip(const app::App& app, const Frame& f, float left, float width, ViewContext& ctx);

// The main window's status row, right-aligned in the title bar: clock, financial-results
// summary, settings, notifications, trading lock, connection, logs folder, version. Returns
// its width.
float status_row(const app::App& app, const Frame& f, ViewContext& ctx);

// The main window's notification cards, stacked in the top-right corner over everything
// else; a card closes itself after five seconds unless the user acted on it.
void toast_overlay(const app::App& app, const Frame& f, ViewContext& ctx);

// The floating clock of the main window (shown time, clock detached): Verdana at the stored
// size, at the stored place; a press and a release on it go to the update, which drags it and
// turns a double press into re-attaching it to the header.
void detached_clock(const app::App& app, const Frame& f, ViewContext& ctx);

// While a tab is dragged, its name follows the cursor (14 to the right, 10 below) over the
// window the cursor is in.
void tab_drag_preview(const app::App& app, const Frame& f, ViewContext& ctx);

// The window's modal layer: the dialog it shows (tab close confirmation, tab rename, the
// linked-modules notice, about) centred over an inert veil, or the connections list hanging
// from the top-right corner.
void modal_layer(const app::App& app, const Frame& f, ViewContext& ctx);

}  // namespace vantrell::gui::view
