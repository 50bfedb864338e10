#include "src/gui/app/tabs_update.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "base/log/log.h"
#include "platform/paths/paths.h"
#include "src/gui/app/panes_update.h"

namespace vantrell::gui::app {

namespace {

constexpr const char* kLogTarget = "vantrell::gui::app::tabs";

namespace tree = core::storage::layout::tree;
using tree::Tab;
using tree::Tabs;

// A new window for a torn-off tab opens at this size.
constexpr Size kTearOffSize{1024, 768};

struct TabHome {
  std::size_t layout = 0;
  std::size_t index = 0;
};

std::optional<TabHome> find_home(const App& app, const Uuid& id) {
  const auto& windows = app.ui_state.windows.windows;
  for (std::size_t w = 0; w < windows.size(); ++w) {
    const auto& tabs = windows[w].tabs.tabs;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
      if (tabs[i].id == id) return TabHome{w, i};
    }
  }
  return std::nullopt;
}

Tabs& tabs_at(App& app, std::size_t layout) {
  return app.ui_state.windows.windows[layout].tabs;
}

AppWindow* window_at(App& app, std::size_t layout) {
  const auto id = window_of_layout(app, layout);
  return id ? &app.windows.at(*id) : nullptr;
}

void push_active(Tabs& tabs, const Uuid& id) {
  tabs.active = id;
  std::erase(tabs.active_stack, id);
  tabs.active_stack.push_back(id);
}

// Drops a layout entry (a closed tear-off window): its tabs go, with their panes' streams.
void remove_layout(App& app, std::size_t layout) {
  auto& windows = app.ui_state.windows.windows;
  if (layout == 0 || layout >= windows.size()) return;
  for (const Tab& t : windows[layout].tabs.tabs) {
    if (PaneGridState* grid = tab_grid(app, t.id)) tear_down_grid(*grid);
  }
  windows.erase(windows.begin() + static_cast<std::ptrdiff_t>(layout));
  for (auto& [id, w] : app.windows) {
    if (w.layout == layout) {
      w.layout.reset();
    } else if (w.layout && *w.layout > layout) {
      --*w.layout;
    }
  }
  for (auto& [request, pending] : app.pending_windows) {
    if (pending.layout == layout) {
      pending.layout.reset();
    } else if (pending.layout && *pending.layout > layout) {
      --*pending.layout;
    }
  }
  sync_pane_grids(app);
}

// Takes a tab out of its window to move it elsewhere. A tear-off window left without tabs
// closes; the main window gets a new "Tab 1" (it always shows a tab).
std::optional<Tab> take_tab(App& app, const Uuid& id, std::vector<Task>& tasks) {
  const auto home = find_home(app, id);
  if (!home) return std::nullopt;
  Tabs& tabs = tabs_at(app, home->layout);
  Tab tab = std::move(tabs.tabs[home->index]);
  tabs.tabs.erase(tabs.tabs.begin() + static_cast<std::ptrdiff_t>(home->index));
  std::erase(tabs.active_stack, id);
  if (tabs.active == id && !tabs.tabs.empty()) tabs.active = tabs.tabs.front().id;
  if (AppWindow* w = window_at(app, home->layout)) {
    if (w->dragged_tab == id) w->dragged_tab.reset();
    if (w->hovered_tab == id) w->hovered_tab.reset();
    if (w->modal) {
      const bool for_tab = std::visit(
          [&](const auto& d) {
            if constexpr (requires { d.tab; }) {
              return d.tab == id;
            } else {
              return false;
            }
          },
          *w->modal);
      if (for_tab) w->modal.reset();
    }
  }
  if (tabs.tabs.empty()) {
    if (home->layout == 0) {
      tree::add_tab(tabs, std::string(tree::kFirstTabName));
    } else {
      if (auto window = window_of_layout(app, home->layout)) {
        tasks.push_back(Task::window(window_op::Close{*window}));
      }
      // The tab's grid must outlive the removal of its old window.
      PaneGridState grid;
      if (PaneGridState* g = tab_grid(app, id)) grid = std::move(*g);
      remove_layout(app, home->layout);
      app.grids.insert_or_assign(id, std::move(grid));
    }
  }
  return tab;
}

Task move_tab_to_window(App& app, const Uuid& id, WindowId target) {
  const auto home = find_home(app, id);
  auto it = app.windows.find(target);
  if (!home || it == app.windows.end() || !it->second.layout) return Task::none();
  if (window_of_layout(app, home->layout) == target) return Task::none();
  std::vector<Task> tasks;
  auto tab = take_tab(app, id, tasks);
  if (!tab) return Task::none();
  // The target's layout entry may have moved when the source window closed.
  Tabs* tabs = window_tabs(app, target);
  if (tabs == nullptr) return Task::batch(std::move(tasks));
  tabs->tabs.push_back(std::move(*tab));
  push_active(*tabs, id);
  tasks.push_back(save_layout_task());
  return Task::batch(std::move(tasks));
}

Task open_tab_window(App& app, const Uuid& id) {
  if (!find_home(app, id)) return Task::none();
  const std::uint64_t request = ++app.last_window_request;
  app.pending_windows[request] = PendingWindow{std::nullopt, id};
  return Task::window(window_op::Open{kTearOffSize, "Vantrell", std::nullopt, false, request});
}

// A tab whose grid is one empty pane closes without asking.
bool is_blank_tab(const Tab& tab) {
  const tree::Pane* pane = tab.panes.root.pane();
  return pane != nullptr && std::holds_alternative<std::monostate>(pane->content);
}

void end_drag(App& app) {
  app.tab_drag.reset();
  app.tab_drag_pointer.reset();
  for (auto& [id, w] : app.windows) {
    w.dragged_tab.reset();
    w.dragged_out = false;
  }
}

void open_rename_dialog(App& app, const Uuid& tab) {
  const auto home = find_home(app, tab);
  AppWindow* w = home ? window_at(app, home->layout) : nullptr;
  if (w == nullptr) return;
  end_drag(app);
  w->modal = modals::RenameTabDialog{"", tab};
}

// The tab that a release over another window moves there, or that a release outside every
// window tears off.
Task on_release(App& app) {
  const auto drag = app.tab_drag;
  const auto pointer = app.tab_drag_pointer;
  app.tab_drag.reset();
  app.tab_drag_pointer.reset();
  Task task;
  if (drag) {
    auto source = app.windows.find(drag->window);
    const bool dragged_out = source != app.windows.end() && source->second.dragged_out;
    std::optional<WindowId> over;
    if (pointer) {
      for (const auto& [id, w] : app.windows) {
        if (id == drag->window || !w.position || !w.layout) continue;
        const bool inside = pointer->x >= w.position->x && pointer->y >= w.position->y &&
                            pointer->x <= w.position->x + w.size.width &&
                            pointer->y <= w.position->y + w.size.height;
        if (inside) over = id;
      }
    }
    if (over) {
      task = move_tab_to_window(app, drag->tab, *over);
    } else if (dragged_out && source->second.dragged_tab == drag->tab) {
      task = open_tab_window(app, drag->tab);
    }
  }
  for (auto& [id, w] : app.windows) {
    w.dragged_tab.reset();
    w.dragged_out = false;
  }
  return task;
}

}  // namespace

