#include "src/gui/app/pane_content.h"

#include <array>
#include <string_view>
#include <type_traits>

#include "base/log/log.h"
#include "src/gui/app/panes_update.h"

namespace vantrell::gui::app {

namespace {

constexpr const char* kHandlerTarget = "vantrell::gui::app::tabs::panes::pane::handler";
constexpr const char* kLinkTarget = "panes::link";

namespace tree = core::storage::layout::tree;
namespace lp = core::storage::layout::panes;
namespace pm = panes::pane_message;
using core::market::Exchange;
using core::market::Symbol;

const LiveMarketContent* live_market(const PaneState& pane) {
  return dynamic_cast<const LiveMarketContent*>(pane.live.get());
}

std::optional<std::string> pane_account(const tree::PaneContent& content) {
  if (const auto* b = std::get_if<tree::OrderBookContent>(&content)) {
    return std::visit([](const auto& s) { return s.pane.api_key; }, b->pane);
  }
  if (const auto* r = std::get_if<tree::RecurringOrdersContent>(&content)) {
    return std::visit([](const auto& s) { return std::optional<std::string>(s.pane.api_key); }, r->pane);
  }
  if (const auto* d = std::get_if<tree::DeviationCaptureContent>(&content)) {
    return d->pane.api_key;
  }
  return std::nullopt;
}

// Makes the live content of an order-book or chart pane whose stored record names its
// market. A missing adapter or factory leaves the pane with its stored record only.
void make_live(App& app, const Uuid& tab, PaneState& pane, const Symbol& symbol,
               const Exchange& exchange, const std::optional<std::string>& account) {
  pane.live.reset();
  auto adapter = app.adapters.find(exchange);
  if (adapter == app.adapters.end() || !app.live_contents) return;
  ContentRequest request{tab, pane.id, pane.content.kind(), symbol, exchange, account, adapter->second};
  auto made = app.live_contents(request);
  if (!made) {
    VLOG_ERROR(kHandlerTarget, "", kv("err", made.error()));
    return;
  }
  pane.live = std::move(*made);
}

tree::PaneContent order_book_content(const tree::PaneContent& old, const Symbol& symbol,
                                     const Exchange& exchange,
                                     const std::optional<std::string>& account) {
  lp::OrderBookPane record;
  if (const auto* b = std::get_if<tree::OrderBookContent>(&old)) {
    if (const auto* full = std::get_if<tree::OrderBookFull>(&b->pane)) record = full->pane;
  }
  record.exchange = exchange;
  record.symbol_pair = symbol.pair;
  record.api_key = account;
  return tree::OrderBookContent{tree::OrderBookFull{std::move(record)}};
}

core::market::TimeFrame pane_time_frame(const tree::PaneContent& content) {
  if (const auto* c = std::get_if<tree::ChartContent>(&content)) {
    return std::visit([](const auto& s) { return s.pane.time_frame; }, c->pane);
  }
  return core::market::TimeFrame{};
}

tree::PaneContent chart_content(const tree::PaneContent& old, const Symbol& symbol,
                                const Exchange& exchange) {
  lp::ChartPane record;
  if (const auto* c = std::get_if<tree::ChartContent>(&old)) {
    if (const auto* full = std::get_if<lp::ChartPaneCase>(&c->pane)) record = full->pane;
  }
  record.time_frame = pane_time_frame(old);
  record.exchange = exchange;
  record.symbol_pair = symbol.pair;
  return tree::ChartContent{lp::ChartPaneCase{std::move(record)}};
}

}  // namespace

std::optional<Symbol> find_symbol_info(const App& app, const Exchange& exchange, std::string_view text) {
  auto it = app.adapters.find(exchange);
  if (it == app.adapters.end() || !it->second) return std::nullopt;
  const auto symbols = it->second->symbols();
  for (const Symbol& s : symbols) {
    if (s.symbol == text) return s;
  }
  for (const Symbol& s : symbols) {
    if (s.pair.base.size() + s.pair.quote.size() == text.size() && text.starts_with(s.pair.base) &&
        text.ends_with(s.pair.quote)) {
      return s;
    }
  }
  return std::nullopt;
}

std::optional<Exchange> content_exchange(const tree::PaneContent& content) {
  return std::visit(
      [](const auto& c) -> std::optional<Exchange> {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, tree::OrderBookContent> ||
                      std::is_same_v<C, tree::ChartContent> ||
                      std::is_same_v<C, tree::RecurringOrdersContent>) {
          return std::visit([](const auto& s) { return s.pane.exchange; }, c.pane);
        } else if constexpr (std::is_same_v<C, tree::DeviationCaptureContent>) {
          return c.pane.exchange;
        } else {
          return std::nullopt;
        }
      },
      static_cast<const tree::PaneContent::variant&>(content));
}

