#include "src/gui/app/update.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "base/debug/debug.h"
#include "base/log/log.h"
#include "core/alerts/journal.h"
#include "core/sound/player.h"
#include "platform/paths/paths.h"
#include "src/gui/app/exchange_loading.h"
#include "src/gui/app/hotkeys_update.h"
#include "src/gui/app/panes_update.h"
#include "src/gui/app/tabs_update.h"
#include "src/gui/app/settings_import.h"
#include "src/gui/app/tick_handler.h"
#include "src/gui/labels/notifications.h"

namespace vantrell::gui::app {

namespace {

constexpr const char* kLogTarget = "vantrell::gui::app::update";

AppWindow* find_window(App& app, WindowId id) {
  auto it = app.windows.find(id);
  return it == app.windows.end() ? nullptr : &it->second;
}

// The main window's normal frame (place and size, never below 800 by 600) and its maximized
// flag are stored with the layout; a change is saved (debounced) so the next start opens the
// window where it was. While maximized only the flag changes.
constexpr float kMinStoredWidth = 800;
constexpr float kMinStoredHeight = 600;

bool accepted_coordinate(float v) {
  return v >= -10'000.0f && v <= 100'000.0f;  // false for NaN
}

void store_window_geometry(App& app, std::size_t layout, const WindowEventKind& event) {
  auto& stored = app.ui_state.windows.windows;
  if (layout >= stored.size()) return;
  auto& main = stored[layout];
  bool changed = false;
  auto set_maximized = [&](bool maximized) {
    if (main.maximized != maximized) {
      main.maximized = maximized;
      changed = true;
    }
  };
  if (const auto* r = std::get_if<window_event::Resized>(&event)) {
    set_maximized(r->maximized);
    if (!r->maximized) {
      const core::storage::layout::tree::Size size{
          std::isnan(r->size.width) ? r->size.width : std::max(r->size.width, kMinStoredWidth),
          std::isnan(r->size.height) ? r->size.height : std::max(r->size.height, kMinStoredHeight)};
      if (!(main.size == size)) {
        main.size = size;
        changed = true;
      }
    }
  } else if (const auto* m = std::get_if<window_event::Moved>(&event)) {
    set_maximized(m->maximized);
    if (!m->maximized && accepted_coordinate(m->position.x) &&
        accepted_coordinate(m->position.y)) {
      const core::storage::layout::tree::Point p{m->position.x, m->position.y};
      if (main.position != p) {
        main.position = p;
        changed = true;
      }
    }
  } else if (std::holds_alternative<window_event::Maximized>(event)) {
    set_maximized(true);
  } else if (std::holds_alternative<window_event::Restored>(event)) {
    set_maximized(false);
  }
  if (changed) {
    mark_for_save(app, core::storage::PersistTarget::state(core::storage::StateStore::Layout));
  }
}

Task on_window_event(App& app, const WindowEvent& e) {
  const bool is_main = app.main_window && *app.main_window == e.window;
  AppWindow* window = find_window(app, e.window);
  return std::visit(
      [&](const auto& ev) -> Task {
        using E = std::decay_t<decltype(ev)>;
        if constexpr (std::is_same_v<E, window_event::Opened>) {
          AppWindow& w = app.windows[e.window];
          w.position = ev.position;
          w.size = ev.size;
          return attach_opened_window(app, e.window, ev.request);
        } else if constexpr (std::is_same_v<E, window_event::CloseRequested>) {
          if (is_main) {
            // Closing the main window ends the program; the exit hooks write what is pending.
            app.exit_requested = true;
            return Task::window(window_op::Exit{});
          }
          Task task = close_tear_off(app, e.window);
          task.then(Task::window(window_op::Close{e.window}));
          return task;
        } else if constexpr (std::is_same_v<E, window_event::Closed>) {
          Task task = is_main ? Task::none() : close_tear_off(app, e.window);
          app.windows.erase(e.window);
          if (is_main) {
            app.exit_requested = true;
            return Task::window(window_op::Exit{});
          }
          return task;
        } else {
          if (!window) return Task::none();
          if constexpr (std::is_same_v<E, window_event::Resized>) {
            window->size = ev.size;
            window->maximized = ev.maximized;
          } else if constexpr (std::is_same_v<E, window_event::Moved>) {
            window->position = ev.position;
            window->maximized = ev.maximized;
          } else if constexpr (std::is_same_v<E, window_event::Focused>) {
            window->focused = true;
          } else if constexpr (std::is_same_v<E, window_event::Unfocused>) {
            window->focused = false;
          } else if constexpr (std::is_same_v<E, window_event::Maximized>) {
            window->maximized = true;
          } else if constexpr (std::is_same_v<E, window_event::Restored>) {
            window->maximized = false;
          } else if constexpr (std::is_same_v<E, window_event::EnteredFullscreen>) {
            window->fullscreen = true;
          } else if constexpr (std::is_same_v<E, window_event::ExitedFullscreen>) {
            window->fullscreen = false;
          }
          if (window->layout) store_window_geometry(app, *window->layout, e.event);
          return Task::none();
        }
      },
      e.event);
}

// The header's own messages beside the tab strip: the detached clock, the about dialog and
// the connections list (the main window's).
Task on_header_extra(App& app, const HeaderMessage& message) {
  AppWindow* w = app.main_window ? find_window(app, *app.main_window) : nullptr;
  return std::visit(
      [&](const auto& m) -> Task {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, header::ClockPressed>) {
          auto& g = app.config.general;
          const MonotonicInstant now = monotonic_now();
          const auto general = core::storage::PersistTarget::config(core::storage::ConfigStore::General);
          if (app.last_clock_press && now >= *app.last_clock_press &&
              now - *app.last_clock_press < kTabDoublePress) {
            g.clock_detached = !g.clock_detached;
            app.clock_drag.reset();
            app.last_clock_press.reset();
            mark_for_save(app, general);
            return Task::none();
          }
          app.last_clock_press = now;
          if (g.clock_detached && app.cursor && w != nullptr) {
            const Point at = detached_clock_position(g.clock_position, w->size.width);
            app.clock_drag = Point{app.cursor->position.x - at.x, app.cursor->position.y - at.y};
          }
        } else if constexpr (std::is_same_v<M, header::ClockReleased>) {
          if (app.clock_drag) {
            app.clock_drag.reset();
            mark_for_save(app, core::storage::PersistTarget::config(core::storage::ConfigStore::General));
          }
        } else if constexpr (std::is_same_v<M, header::ToggleNotifications>) {
          if (w == nullptr) return Task::none();
          if (w->modal && std::holds_alternative<modals::Notifications>(*w->modal)) {
            w->modal.reset();
          } else {
            w->modal = modals::Notifications{};
            labels::notification_history().mark_read();
          }
        } else if constexpr (std::is_same_v<M, header::OpenAbout>) {
          if (w != nullptr) w->modal = modals::About{};
        } else if constexpr (std::is_same_v<M, header::ToggleConnections>) {
          if (w == nullptr) return Task::none();
          if (w->modal && std::holds_alternative<modals::Connections>(*w->modal)) {
            w->modal.reset();
          } else {
            w->modal = modals::Connections{};
          }
        }
        return Task::none();
      },
      message);
}

Task on_header(App& app, const HeaderMessage& message) {
  if (const auto* m = std::get_if<header::TitleBarHover>(&message)) {
    if (AppWindow* w = find_window(app, m->window)) w->title_bar_hovered = m->entered;
    return Task::none();
  }
  if (const auto* m = std::get_if<header::ToggleMaximize>(&message)) {
    return Task::window(window_op::ToggleMaximize{m->window});
  }
  if (std::holds_alternative<header::ClockPressed>(message) ||
      std::holds_alternative<header::ClockReleased>(message) ||
      std::holds_alternative<header::OpenAbout>(message) ||
      std::holds_alternative<header::ToggleNotifications>(message) ||
      std::holds_alternative<header::ToggleConnections>(message)) {
    return on_header_extra(app, message);
  }
  // A release ends a drag of the detached clock or of a dialog as well as a tab drag.
  if (std::holds_alternative<header::TabReleased>(message) ||
      std::holds_alternative<header::MouseReleased>(message)) {
    app.modal_drag.reset();
    if (app.clock_drag) {
      app.clock_drag.reset();
      mark_for_save(app, core::storage::PersistTarget::config(core::storage::ConfigStore::General));
    }
  }
  return handle_tab_message(app, message);
}

Task on_toast(App& app, const Toast& message) {
  std::visit(
      [&](const auto& m) {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, toast::Show>) {
          // An error card sounds and is kept in the notification journal.
          if (m.item.kind == ToastKind::Error) {
            core::sound::play_sound_by_index(kTradingLockedSoundIndex);
            core::alerts::push_journal_entry(core::alerts::JournalCategory::System,
                                             core::alerts::JournalLevel::Error, m.item.title, m.item.body);
          }
          app.toasts.push_back(m.item);
        } else if constexpr (std::is_same_v<M, toast::Error>) {
          core::sound::play_sound_by_index(kTradingLockedSoundIndex);
          core::alerts::push_journal_entry(core::alerts::JournalCategory::System,
                                           core::alerts::JournalLevel::Error, m.title, m.detail);
          app.toasts.push_back(ToastItem{m.title, m.text, ToastKind::Error});
        } else if constexpr (std::is_same_v<M, toast::Dismiss>) {
          if (m.index < app.toasts.size()) {
            app.toasts.erase(app.toasts.begin() + static_cast<std::ptrdiff_t>(m.index));
          }
        } else {
          app.toasts.push_back(ToastItem{"LOCKED", "Trading is locked.", ToastKind::Error});
          core::sound::play_sound_by_index(kTradingLockedSoundIndex);
        }
      },
      message.message);
  return Task::none();
}