Task handle_tab_message(App& app, const HeaderMessage& message) {
  return std::visit(
      [&](const auto& m) -> Task {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, header::AddTab>) {
          Tabs* tabs = window_tabs(app, m.window);
          if (tabs == nullptr) return Task::none();
          tree::add_tab(*tabs, fmt::format("Tab {}", tabs->tabs.size() + 1));
          return save_layout_task();
        } else if constexpr (std::is_same_v<M, header::RenameTab>) {
          open_rename_dialog(app, m.tab);
        } else if constexpr (std::is_same_v<M, header::DuplicateTab>) {
          const auto home = find_home(app, m.tab);
          if (!home) return Task::none();
          Tabs& tabs = tabs_at(app, home->layout);
          Tab copy = tabs.tabs[home->index];
          copy.id = Uuid::new_v4();
          copy.name = fmt::format("Tab {}", tabs.tabs.size() + 1);
          const Uuid id = copy.id;
          tabs.tabs.insert(tabs.tabs.begin() + static_cast<std::ptrdiff_t>(home->index + 1),
                           std::move(copy));
          push_active(tabs, id);
          sync_pane_grids(app);
          std::vector<Task> tasks;
          tasks.push_back(Task::done(Panes{id, pane_grid::Restore{}}));
          tasks.push_back(save_layout_task());
          return Task::batch(std::move(tasks));
        } else if constexpr (std::is_same_v<M, header::MoveTabRight> ||
                             std::is_same_v<M, header::MoveTabLeft>) {
          const auto home = find_home(app, m.tab);
          if (!home) return Task::none();
          Tabs& tabs = tabs_at(app, home->layout);
          const std::size_t n = tabs.tabs.size();
          if (n >= 2) {
            // The first tab moved left changes places with the last, the last moved right
            // with the first.
            const bool right = std::is_same_v<M, header::MoveTabRight>;
            const std::size_t i = home->index;
            const std::size_t j = right ? (i + 1) % n : (i + n - 1) % n;
            std::swap(tabs.tabs[i], tabs.tabs[j]);
          }
          return save_layout_task();
        } else if constexpr (std::is_same_v<M, header::CloseTab>) {
          const auto home = find_home(app, m.tab);
          if (!home) return Task::none();
          Tabs& tabs = tabs_at(app, home->layout);
          if (is_blank_tab(tabs.tabs[home->index])) {
            if (PaneGridState* grid = tab_grid(app, m.tab)) tear_down_grid(*grid);
            tree::close_tab(tabs, m.tab);
            return save_layout_task();
          }
          if (AppWindow* w = window_at(app, home->layout)) w->modal = modals::ConfirmCloseTab{m.tab};
        } else if constexpr (std::is_same_v<M, header::TabPressed>) {
          const auto home = find_home(app, m.tab);
          if (!home) return Task::none();
          const auto window = window_of_layout(app, home->layout);
          const MonotonicInstant now = monotonic_now();
          if (app.last_tab_press && app.last_tab_press->second == m.tab &&
              now >= app.last_tab_press->first && now - app.last_tab_press->first <= kTabDoublePress) {
            app.last_tab_press.reset();
            open_rename_dialog(app, m.tab);
            return Task::none();
          }
          app.last_tab_press = std::pair{now, m.tab};
          push_active(tabs_at(app, home->layout), m.tab);
          if (window) {
            app.tab_drag = TabDrag{*window, m.tab};
            app.tab_drag_pointer.reset();
            AppWindow& w = app.windows.at(*window);
            w.dragged_tab = m.tab;
            w.dragged_out = false;
          }
          return save_layout_task();
        } else if constexpr (std::is_same_v<M, header::TabEntered>) {
          const auto home = find_home(app, m.tab);
          AppWindow* w = home ? window_at(app, home->layout) : nullptr;
          if (w == nullptr) return Task::none();
          w->hovered_tab = m.tab;
          // Dragging a tab over another tab of its window moves it one place.
          if (app.tab_drag && window_of_layout(app, home->layout) == app.tab_drag->window &&
              w->dragged_tab && *w->dragged_tab != m.tab) {
            Tabs& tabs = tabs_at(app, home->layout);
            auto a = std::find_if(tabs.tabs.begin(), tabs.tabs.end(),
                                  [&](const Tab& t) { return t.id == *w->dragged_tab; });
            auto b = std::find_if(tabs.tabs.begin(), tabs.tabs.end(),
                                  [&](const Tab& t) { return t.id == m.tab; });
            if (a != tabs.tabs.end() && b != tabs.tabs.end()) {
              std::iter_swap(a, b);
              app.last_tab_press.reset();
              return save_layout_task();
            }
          }
        } else if constexpr (std::is_same_v<M, header::TabLeft>) {
          for (auto& [id, w] : app.windows) {
            if (w.hovered_tab == m.tab) w.hovered_tab.reset();
          }
        } else if constexpr (std::is_same_v<M, header::TabReleased> ||
                             std::is_same_v<M, header::MouseReleased>) {
          return on_release(app);
        } else if constexpr (std::is_same_v<M, header::OpenTabWindow>) {
          return open_tab_window(app, m.tab);
        } else if constexpr (std::is_same_v<M, header::MoveTabToWindow>) {
          return move_tab_to_window(app, m.tab, m.window);
        } else if constexpr (std::is_same_v<M, header::SetTradingEnabled>) {
          app.config.general.trading_enabled = m.enabled;
          mark_for_save(app, core::storage::PersistTarget::config(core::storage::ConfigStore::General));
        } else if constexpr (std::is_same_v<M, header::OpenLogsFolder>) {
          return Task::window(window_op::OpenFolder{(platform::paths::data_dir() / "logs").string()});
        }
        return Task::none();
      },
      message);
}

