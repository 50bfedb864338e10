#pragma once
// The start-up load of the UI state: the window layout (with the move from the legacy
// single-window files), the dialog state, the per-exchange interface state, the symbol
// presets, the screener defaults, the drawings, the price levels and the two market-data
// caches, in that order, and the move of drawings still kept inside chart panes of older
// layouts into the drawings store. Runs once on the main thread before the GUI exists and
// never fails: every missing or unreadable file is logged and replaced by its default.
//
// Log events besides the store rules' (target vantrell_core::storage::io):
//   vantrell::storage::state::windows
//     INFO  "Windows state file not found, migrating from legacy layout"
//     ERROR "Windows state is corrupt; backing it up and starting fresh (legacy fallback
//            skipped)"                                                  load_error
//   vantrell::storage::state
//     ERROR "Failed to save migrated drawings"                          error
//     ERROR "Failed to save tabs after drawings migration"              error
#include <cstdint>
#include <expected>
#include <optional>

#include "base/serde/record.h"
#include "core/storage/layout/tree/windows.h"
#include "core/storage/error.h"
#include "core/storage/io.h"
#include "core/storage/ui_state/exchanges_state.h"
#include "core/storage/caches/market_caches.h"
#include "core/storage/ui_state/modals.h"
#include "core/storage/ui_state/screener_defaults.h"
#include "core/storage/ui_state/symbols_state.h"
#include "core/storage/ui_state/live_sets.h"

namespace vantrell::core::storage::startup {

inline constexpr const char* kWindowsLogTarget = "vantrell::storage::state::windows";
inline constexpr const char* kStateLogTarget = "vantrell::storage::state";

// ---- The legacy single-window files -------------------------------------------------------

// "state/window.ron": the one window of older versions.
struct WindowState {
  std::optional<layout::tree::Point> position;
  layout::tree::Size size;
  bool maximized = false;
  friend bool operator==(const WindowState&, const WindowState&) = default;
};
BOOST_DESCRIBE_STRUCT(WindowState, (), (position, size, maximized))
inline void serde_record(serde::RecordBuilder<WindowState>& r) {
  r.name("WindowState");
}

const storage::Storage<WindowState>& window_state_store();
std::expected<void, storage::StoreError> save_window_state(const WindowState& state);
// "state/layout.ron": the tabs of that window.
std::expected<void, storage::StoreError> save_layout_state(const layout::tree::Tabs& tabs);

// One window made of "state/window.ron" and "state/layout.ron", each loaded by the standard
// steps (a missing or corrupt file gives its default, which is saved); the size is raised to
// at least 800 by 600 (a size that is not a number becomes that minimum). Never fails.
layout::tree::PersistedWindows load_legacy_window_layout();

// ---- The loaded state ---------------------------------------------------------------------

struct LoadedUiState {
  // Version 1; the main window first. After a move of drawings out of chart panes the main
  // window's tabs are the moved ones, like `main_tabs`.
  layout::tree::PersistedWindows windows;
  // A copy of the main window's tabs, after the drawings moved out of its chart panes.
  layout::tree::Tabs main_tabs;
  std::optional<layout::tree::Point> main_position;
  layout::tree::Size main_size;  // 1600 by 900 without a window
  bool main_maximized = false;
  storage::ui_state::Modals modals;
  storage::ui_state::exchanges_state::Exchanges exchanges;
  storage::ui_state::symbols_state::Symbols symbols;
  storage::ui_state::ScreenerDefaults screener_defaults;
  ui_state::DrawingsStore drawings;
  ui_state::LevelsStore levels;
  storage::caches::OrderBookCache order_book_cache;
  storage::caches::ClusterRingCache cluster_ring_cache;
};

LoadedUiState load_ui_state();

// ---- Steps, for the loader and its tests --------------------------------------------------

// The window state: the stored windows; the legacy files when the file is missing or lists
// no window; one default window when it cannot be parsed (the file is set aside, nothing is
// saved, the legacy files are not read).
layout::tree::PersistedWindows load_windows_with_fallbacks();

// Moves the drawings kept inside the chart panes of `tabs` into `drawings` (later panes win
// for the same market and pair; a set without drawings moves nothing); every chart pane is
// left with an empty set. True when anything moved.
bool move_pane_drawings(layout::tree::Tabs& tabs, ui_state::DrawingsStore& drawings);

// Each leaf of a split tree, depth first, first part before second.
template <class F>
void iter_tree_panes(layout::tree::Configuration& node, F&& f) {
  if (auto* leaf = std::get_if<layout::tree::PaneNode>(&node)) {
    f(leaf->pane);
  } else if (auto* split = std::get_if<layout::tree::Split>(&node)) {
    if (split->a) iter_tree_panes(*split->a, f);
    if (split->b) iter_tree_panes(*split->b, f);
  }
}

}  // namespace vantrell::core::storage::startup