bool module_running(const PaneState&) {
  // The auto-orders and order-block modules run in their panes' own code (issues 19 and 22),
  // which reports here once it exists.
  return false;
}

bool is_leaf_grid(const PaneGridState& grid) {
  return grid.root.kind == geometry::Node::Kind::Pane;
}

bool needs_restore(const PaneState& pane) {
  if (pane.live) return false;
  if (const auto* b = std::get_if<tree::OrderBookContent>(&pane.content)) {
    return std::holds_alternative<tree::OrderBookFull>(b->pane);
  }
  if (const auto* c = std::get_if<tree::ChartContent>(&pane.content)) {
    return std::holds_alternative<lp::ChartPaneCase>(c->pane);
  }
  return false;
}

std::optional<Symbol> link_group_symbol(const App& app, const Uuid& tab, PaneId pane,
                                        const std::string& link) {
  // The window holding the tab; a tab of a window still opening is looked at alone.
  const auto& stored = app.ui_state.windows.windows;
  for (const auto& window : stored) {
    bool holds = false;
    for (const auto& t : window.tabs.tabs) holds = holds || t.id == tab;
    if (!holds) continue;
    for (const auto& t : window.tabs.tabs) {
      const PaneGridState* grid = tab_grid(app, t.id);
      if (grid == nullptr) continue;
      for (const auto& [id, other] : grid->panes) {
        if ((t.id == tab && id == pane) || other.link != link) continue;
        if (const LiveMarketContent* live = live_market(other)) return live->symbol;
      }
    }
  }
  return std::nullopt;
}

Task set_pane_market(App& app, const Uuid& tab, PaneState& pane, const Symbol& symbol,
                     const Exchange& exchange, const std::optional<std::string>& account,
                     pm::MarketTarget target) {
  switch (target) {
    case pm::MarketTarget::OrderBook: {
      const LiveMarketContent* live = live_market(pane);
      if (live != nullptr && pane.content.kind() == tree::PaneKind::OrderBook &&
          live->exchange == exchange && live->symbol == symbol && live->account == account) {
        return Task::none();
      }
      pane.live.reset();
      pane.content = order_book_content(pane.content, symbol, exchange, account);
      make_live(app, tab, pane, symbol, exchange, account);
      return save_layout_task();
    }
    case pm::MarketTarget::Chart: {
      const LiveMarketContent* live = live_market(pane);
      if (live != nullptr && pane.content.kind() == tree::PaneKind::Chart &&
          live->exchange == exchange && live->symbol == symbol) {
        return Task::none();
      }
      pane.live.reset();
      pane.content = chart_content(pane.content, symbol, exchange);
      make_live(app, tab, pane, symbol, exchange, std::nullopt);
      return save_layout_task();
    }
    case pm::MarketTarget::ChartSecondary: {
      auto* c = std::get_if<tree::ChartContent>(&pane.content);
      auto* full = c ? std::get_if<lp::ChartPaneCase>(&c->pane) : nullptr;
      if (full == nullptr) return Task::none();
      full->pane.secondary_exchange = exchange;
      full->pane.secondary_symbol_pair = symbol.pair;
      full->pane.secondary_symbol = symbol.symbol;
      return save_layout_task();
    }
    case pm::MarketTarget::RecurringOrders: {
      if (!account) return Task::none();
      tree::RecurringOrdersPane record;
      if (const auto* r = std::get_if<tree::RecurringOrdersContent>(&pane.content)) {
        if (const auto* full = std::get_if<tree::RecurringOrdersFull>(&r->pane)) record = full->pane;
      }
      record.pair = symbol.pair;
      record.exchange = exchange;
      record.api_key = *account;
      pane.live.reset();
      pane.content = tree::RecurringOrdersContent{tree::RecurringOrdersFull{std::move(record)}};
      return save_layout_task();
    }
    case pm::MarketTarget::DeviationCapture: {
      if (!account) return Task::none();
      lp::DeviationCapturePane record;
      if (const auto* d = std::get_if<tree::DeviationCaptureContent>(&pane.content)) record = d->pane;
      record.pair = symbol.pair;
      record.exchange = exchange;
      record.api_key = *account;
      pane.live.reset();
      pane.content = tree::DeviationCaptureContent{std::move(record)};
      return save_layout_task();
    }
  }
  return Task::none();
}