Task handle_tab_dialog(App& app, const Modals& message) {
  auto wit = app.windows.find(message.window);
  AppWindow* w = wit == app.windows.end() ? nullptr : &wit->second;
  return std::visit(
      [&](const auto& m) -> Task {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, modals::CloseTabConfirmed>) {
          if (w != nullptr) w->modal.reset();
          const auto home = find_home(app, m.tab);
          if (!home) return Task::none();
          if (PaneGridState* grid = tab_grid(app, m.tab)) tear_down_grid(*grid);
          tree::close_tab(tabs_at(app, home->layout), m.tab);
          return save_layout_task();
        } else if constexpr (std::is_same_v<M, modals::CloseTabCancelled>) {
          for (auto& [id, window] : app.windows) {
            if (window.modal && std::holds_alternative<modals::ConfirmCloseTab>(*window.modal)) {
              window.modal.reset();
            }
          }
        } else if constexpr (std::is_same_v<M, modals::RenameNameEdited>) {
          if (w != nullptr && w->modal) {
            if (auto* d = std::get_if<modals::RenameTabDialog>(&*w->modal)) d->name = m.name;
          }
        } else if constexpr (std::is_same_v<M, modals::RenameSubmitted>) {
          if (w == nullptr || !w->modal) return Task::none();
          auto* d = std::get_if<modals::RenameTabDialog>(&*w->modal);
          // An empty name would leave a label that cannot be clicked: the old name stays.
          if (d == nullptr || d->name.empty()) return Task::none();
          const std::string name = d->name;
          const Uuid tab = d->tab;
          w->modal.reset();
          const auto home = find_home(app, tab);
          if (!home) return Task::none();
          tabs_at(app, home->layout).tabs[home->index].name = name;
          return save_layout_task();
        } else if constexpr (std::is_same_v<M, modals::RenameCancelled>) {
          if (w != nullptr) w->modal.reset();
        }
        return Task::none();
      },
      message.message);
}

