#include "src/gui/app/app.h"

#include <algorithm>
#include <set>
#include <utility>

#include "base/error/panic.h"
#include "base/log/log.h"
#include "core/sound/sound_settings.h"

namespace vantrell::gui::app {

namespace {
constexpr const char* kLogTarget = "vantrell::gui::app";
}

AppWindow& App::main_window_state() {
  return const_cast<AppWindow&>(std::as_const(*this).main_window_state());
}

const AppWindow& App::main_window_state() const {
  if (!main_window) panic("App::main_window_state() called before MainWindowOpened");
  auto it = windows.find(*main_window);
  if (it == windows.end()) panic("main window state missing in App::windows");
  return it->second;
}

App app_new(BootState boot) {
  App app;
  app.settings = boot.settings;
  app.config = std::move(boot.config);
  app.theme = std::move(boot.theme);
  app.params = std::move(boot.params);
  app.ui_state = std::move(boot.ui_state);
  app.price_alerts = std::move(boot.price_alerts.levels);
  app.symbols_cache = std::move(boot.symbols_cache);
  app.exchange_metadata_cache = std::move(boot.exchange_metadata_cache);
  app.dedicated_proxy = std::move(boot.dedicated_proxy);
  app.data_stores = std::move(boot.data_stores);
  app.persist = std::move(boot.persist);
  app.save_jobs = std::move(boot.save_jobs);
  app.blocking = std::move(boot.blocking);
  *app.caches.order_book = std::move(app.ui_state.order_book_cache);
  *app.caches.cluster_rings = std::move(app.ui_state.cluster_ring_cache);
  app.exit_hooks = std::move(boot.exit_hooks);
  app.startup_messages = std::move(boot.startup_messages);
  app.started_at = monotonic_now();
  // A first start (or a layout without tabs) opens on one new empty tab.
  auto& windows = app.ui_state.windows.windows;
  if (windows.empty()) windows.emplace_back();
  if (windows.front().tabs.tabs.empty()) windows.front().tabs = core::storage::layout::tree::single_tab();
  for (auto& w : windows) core::storage::layout::tree::restore_tabs(w.tabs);
  sync_pane_grids(app);
  return app;
}

Point detached_clock_position(const std::optional<std::pair<float, float>>& stored,
                              float window_width) {
  if (stored) return Point{std::max(stored->first, 0.0f), std::max(stored->second, 0.0f)};
  return Point{std::max(window_width - 200.0f, 50.0f), 50.0f};
}

core::storage::layout::tree::Tabs& main_tabs(App& app) {
  return const_cast<core::storage::layout::tree::Tabs&>(main_tabs(std::as_const(app)));
}

const core::storage::layout::tree::Tabs& main_tabs(const App& app) {
  const auto& windows = app.ui_state.windows.windows;
  if (windows.empty()) panic("main_tabs() called on an App without its main window's layout");
  return windows.front().tabs;
}

core::storage::layout::tree::Tabs* window_tabs(App& app, WindowId window) {
  return const_cast<core::storage::layout::tree::Tabs*>(window_tabs(std::as_const(app), window));
}

const core::storage::layout::tree::Tabs* window_tabs(const App& app, WindowId window) {
  auto it = app.windows.find(window);
  if (it == app.windows.end()) return nullptr;
  // The main window shows the first entry, also when it was registered without one.
  const auto layout = it->second.layout ? it->second.layout
                      : app.main_window == window ? std::optional<std::size_t>(0)
                                                  : std::nullopt;
  const auto& stored = app.ui_state.windows.windows;
  if (!layout || *layout >= stored.size()) return nullptr;
  return &stored[*layout].tabs;
}

std::optional<WindowId> window_of_layout(const App& app, std::size_t layout) {
  for (const auto& [id, w] : app.windows) {
    if (w.layout == layout) return id;
  }
  if (layout == 0 && app.main_window && app.windows.contains(*app.main_window)) {
    return app.main_window;
  }
  return std::nullopt;
}

PaneGridState* tab_grid(App& app, const Uuid& tab) {
  auto it = app.grids.find(tab);
  return it == app.grids.end() ? nullptr : &it->second;
}

const PaneGridState* tab_grid(const App& app, const Uuid& tab) {
  auto it = app.grids.find(tab);
  return it == app.grids.end() ? nullptr : &it->second;
}

void sync_pane_grids(App& app) {
  std::set<Uuid> seen;
  for (const auto& window : app.ui_state.windows.windows) {
    for (const auto& tab : window.tabs.tabs) {
      if (!seen.insert(tab.id).second) continue;  // a repeated id keeps the first tab's grid
      auto it = app.grids.find(tab.id);
      if (it == app.grids.end()) {
        app.grids.emplace(tab.id, grid_from_stored(tab.panes.root));
      } else if (!(grid_to_stored(it->second) == tab.panes.root)) {
        VLOG_DEBUG(kLogTarget, "Tab panes replaced", kv("tab", tab.id.to_string()));
        it->second = grid_from_stored(tab.panes.root);
      }
    }
  }
  std::erase_if(app.grids, [&](const auto& entry) { return !seen.contains(entry.first); });
}

void mark_for_save(App& app, core::storage::PersistTarget target) {
  // The window geometry and the tabs are one file: one target, so that two jobs never write
  // "state/windows.ron" at once.
  if (target.state_store() == core::storage::StateStore::Window) {
    target = core::storage::PersistTarget::state(core::storage::StateStore::Layout);
  }
  // Two targets feed copies that other threads read: they follow every mark, also one of a
  // target that is already pending.
  if (target.config_store() == core::storage::ConfigStore::General) {
    core::sound::replace_sound_settings(app.config.sounds);
  }
  if (target.variant == core::storage::PersistTarget::Variant::PriceAlerts) {
    core::alerts::publish_price_alerts(app.price_alerts);
  }
  if (app.persist) app.persist->mark(target);
}

TickTiming app_tick_timing(const App& app) {
  return tick_timing(app.settings.tick_rate, app.settings.show_time,
                     app.settings.millisecond_digits);
}

void app_exit(App& app) {
  auto hooks = std::move(app.exit_hooks);
  app.exit_hooks.clear();
  VLOG_DEBUG(kLogTarget, "Running exit hooks", kv("count", hooks.size()));
  for (auto& hook : hooks) {
    if (hook) hook(app);
  }
}

}  // namespace vantrell::gui::app
