#include "src/gui/app/exchange_loading.h"

#include <fmt/format.h>

#include <unordered_map>
#include <utility>

#include "base/log/log.h"
#include "core/exchanges/api/load_dispatch.h"
#include "core/exchanges/api/pending_async.h"
#include "core/exchanges/common/user_errors.h"
#include "core/proxy/exchange_routes/exchange_routes.h"
#include "core/storage/caches/exchange_metadata_cache.h"
#include "core/storage/caches/symbols_cache.h"
#include "src/gui/app/task_async.h"

namespace vantrell::gui::app {

namespace {

constexpr const char* kLogTarget = "vantrell::gui::app::update::exchanges";

using core::market::Exchange;
using core::market::ExchangeName;
using core::market::MarketType;
using core::market::Symbol;
using core::storage::PersistTarget;

std::string exchange_title(const Exchange& e) {
  return fmt::format("{} {}", core::market::to_string(e.name), core::market::to_string(e.market_type));
}

bool has_market_flag(const core::storage::connections::Connection& c, MarketType market) {
  switch (market) {
    case MarketType::Spot:
      return c.spot;
    case MarketType::Futures:
      return c.futures;
    case MarketType::Forex:
      return c.forex;
    case MarketType::Moex:
      return c.moex;
  }
  return false;
}

std::shared_ptr<core::exchanges::ExchangeProxyRoutes> make_routes(const App& app) {
  core::proxy::ProxyRouter router;
  std::vector<core::storage::connections::Proxy> proxies;
  for (const auto& [name, proxy] : app.data_stores.proxies) proxies.push_back(proxy);
  core::proxy::set_proxies(router, std::move(proxies));
  core::proxy::set_dedicated(router, app.dedicated_proxy);
  std::unordered_map<ExchangeName, core::proxy::ProxySelection> selections;
  for (const auto& [name, entry] : app.data_stores.exchanges) selections.emplace(name, entry.proxy);
  core::proxy::set_selections(router, std::move(selections));
  return std::make_shared<core::proxy::RouterExchangeRoutes>(std::move(router));
}

Awaitable<Message> run_loader(core::exchanges::LoadTask task, std::shared_ptr<LoadedExchanges> loaded) {
  core::exchanges::LoadOutcome outcome = co_await std::move(task);
  {
    std::lock_guard lock(loaded->mutex);
    loaded->entries.push_back(std::move(outcome));
  }
  co_return Message{ExchangeLoaded{}};
}

Awaitable<Message> run_refresh(Exchange exchange, core::exchanges::Pending<std::vector<Symbol>> fetch) {
  auto result = co_await std::move(fetch).wait();
  if (!result) {
    co_return Message{ExchangeSymbolsRefreshed{exchange, std::unexpected(result.error().to_string())}};
  }
  co_return Message{ExchangeSymbolsRefreshed{exchange, std::move(*result)}};
}

Task show_toast(std::string title, std::string body, ToastKind kind) {
  return Task::done(Toast{toast::Show{ToastItem{std::move(title), std::move(body), kind}}});
}

}  // namespace

std::vector<MarketType> loadable_markets(ExchangeName exchange) {
  switch (exchange) {
    case ExchangeName::Bitmart:
    case ExchangeName::Polymarket:
    case ExchangeName::Reya:
      return {};
    case ExchangeName::Alor:
      return {MarketType::Moex};
    case ExchangeName::Xpbee:
      return {MarketType::Forex};
    case ExchangeName::Bitunix:
    case ExchangeName::Blofin:
    case ExchangeName::EdgeX:
      return {MarketType::Futures};
    default:
      return {MarketType::Spot, MarketType::Futures};
  }
}

Task on_load_exchanges(App& app) {
  if (!app.proxy_routes) app.proxy_routes = make_routes(app);
  std::vector<std::pair<Exchange, std::vector<core::exchanges::Connection>>> pairs;
  for (const auto& [name, entry] : app.data_stores.exchanges) {
    if (!entry.enabled) continue;
    // An exchange whose adapter is not part of this build is not offered at all.
    if (!core::exchanges::AdapterRegistry::global().find(name)) {
      VLOG_DEBUG(kLogTarget, "No adapter in this build, not loaded",
                 kv("exchange", core::market::to_string(name)));
      continue;
    }
    for (MarketType market : loadable_markets(name)) {
      std::vector<core::exchanges::Connection> connections;
      for (const auto& c : app.data_stores.connections) {
        if (c.exchange_name != name || !c.enabled || !has_market_flag(c, market)) continue;
        connections.push_back(core::exchanges::Connection{c.name, c.exchange_name, c.api_key,
                                                          c.api_secret, c.pass.value_or(""), c.spot,
                                                          c.futures, c.forex, c.moex, c.enabled});
      }
      pairs.emplace_back(Exchange{name, market}, std::move(connections));
    }
  }
  std::vector<Exchange> keys;
  for (const auto& [e, c] : pairs) keys.push_back(e);
  core::exchanges::LoadContext context;
  context.cached_symbols = core::storage::caches::fresh_symbol_lists(app.symbols_cache, keys, utc_now());
  context.router = app.proxy_routes;
  context.metadata_cache = app.exchange_metadata_cache;
  std::vector<Task> tasks;
  for (auto& [exchange, connections] : pairs) {
    tasks.push_back(perform(
        [load = core::exchanges::load_exchange_future(context, exchange, std::move(connections)),
         loaded = app.loaded_exchanges]() mutable { return run_loader(std::move(load), loaded); }));
  }
  VLOG_INFO(kLogTarget, "Loading exchanges", kv("markets", tasks.size()));
  return Task::batch(std::move(tasks));
}

Task on_exchange_loaded(App& app) {
  std::vector<core::exchanges::LoadOutcome> entries;
  {
    std::lock_guard lock(app.loaded_exchanges->mutex);
    entries = std::exchange(app.loaded_exchanges->entries, {});
  }
  bool symbols_cache_changed = false;
  bool metadata_changed = false;
  std::vector<Task> failures;
  const DateTime now = utc_now();
  for (auto& entry : entries) {
    if (entry.result) {
      std::shared_ptr<core::exchanges::ExchangeApi> adapter = std::move(*entry.result);
      if (!adapter) continue;
      if (core::storage::caches::caches_symbol_lists(entry.exchange.name)) {
        const auto symbols = adapter->symbols();
        core::storage::caches::store_symbols_cache_entry(
            app.symbols_cache, entry.exchange, std::vector<Symbol>(symbols.begin(), symbols.end()), now);
        symbols_cache_changed = true;
      }
      if (auto blob = adapter->export_metadata()) {
        core::storage::caches::store_metadata_cache_entry(app.exchange_metadata_cache, entry.exchange,
                                                          std::move(*blob), now);
        metadata_changed = true;
      }
      app.failed_exchanges.erase(entry.exchange);
      app.adapters.insert_or_assign(entry.exchange, std::move(adapter));
      app.symbols_changed = true;
    } else {
      const std::string text = core::exchanges::common::with_proxy_hint(entry.result.error());
      VLOG_ERROR(kLogTarget, "exchange init failed", kv("exchange", exchange_title(entry.exchange)),
                 kv("error", text));
      // The failure stays with this run: the exchange's connections are not switched off in
      // the stored list (an exchange offline at start would otherwise stay off for good).
      app.failed_exchanges.insert(entry.exchange);
      failures.push_back(Task::done(Toast{toast::Error{
          exchange_title(entry.exchange), text, core::exchanges::common::user_error_text(text)}}));
    }
  }
  // Every tab restores the panes that can now reach their exchange.
  std::vector<Task> tasks;
  for (const auto& window : app.ui_state.windows.windows) {
    for (const auto& tab : window.tabs.tabs) tasks.push_back(Task::done(Panes{tab.id, pane_grid::Restore{}}));
  }
  if (symbols_cache_changed) tasks.push_back(Task::done(StorageSave{PersistTarget::symbols_cache()}));
  if (metadata_changed) {
    tasks.push_back(Task::done(StorageSave{PersistTarget::exchange_metadata_cache()}));
  }
  for (auto& t : failures) tasks.push_back(std::move(t));
  return Task::batch(std::move(tasks));
}

Task on_refresh_exchange_symbols(App& app, const RefreshExchangeSymbols& message) {
  std::vector<Task> tasks;
  for (auto& [exchange, adapter] : app.adapters) {
    if (exchange.name != message.exchange || !adapter) continue;
    tasks.push_back(perform([exchange = exchange, fetch = adapter->fetch_symbols()]() mutable {
      return run_refresh(exchange, std::move(fetch));
    }));
  }
  if (tasks.empty()) {
    return show_toast(std::string(core::market::to_string(message.exchange)), "Биржа не подключена",
                 ToastKind::Error);
  }
  return Task::batch(std::move(tasks));
}

Task on_exchange_symbols_refreshed(App& app, const ExchangeSymbolsRefreshed& message) {
  const std::string title(core::market::to_string(message.exchange.name));
  if (!message.result) {
    const std::string detail = fmt::format("Не удалось обновить тикеры: {}", message.result.error());
    return Task::done(Toast{toast::Error{title, detail, core::exchanges::common::user_error_text(detail)}});
  }
  auto it = app.adapters.find(message.exchange);
  if (it == app.adapters.end() || !it->second) return Task::none();
  it->second->set_symbols(*message.result);
  app.symbols_changed = true;
  std::vector<Task> tasks;
  const DateTime now = utc_now();
  if (core::storage::caches::caches_symbol_lists(message.exchange.name)) {
    core::storage::caches::store_symbols_cache_entry(app.symbols_cache, message.exchange, *message.result, now);
    tasks.push_back(Task::done(StorageSave{PersistTarget::symbols_cache()}));
  }
  if (auto blob = it->second->export_metadata()) {
    core::storage::caches::store_metadata_cache_entry(app.exchange_metadata_cache, message.exchange,
                                                      std::move(*blob), now);
    tasks.push_back(Task::done(StorageSave{PersistTarget::exchange_metadata_cache()}));
  }
  tasks.push_back(show_toast(title, fmt::format("Обновлено тикеров: {}", message.result->size()), ToastKind::Success));
  return Task::batch(std::move(tasks));
}

}  // namespace vantrell::gui::app