Task apply_linked_symbol(App& app, const Uuid& tab, PaneState& pane, const Symbol& requested) {
  const tree::PaneKind kind = pane.content.kind();
  if (kind == tree::PaneKind::Watchlist || kind == tree::PaneKind::Analysis ||
      kind == tree::PaneKind::Screener) {
    return Task::none();
  }
  const auto exchange = content_exchange(pane.content);
  const LiveMarketContent* live = live_market(pane);
  const std::string current = live ? live->symbol.symbol : std::string();
  const std::string exchange_text =
      exchange ? std::string(core::market::to_string(exchange->name)) : std::string();
  if (live != nullptr && current == requested.symbol) {
    VLOG_DEBUG(kLinkTarget, "link: skip — already on requested symbol", kv("pane_id", pane.id),
               kv("pane_kind", tree::pane_kind_name(kind)), kv("exchange", exchange_text),
               kv("current", current), kv("requested", requested.symbol));
    return Task::none();
  }
  std::optional<Symbol> found;
  if (exchange) {
    found = find_symbol_info(app, *exchange, requested.symbol);
    if (!found) found = find_symbol_info(app, *exchange, requested.pair.base + requested.pair.quote);
    static constexpr std::array<std::string_view, 5> kDollarQuotes = {"USDT", "USDC", "USD", "RUSD", "PUSD"};
    const bool dollar = std::find(kDollarQuotes.begin(), kDollarQuotes.end(), requested.pair.quote) !=
                        kDollarQuotes.end();
    for (std::size_t i = 0; !found && dollar && i < kDollarQuotes.size(); ++i) {
      if (kDollarQuotes[i] == requested.pair.quote) continue;
      found = find_symbol_info(app, *exchange, requested.pair.base + std::string(kDollarQuotes[i]));
    }
  }
  VLOG_DEBUG(kLinkTarget, "link: update_linked received", kv("pane_id", pane.id),
             kv("pane_kind", tree::pane_kind_name(kind)), kv("exchange", exchange_text),
             kv("current", current), kv("requested", requested.symbol), kv("resolved", found.has_value()));
  if (found) {
    const auto account = pane_account(pane.content);
    switch (kind) {
      case tree::PaneKind::OrderBook:
        return set_pane_market(app, tab, pane, *found, *exchange, account, pm::MarketTarget::OrderBook);
      case tree::PaneKind::Chart:
        return set_pane_market(app, tab, pane, *found, *exchange, std::nullopt, pm::MarketTarget::Chart);
      case tree::PaneKind::RecurringOrders:
        return set_pane_market(app, tab, pane, *found, *exchange, account,
                               pm::MarketTarget::RecurringOrders);
      case tree::PaneKind::DeviationCapture:
        return set_pane_market(app, tab, pane, *found, *exchange, account,
                               pm::MarketTarget::DeviationCapture);
      default:
        return Task::none();
    }
  }
  // Not listed on the pane's exchange: a live or empty-linked order book or chart, and an
  // auto-orders pane, keep their place in the group without data.
  if (!exchange) return Task::none();
  if (auto* b = std::get_if<tree::OrderBookContent>(&pane.content)) {
    if (live == nullptr && std::holds_alternative<tree::OrderBookFull>(b->pane)) return Task::none();
    pane.live.reset();
    pane.content = tree::OrderBookContent{tree::OrderBookEmptyLinked{
        tree::OrderBookEmptyLinkedPane{*exchange, requested.pair, pane_account(pane.content)}}};
    return save_layout_task();
  }
  if (auto* c = std::get_if<tree::ChartContent>(&pane.content)) {
    if (live == nullptr && std::holds_alternative<lp::ChartPaneCase>(c->pane)) return Task::none();
    const auto tf = pane_time_frame(pane.content);
    pane.live.reset();
    pane.content = tree::ChartContent{lp::ChartEmptyLinkedCase{lp::ChartEmptyLinkedPane{*exchange, requested.pair, tf}}};
    return save_layout_task();
  }
  if (auto* r = std::get_if<tree::RecurringOrdersContent>(&pane.content)) {
    const std::string key = pane_account(pane.content).value_or("");
    pane.content = tree::RecurringOrdersContent{tree::RecurringOrdersEmptyLinked{
        tree::RecurringOrdersEmptyLinkedPane{*exchange, requested.pair, key}}};
    (void)r;
    return save_layout_task();
  }
  return Task::none();
}

