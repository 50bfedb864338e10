#pragma once
// What each window draws. A view reads App and emits Messages; it never changes App.
//
// Light header: no ImGui. The runtime calls `view` between ImGui::NewFrame and
// ImGui::Render of the window's context.
#include <chrono>
#include <map>
#include <utility>
#include <vector>

#include "core/storage/layout/tree/tabs.h"
#include "src/gui/app/app.h"
#include "src/gui/app/message.h"
#include "src/gui/geometry/pane_grid.h"
#include "src/gui/panes/pane.h"
#include "src/gui/widget/fonts.h"
#include "src/gui/widget/view_memory.h"

namespace vantrell::gui::view {

struct ViewContext {
  WindowId window = 0;
  widget::ViewMemory& memory;
  widget::FontProvider& fonts;
  std::vector<app::Message>& out;

  void emit(app::Message message) { out.push_back(std::move(message)); }
};

// A main-window view slower than this is logged as "Slow rendering: ".
inline constexpr std::chrono::nanoseconds kSlowRenderThreshold = std::chrono::milliseconds(16);

// Layout constants of the window frame, in logical pixels.
inline constexpr float kTitleBarHeight = 36.0f;
inline constexpr float kBodyPadding = 5.0f;
inline constexpr float kMinLeftGap = 5.0f;

// The panes of one tab as the tab area draws them: the split tree for the grid geometry and
// the pane records by pane id.
struct PreviewTab {
  geometry::Node layout = geometry::Node::pane(0);
  std::map<geometry::PaneId, panes::PaneRecord> panes{{0, panes::PaneRecord{}}};
};

// A stored tab laid out for drawing: leaves numbered 0, 1, ... and splits 1, 2, ... depth
// first (first part before second); each pane's record as it opens.
PreviewTab tab_panes(const core::storage::layout::tree::Tab& tab);

// The tab the main window shows: the stored tab list's active tab, else its first; none when
// the list is empty.
const core::storage::layout::tree::Tab* active_tab(const core::storage::layout::tree::Tabs& tabs);

// A tab that the main window shows instead of the App's active tab (screenshots of pane
// states). Set on the GUI thread; cleared with clear_preview_tab().
void set_preview_tab(PreviewTab tab);
void clear_preview_tab();

// The root view of `window`: the main window, another window of the App, or a window still
// being opened (an empty frame).
void view(const app::App& app, WindowId window, ViewContext& ctx);

// The interface scale: scale_percent clamped to 50..300, over 100.
float ui_scale(const app::AppSettings& settings);

// Logs "Slow rendering: <took>" when `took` is over the threshold.
void report_render_time(std::chrono::nanoseconds took);

}  // namespace vantrell::gui::view
