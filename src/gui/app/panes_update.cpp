#include "src/gui/app/panes_update.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "base/log/log.h"
#include "core/storage/layout/screener/filter_bundles.h"
#include "src/gui/app/pane_content.h"

namespace vantrell::gui::app {

namespace {

constexpr const char* kLogTarget = "vantrell::gui::app::tabs::panes::update";
constexpr const char* kLinkTarget = "panes::link";

namespace tree = core::storage::layout::tree;
namespace pm = panes::pane_message;

GridAxis grid_axis(pane_grid::Axis axis) {
  return axis == pane_grid::Axis::Horizontal ? GridAxis::Horizontal : GridAxis::Vertical;
}

pane_grid::Axis message_axis(GridAxis axis) {
  return axis == GridAxis::Horizontal ? pane_grid::Axis::Horizontal : pane_grid::Axis::Vertical;
}

GridDropTarget grid_target(const pane_grid::DropTarget& t) {
  auto edge_of = [](auto e) {
    switch (e) {
      case decltype(e)::Top:
        return DropEdge::Top;
      case decltype(e)::Left:
        return DropEdge::Left;
      case decltype(e)::Right:
        return DropEdge::Right;
      default:
        return DropEdge::Bottom;
    }
  };
  GridDropTarget out;
  out.pane = t.pane;
  if (t.pane) {
    out.center = t.region == pane_grid::DropRegion::Center;
    if (!out.center) out.edge = edge_of(t.region);
  } else {
    out.edge = edge_of(t.edge);
  }
  return out;
}

Task pane_task(const Uuid& tab, PaneId pane, panes::PaneMessage message) {
  return Task::done(Panes{tab, pane_grid::Pane{pane, std::move(message)}});
}

// ---- A single pane ----------------------------------------------------------------------

struct PaneCall {
  App& app;
  Uuid tab;
  PaneGridState& grid;
  PaneState& pane;
};

Task on_type_selection(PaneCall& call, tree::PaneKind kind) {
  using K = tree::PaneKind;
  switch (kind) {
    case K::Empty:
      return Task::none();
    case K::OrderBook:
      return pane_task(call.tab, call.pane.id, pm::ShowMarkets{pm::MarketTarget::OrderBook});
    case K::Chart:
      return pane_task(call.tab, call.pane.id, pm::ShowMarkets{pm::MarketTarget::Chart});
    case K::RecurringOrders:
      return pane_task(call.tab, call.pane.id, pm::ShowMarkets{pm::MarketTarget::RecurringOrders});
    case K::DeviationCapture:
      return pane_task(call.tab, call.pane.id, pm::ShowMarkets{pm::MarketTarget::DeviationCapture});
    default:
      break;
  }
  auto content = initial_content(call.app, kind);
  if (!content) return Task::none();
  call.pane.live.reset();
  call.pane.content = std::move(*content);
  return save_layout_task();
}

Task on_selected_market(PaneCall& call, const pm::SelectedMarket& m) {
  // Another pane of the link group runs a module: the selection is refused.
  if (call.pane.link) {
    for (const auto& [id, other] : call.grid.panes) {
      if (id != call.pane.id && other.link == call.pane.link && module_running(other)) {
        VLOG_INFO(kLinkTarget, "link: market selection refused — a module of the group is running",
                  kv("pane_id", call.pane.id));
        return Task::none();
      }
    }
  }
  // The markets dialog that asked for it closes.
  for (auto& [wid, window] : call.app.windows) {
    if (window.markets_request && window.markets_request->tab == call.tab &&
        window.markets_request->pane == call.pane.id) {
      window.markets_request.reset();
    }
  }
  Task task = set_pane_market(call.app, call.tab, call.pane, m.symbol, m.exchange, m.account, m.target);
  task.then(Task::done(Panes{call.tab, pane_grid::UpdateLinked{m.symbol, call.pane.id}}));
  return task;
}

Task on_pane(App& app, const Uuid& tab, PaneGridState& grid, PaneId id,
             const panes::PaneMessage& message) {
  auto it = grid.panes.find(id);
  if (it == grid.panes.end() || !contains_pane(grid.root, id)) {
    VLOG_DEBUG(kLogTarget, "Message for a pane that is gone dropped", kv("pane_id", id),
               kv("msg", panes::pane_message_log_name(message)));
    return Task::none();
  }
  PaneCall call{app, tab, grid, it->second};
  return std::visit(
      [&](const auto& m) -> Task {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, pm::Content>) {
          if (const auto* t = std::get_if<panes::content_message::TypeSelection>(&m.message)) {
            return on_type_selection(call, t->kind);
          }
          return update_pane_content(app, tab, call.pane, m.message);
        } else if constexpr (std::is_same_v<M, pm::Focus>) {
          call.pane.focused = m.focused;
          return Task::none();
        } else if constexpr (std::is_same_v<M, pm::LinkSelection>) {
          call.pane.link_picker_open = m.open;
          return Task::none();
        } else if constexpr (std::is_same_v<M, pm::SetLink>) {
          call.pane.link = m.link;
          call.pane.link_picker_open = false;
          if (m.link) {
            // The group's instrument: the first other pane of the window's group showing one.
            if (auto symbol = link_group_symbol(app, tab, id, *m.link)) {
              return apply_linked_symbol(app, tab, call.pane, *symbol);
            }
          }
          return save_layout_task();
        } else if constexpr (std::is_same_v<M, pm::Split>) {
          return Task::done(Panes{tab, pane_grid::Split{id, message_axis(m.axis)}});
        } else if constexpr (std::is_same_v<M, pm::SplitMajor>) {
          return Task::done(Panes{tab, pane_grid::SplitMajor{id, message_axis(m.axis)}});
        } else if constexpr (std::is_same_v<M, pm::Maximize>) {
          return Task::done(Panes{tab, pane_grid::Maximize{id}});
        } else if constexpr (std::is_same_v<M, pm::Minimize>) {
          return Task::done(Panes{tab, pane_grid::Minimize{}});
        } else if constexpr (std::is_same_v<M, pm::Close>) {
          call.pane.live.reset();
          return Task::done(Panes{tab, pane_grid::Close{id}});
        } else if constexpr (std::is_same_v<M, pm::ResetContent>) {
          call.pane.live.reset();
          call.pane.content = tree::PaneContent{};
          return save_layout_task();
        } else if constexpr (std::is_same_v<M, pm::ShowMarkets>) {
          return show_markets(app, tab, call.pane, m.target);
        } else if constexpr (std::is_same_v<M, pm::SelectedMarket>) {
          return on_selected_market(call, m);
        } else if constexpr (std::is_same_v<M, pm::UpdateLinked>) {
          return apply_linked_symbol(app, tab, call.pane, m.symbol);
        } else {
          static_assert(std::is_same_v<M, pm::Restore>);
          return restore_pane(app, tab, call.pane);
        }
      },
      message);
}

// ---- The grid ---------------------------------------------------------------------------

Task on_update_linked(App& app, const Uuid& tab, const pane_grid::UpdateLinked& m) {
  // The source is looked up among the main window's tabs: panes of other windows neither
  // send nor receive a group's instrument.
  const tree::Tabs& main = main_tabs(app);
  const tree::Tab* source_tab = nullptr;
  for (const auto& t : main.tabs) {
    if (t.id == tab) source_tab = &t;
  }
  const PaneGridState* grid = source_tab ? tab_grid(app, tab) : nullptr;
  const PaneState* source = nullptr;
  if (grid != nullptr) {
    if (auto it = grid->panes.find(m.source); it != grid->panes.end()) source = &it->second;
  }
  if (source == nullptr || !source->link) {
    VLOG_DEBUG(kLinkTarget, "link: source pane has no link.id — propagation skipped",
               kv("source_pane", m.source), kv("symbol", m.symbol.symbol));
    return Task::none();
  }
  const std::string link = *source->link;
  std::vector<Task> tasks;
  std::size_t count = 0;
  for (const auto& t : main.tabs) {
    const PaneGridState* g = tab_grid(app, t.id);
    if (g == nullptr) continue;
    for (const auto& [id, pane] : g->panes) {
      if (pane.link != link || (t.id == tab && id == m.source)) continue;
      tasks.push_back(pane_task(t.id, id, pm::UpdateLinked{m.symbol}));
      ++count;
    }
  }
  VLOG_DEBUG(kLinkTarget, "link: propagating symbol to linked panes", kv("source_pane", m.source),
             kv("link_id", link), kv("symbol", m.symbol.symbol), kv("target_count", count));
  return Task::batch(std::move(tasks));
}

Task on_restore(App& app, const Uuid& tab, PaneGridState& grid) {
  std::vector<Task> tasks;
  for (const auto& [id, pane] : grid.panes) {
    if (needs_restore(pane)) tasks.push_back(pane_task(tab, id, pm::Restore{}));
  }
  (void)app;
  return Task::batch(std::move(tasks));
}

}  // namespace