Task show_markets(App& app, const Uuid& tab, PaneState& pane, pm::MarketTarget target) {
  auto stored = find_stored_tab(app, tab);
  if (!stored) return Task::none();
  const auto window = window_of_layout(app, stored->layout);
  if (!window) return Task::none();
  MarketsRequest request{tab, pane.id, target, std::nullopt};
  const tree::PaneKind kind = pane.content.kind();
  const bool same_kind = (target == pm::MarketTarget::OrderBook && kind == tree::PaneKind::OrderBook) ||
                         (target == pm::MarketTarget::Chart && kind == tree::PaneKind::Chart) ||
                         (target == pm::MarketTarget::RecurringOrders &&
                          kind == tree::PaneKind::RecurringOrders) ||
                         (target == pm::MarketTarget::DeviationCapture &&
                          kind == tree::PaneKind::DeviationCapture);
  if (same_kind) request.exchange = content_exchange(pane.content);
  app.windows.at(*window).markets_request = request;
  return Task::none();
}

Task restore_pane(App& app, const Uuid& tab, PaneState& pane) {
  if (!needs_restore(pane)) return Task::none();
  if (const auto* b = std::get_if<tree::OrderBookContent>(&pane.content)) {
    const lp::OrderBookPane record = std::get<tree::OrderBookFull>(b->pane).pane;
    const auto found = find_symbol_info(app, record.exchange,
                                        record.symbol_pair.base + record.symbol_pair.quote);
    if (found) make_live(app, tab, pane, *found, record.exchange, record.api_key);
  } else if (const auto* c = std::get_if<tree::ChartContent>(&pane.content)) {
    const lp::ChartPane& record = std::get<lp::ChartPaneCase>(c->pane).pane;
    const Exchange exchange = record.exchange;
    const auto found =
        find_symbol_info(app, exchange, record.symbol_pair.base + record.symbol_pair.quote);
    if (found) make_live(app, tab, pane, *found, exchange, std::nullopt);
  }
  return Task::none();
}

Task update_pane_content(App& app, const Uuid& tab, PaneState& pane, const panes::ContentMessage& message) {
  // A picked watchlist row sends its instrument to the pane's link group.
  if (const auto* w = std::get_if<panes::content_message::Watchlist>(&message)) {
    if (const auto* pick = std::get_if<panes::watchlist_message::Pick>(&w->message)) {
      return Task::done(Panes{tab, pane_grid::UpdateLinked{pick->symbol, pane.id}});
    }
  }
  // The rest of the watchlist's, the screener's and the order block's own messages change
  // their panes' run-time state, which their issues build (21, 22, 19).
  (void)app;
  return Task::none();
}

}  // namespace vantrell::gui::app