std::vector<std::pair<WindowId, std::string>> move_to_entries(const App& app, WindowId current) {
  std::vector<std::pair<WindowId, std::string>> out;
  for (const auto& [id, w] : app.windows) {
    if (id == current || !w.layout) continue;
    std::string label = "Window";
    if (app.main_window == id) {
      label = "Main window";
    } else if (const Tabs* tabs = window_tabs(app, id); tabs && !tabs->tabs.empty()) {
      label = tabs->tabs.front().name;
    }
    out.emplace_back(id, "Move to: " + label);
  }
  return out;
}

Task restore_window_tabs(App& app, WindowId window) {
  const Tabs* tabs = window_tabs(app, window);
  if (tabs == nullptr) return Task::none();
  std::vector<Task> tasks;
  for (const Tab& t : tabs->tabs) tasks.push_back(Task::done(Panes{t.id, pane_grid::Restore{}}));
  return Task::batch(std::move(tasks));
}

Task open_stored_tear_offs(App& app) {
  if (app.layout_restored) return Task::none();
  app.layout_restored = true;
  std::vector<Task> tasks;
  const auto& stored = app.ui_state.windows.windows;
  for (std::size_t i = 1; i < stored.size(); ++i) {
    if (window_of_layout(app, i)) continue;
    const std::uint64_t request = ++app.last_window_request;
    app.pending_windows[request] = PendingWindow{i, std::nullopt};
    std::optional<Point> position;
    if (stored[i].position) position = Point{stored[i].position->x, stored[i].position->y};
    tasks.push_back(Task::window(window_op::Open{
        Size{stored[i].size.width, stored[i].size.height}, "Vantrell", position, stored[i].maximized,
        request}));
  }
  VLOG_DEBUG(kLogTarget, "Opening the stored tear-off windows", kv("count", tasks.size()));
  return Task::batch(std::move(tasks));
}