Task save_layout_task() {
  return Task::done(StorageSave{core::storage::PersistTarget::state(core::storage::StateStore::Layout)});
}

std::optional<StoredTab> find_stored_tab(App& app, const Uuid& tab) {
  auto& windows = app.ui_state.windows.windows;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    for (auto& t : windows[i].tabs.tabs) {
      if (t.id == tab) return StoredTab{i, &t};
    }
  }
  return std::nullopt;
}

void store_grid(App& app, const Uuid& tab) {
  const PaneGridState* grid = tab_grid(app, tab);
  auto stored = find_stored_tab(app, tab);
  if (grid == nullptr || !stored) return;
  stored->tab->panes.root = grid_to_stored(*grid);
}

void tear_down_grid(PaneGridState& grid) {
  for (auto& [id, pane] : grid.panes) pane.live.reset();
}

std::optional<tree::PaneContent> initial_content(const App& app, tree::PaneKind kind) {
  using K = tree::PaneKind;
  switch (kind) {
    case K::Table:
      return tree::PaneContent{tree::TableContent{}};
    case K::Watchlist:
      return tree::PaneContent{tree::WatchlistContent{}};
    case K::Analysis:
      return tree::PaneContent{tree::AnalysisContent{}};
    case K::Screener:
      return tree::PaneContent{tree::ScreenerContent{
          core::storage::layout::screener::new_screener_pane(app.ui_state.screener_defaults)}};
    case K::FinRes:
      return tree::PaneContent{tree::FinResContent{}};
    default:
      return std::nullopt;
  }
}