Task on_modals(App& app, const Modals& message) {
  AppWindow* w = find_window(app, message.window);
  return std::visit(
      [&](const auto& m) -> Task {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, modals::CloseTabConfirmed> ||
                      std::is_same_v<M, modals::CloseTabCancelled> ||
                      std::is_same_v<M, modals::RenameNameEdited> ||
                      std::is_same_v<M, modals::RenameSubmitted> ||
                      std::is_same_v<M, modals::RenameCancelled>) {
          // The tab dialogs.
          return handle_tab_dialog(app, message);
        } else if constexpr (std::is_same_v<M, modals::NotificationsCategory>) {
          if (w != nullptr && w->modal) {
            if (auto* n = std::get_if<modals::Notifications>(&*w->modal)) n->category = m.category;
          }
        } else if constexpr (std::is_same_v<M, modals::DragStart>) {
          // The connections list moves with its own offset; the other movable dialogs keep
          // theirs in the settings and have no drag yet.
          constexpr std::uint8_t kConnections = 2;
          if (w == nullptr || !w->modal || !app.cursor || app.cursor->window != message.window ||
              m.modal != kConnections) {
            return Task::none();
          }
          if (const auto* c = std::get_if<modals::Connections>(&*w->modal)) {
            app.modal_drag = App::ModalDrag{message.window, m.modal, app.cursor->position,
                                            Point{c->dx, c->dy}};
          }
        } else if constexpr (std::is_same_v<M, modals::NotificationsCleared>) {
          labels::notification_history().clear();
        } else if constexpr (std::is_same_v<M, modals::NotificationsResized>) {
          app.config.general.notifications_modal_size = std::pair{m.width, m.height};
          mark_for_save(app, core::storage::PersistTarget::config(core::storage::ConfigStore::General));
        } else if constexpr (std::is_same_v<M, modals::LinkedModulesDismissed> ||
                             std::is_same_v<M, modals::CloseModal>) {
          for (auto& [id, window] : app.windows) window.modal.reset();
        }
        return Task::none();
      },
      message.message);
}

}  // namespace