Task attach_opened_window(App& app, WindowId window, std::uint64_t request) {
  auto node = app.pending_windows.extract(request);
  if (!node) return Task::none();
  const PendingWindow pending = node.mapped();
  AppWindow& w = app.windows[window];
  if (pending.layout) {
    w.layout = pending.layout;
    return restore_window_tabs(app, window);
  }
  if (!pending.tab) return Task::none();
  std::vector<Task> tasks;
  auto tab = take_tab(app, *pending.tab, tasks);
  if (!tab) {
    // The tab went away while its window was opening.
    tasks.push_back(Task::window(window_op::Close{window}));
    return Task::batch(std::move(tasks));
  }
  tree::PersistedWindow stored;
  stored.size = tree::Size{w.size.width > 0 ? w.size.width : kTearOffSize.width,
                           w.size.height > 0 ? w.size.height : kTearOffSize.height};
  stored.tabs.tabs.push_back(std::move(*tab));
  push_active(stored.tabs, *pending.tab);
  app.ui_state.windows.windows.push_back(std::move(stored));
  app.windows.at(window).layout = app.ui_state.windows.windows.size() - 1;
  tasks.push_back(restore_window_tabs(app, window));
  tasks.push_back(save_layout_task());
  return Task::batch(std::move(tasks));
}

Task close_tear_off(App& app, WindowId window) {
  auto it = app.windows.find(window);
  if (it == app.windows.end()) return Task::none();
  if (app.tab_drag && app.tab_drag->window == window) {
    app.tab_drag.reset();
    app.tab_drag_pointer.reset();
  }
  const auto layout = it->second.layout;
  if (!layout) return Task::none();
  remove_layout(app, *layout);
  return save_layout_task();
}

void track_tab_drag(App& app, const CursorMoved& moved) {
  if (!app.tab_drag) return;
  auto source = app.windows.find(app.tab_drag->window);
  auto over = app.windows.find(moved.window);
  if (source == app.windows.end() || over == app.windows.end()) return;
  if (over->second.position) {
    app.tab_drag_pointer = Point{over->second.position->x + moved.position.x,
                                 over->second.position->y + moved.position.y};
  }
  if (moved.window != app.tab_drag->window) {
    source->second.dragged_out = true;
  } else {
    const Size& s = source->second.size;
    const bool outside = moved.position.x < 0 || moved.position.y < 0 ||
                         moved.position.x >= s.width || moved.position.y >= s.height;
    if (outside) source->second.dragged_out = true;
  }
}

}  // namespace vantrell::gui::app