Task handle_panes_message(App& app, const Uuid& tab, const PanesMessage& message) {
  auto stored = find_stored_tab(app, tab);
  PaneGridState* grid = stored ? tab_grid(app, tab) : nullptr;
  if (grid == nullptr) {
    VLOG_DEBUG(kLogTarget, "Message for a tab that is gone dropped", kv("tab", tab.to_string()),
               kv("msg", message_log_name(Message{Panes{tab, message}})));
    return Task::none();
  }
  bool& customized = stored->tab->layout_customized;
  Task task = std::visit(
      [&](const auto& m) -> Task {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, pane_grid::Split>) {
          if (auto made = split(*grid, grid_axis(m.axis), m.pane, new_empty_pane())) {
            grid->panes.at(made->pane).id = made->pane;
          }
          if (!customized) rebalance_layer(*grid);
          return save_layout_task();
        } else if constexpr (std::is_same_v<M, pane_grid::SplitMajor>) {
          (void)split_major(*grid, m.pane, grid_axis(m.axis), new_empty_pane());
          equalize_widths(*grid, customized);
          return save_layout_task();
        } else if constexpr (std::is_same_v<M, pane_grid::RebalanceLayer>) {
          rebalance_layer(*grid);
          return save_layout_task();
        } else if constexpr (std::is_same_v<M, pane_grid::EqualizeWidths>) {
          equalize_widths(*grid, customized);
          return save_layout_task();
        } else if constexpr (std::is_same_v<M, pane_grid::Dropped>) {
          (void)drop_pane(*grid, m.pane, grid_target(m.target));
          return save_layout_task();
        } else if constexpr (std::is_same_v<M, pane_grid::Resized>) {
          customized = true;
          const auto pinned = pinned_screener(*grid);
          const auto path = pinned ? path_to_pane(grid->root, pinned->first) : std::nullopt;
          resize(*grid, m.split, m.ratio);
          if (path && !path->empty() && path->back().split == m.split) {
            record_pinned_width(*grid);
          } else {
            restore_pinned_width(*grid);
          }
          return save_layout_task();
        } else if constexpr (std::is_same_v<M, pane_grid::Maximize>) {
          if (grid->panes.contains(m.pane)) grid->maximized = m.pane;
          return Task::none();
        } else if constexpr (std::is_same_v<M, pane_grid::Minimize>) {
          grid->maximized.reset();
          return Task::none();
        } else if constexpr (std::is_same_v<M, pane_grid::Restore>) {
          return on_restore(app, tab, *grid);
        } else if constexpr (std::is_same_v<M, pane_grid::UpdateLinked>) {
          return on_update_linked(app, tab, m);
        } else if constexpr (std::is_same_v<M, pane_grid::Close>) {
          if (is_leaf_grid(*grid)) {
            auto it = grid->panes.find(m.pane);
            if (it != grid->panes.end()) {
              it->second.live.reset();
              it->second.content = tree::PaneContent{};
            }
          } else if (auto closed = close(*grid, m.pane)) {
            closed->first.live.reset();
            if (customized) {
              restore_pinned_width(*grid);
            } else {
              equalize_widths(*grid, customized);
            }
          }
          return save_layout_task();
        } else if constexpr (std::is_same_v<M, pane_grid::ToggleScreenerPinned>) {
          auto it = grid->panes.find(m.pane);
          if (it != grid->panes.end()) {
            if (auto* s = std::get_if<tree::ScreenerContent>(&it->second.content)) {
              s->pane.pinned = !s->pane.pinned;
              if (s->pane.pinned) record_pinned_width(*grid);
              equalize_widths(*grid, customized);
            }
          }
          return save_layout_task();
        } else {
          static_assert(std::is_same_v<M, pane_grid::Pane>);
          return on_pane(app, tab, *grid, m.pane, m.message);
        }
      },
      message);
  store_grid(app, tab);
  return task;
}

}  // namespace vantrell::gui::app