Task dispatch(App& app, Message message) {
  return std::visit(
      [&](auto& m) -> Task {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, Header>) {
          return on_header(app, m.message);
        } else if constexpr (std::is_same_v<M, Modals>) {
          return on_modals(app, m);
        } else if constexpr (std::is_same_v<M, Panes>) {
          return handle_panes_message(app, m.tab, m.message);
        } else if constexpr (std::is_same_v<M, Toast>) {
          return on_toast(app, m);
        } else if constexpr (std::is_same_v<M, Hotkeys>) {
          return handle_hotkeys(app, m);
        } else if constexpr (std::is_same_v<M, WindowEvent>) {
          return on_window_event(app, m);
        } else if constexpr (std::is_same_v<M, Tick>) {
          return handle_tick(app);
        } else if constexpr (std::is_same_v<M, StorageSave>) {
          mark_for_save(app, m.target);
          return Task::none();
        } else if constexpr (std::is_same_v<M, MainWindowOpened>) {
          app.main_window = m.window;
          AppWindow& w = app.windows[m.window];
          w.size = m.size;
          w.position = m.position;
          w.maximized = m.maximized;
          w.focused = true;
          w.layout = 0;
          // The stored tear-off windows open now; every tab is asked to restore its panes.
          Task task = open_stored_tear_offs(app);
          task.then(restore_window_tabs(app, m.window));
          return task;
        } else if constexpr (std::is_same_v<M, CursorMoved>) {
          app.cursor = m;
          track_tab_drag(app, m);
          if (app.modal_drag && app.modal_drag->window == m.window) {
            AppWindow* dw = find_window(app, m.window);
            auto* c = dw && dw->modal ? std::get_if<modals::Connections>(&*dw->modal) : nullptr;
            if (c == nullptr) {
              app.modal_drag.reset();
            } else {
              c->dx = app.modal_drag->offset.x + (m.position.x - app.modal_drag->cursor.x);
              c->dy = app.modal_drag->offset.y + (m.position.y - app.modal_drag->cursor.y);
            }
          }
          if (app.clock_drag && app.main_window && m.window == *app.main_window) {
            app.config.general.clock_position =
                std::pair{m.position.x - app.clock_drag->x, m.position.y - app.clock_drag->y};
          }
          return Task::none();
        } else if constexpr (std::is_same_v<M, SettingsImported>) {
          return handle_import_result(app, m);
        } else if constexpr (std::is_same_v<M, LoadExchanges>) {
          return on_load_exchanges(app);
        } else if constexpr (std::is_same_v<M, ExchangeLoaded>) {
          return on_exchange_loaded(app);
        } else if constexpr (std::is_same_v<M, RefreshExchangeSymbols>) {
          return on_refresh_exchange_symbols(app, m);
        } else if constexpr (std::is_same_v<M, ExchangeSymbolsRefreshed>) {
          return on_exchange_symbols_refreshed(app, m);
        } else {
          static_assert(std::is_same_v<M, Empty>);
          return Task::none();
        }
      },
      message);
}

void report_update_time(std::string_view message_name, std::chrono::nanoseconds took) {
  if (took <= kSlowUpdateThreshold) return;
  VLOG_WARN(kLogTarget, "Slow update", kv("msg", message_name),
            kv_display("took", debug_text(took)));
}

Task update(App& app, Message message) {
  const std::string_view name = message_log_name(message);
  // A tick says itself whether it changed anything to draw; a save request changes nothing.
  if (!std::holds_alternative<Tick>(message) && !std::holds_alternative<StorageSave>(message)) {
    app.view_changed = true;
  }
  const MonotonicInstant start = monotonic_now();
  const bool may_change_layout = !std::holds_alternative<Tick>(message) &&
                                 !std::holds_alternative<CursorMoved>(message) &&
                                 !std::holds_alternative<StorageSave>(message);
  Task task = dispatch(app, std::move(message));
  if (may_change_layout) sync_pane_grids(app);
  const MonotonicInstant end = monotonic_now();
  const auto took = end > start ? std::chrono::duration_cast<std::chrono::nanoseconds>(end - start)
                                : std::chrono::nanoseconds::zero();
  report_update_time(name, took);
  return task;
}

}  // namespace vantrell::gui::app
