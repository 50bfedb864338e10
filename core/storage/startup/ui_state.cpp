#include "core/storage/startup/ui_state.h"

#include <cmath>
#include <utility>

#include "base/log/log.h"
#include "base/time/clock.h"
#include "core/storage/layout/tree/pane_content.h"
#include "core/storage/store_table.h"

namespace vantrell::core::storage::startup {

namespace {
namespace tree = layout::tree;

constexpr float kMinLegacyWidth = 800;
constexpr float kMinLegacyHeight = 600;

float at_least(float value, float minimum) {
  if (std::isnan(value)) return minimum;
  return value < minimum ? minimum : value;
}

std::int64_t now_unix_ms() {
  const DateTime now = utc_now();
  return now.timestamp() * 1000 + static_cast<std::int64_t>(now.subsec_nanos() / 1'000'000);
}

storage::ui_state::exchanges_state::Exchanges load_exchanges_with_steps() {
  auto loaded = storage::ui_state::load_exchanges_state();
  if (loaded) return std::move(*loaded);
  storage::ui_state::exchanges_state::Exchanges fallback = storage::ui_state::default_exchanges_state();
  storage::detail::recover(storage::ui_state::exchanges_state_store().spec(), storage::LoadVariant::Standard,
                           loaded.error(), [&] { return storage::ui_state::save_exchanges_state(fallback); });
  return fallback;
}

storage::ui_state::Drawings load_drawings_with_steps() {
  auto loaded = storage::ui_state::load_drawings_state();
  if (loaded) return std::move(*loaded);
  return storage::ui_state::drawings_store().recover(loaded.error());
}

template <class Cache>
Cache load_cache_with_steps(const storage::Storage<Cache>& store) {
  auto loaded = store.try_load();
  Cache cache =
      loaded ? std::move(*loaded) : store.recover(loaded.error(), storage::LoadVariant::Cache);
  storage::caches::prune_stale_entries(cache, now_unix_ms());
  return cache;
}

tree::PersistedWindows one_default_window() {
  tree::PersistedWindows w;
  w.version = tree::kWindowsStateVersion;
  w.windows.push_back(tree::PersistedWindow{});
  return w;
}

}  // namespace

const storage::Storage<WindowState>& window_state_store() {
  static const storage::Storage<WindowState> store(storage::store_spec("state/window.ron"));
  return store;
}

std::expected<void, storage::StoreError> save_window_state(const WindowState& state) {
  return window_state_store().save(state);
}

std::expected<void, storage::StoreError> save_layout_state(const tree::Tabs& tabs) {
  return tree::legacy_layout_store().save(tabs);
}

tree::PersistedWindows load_legacy_window_layout() {
  const WindowState window = window_state_store().load();
  tree::PersistedWindow w;
  w.tabs = tree::legacy_layout_store().load();
  w.position = window.position;
  w.size = tree::Size{at_least(window.size.width, kMinLegacyWidth),
                      at_least(window.size.height, kMinLegacyHeight)};
  w.maximized = window.maximized;
  tree::PersistedWindows out;
  out.version = tree::kWindowsStateVersion;
  out.windows.push_back(std::move(w));
  return out;
}

tree::PersistedWindows load_windows_with_fallbacks() {
  auto loaded = tree::try_load_windows_state();
  tree::PersistedWindows out;
  if (loaded) {
    out = loaded->windows.empty() ? load_legacy_window_layout() : std::move(*loaded);
  } else if (loaded.error().is_not_found()) {
    VLOG_INFO(kWindowsLogTarget, "Windows state file not found, migrating from legacy layout");
    out = load_legacy_window_layout();
  } else {
    VLOG_ERROR(kWindowsLogTarget,
               "Windows state is corrupt; backing it up and starting fresh (legacy fallback "
               "skipped)",
               kv("load_error", loaded.error()));
    // A file that could not be read at all may be perfectly good: only one that does not
    // parse is set aside.
    if (loaded.error().is_parse()) storage::backup_corrupt_store(tree::kWindowsStatePath);
    out = one_default_window();
  }
  out.version = tree::kWindowsStateVersion;
  return out;
}

bool move_pane_drawings(tree::Tabs& tabs, ui_state::DrawingsStore& drawings) {
  bool moved = false;
  for (tree::Tab& tab : tabs.tabs) {
    iter_tree_panes(tab.panes.root, [&](tree::Pane& pane) {
      auto* chart = std::get_if<tree::ChartContent>(&pane.content);
      if (chart == nullptr) return;
      auto* case_ = std::get_if<layout::panes::ChartPaneCase>(&chart->pane);
      if (case_ == nullptr) return;
      auto& chart_pane = case_->pane;
      storage::ui_state::DrawingsState taken = std::exchange(chart_pane.drawings, storage::ui_state::DrawingsState{});
      if (taken.items.empty()) return;
      drawings.set(storage::ui_state::DrawingsKey{chart_pane.exchange, chart_pane.symbol_pair},
                   std::move(taken));
      moved = true;
    });
  }
  return moved;
}

LoadedUiState load_ui_state() {
  LoadedUiState out;

  out.windows = load_windows_with_fallbacks();
  if (!out.windows.windows.empty()) {
    const tree::PersistedWindow& main = out.windows.windows.front();
    out.main_tabs = main.tabs;
    out.main_position = main.position;
    out.main_size = main.size;
    out.main_maximized = main.maximized;
  }

  out.modals = storage::ui_state::load_modals_state();
  out.exchanges = load_exchanges_with_steps();
  out.symbols = storage::ui_state::load_symbols_state();
  out.screener_defaults = storage::ui_state::load_screener_defaults();
  out.drawings = ui_state::drawings_store_from(load_drawings_with_steps());
  out.levels = ui_state::levels_store_from(ui_state::load_levels_state());
  out.order_book_cache = load_cache_with_steps(storage::caches::order_book_cache_store());
  out.cluster_ring_cache = load_cache_with_steps(storage::caches::cluster_ring_cache_store());

  if (!out.main_tabs.tabs.empty() && move_pane_drawings(out.main_tabs, out.drawings)) {
    if (auto saved = storage::ui_state::save_drawings_snapshot(ui_state::snapshot_drawings(out.drawings)); !saved) {
      VLOG_ERROR(kStateLogTarget, "Failed to save migrated drawings", kv("error", saved.error()));
    }
    if (auto saved = save_layout_state(out.main_tabs); !saved) {
      VLOG_ERROR(kStateLogTarget, "Failed to save tabs after drawings migration",
                 kv("error", saved.error()));
    }
    // The main window's entry in the list gets the emptied panes as well: a later save of
    // the list must not carry the old sets, which the next start would move again over the
    // newer ones in the store.
    out.windows.windows.front().tabs = out.main_tabs;
  }
  return out;
}

}  // namespace vantrell::core::storage::startup
