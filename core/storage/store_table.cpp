#include "core/storage/store_table.h"

#include <string>

#include "base/error/panic.h"

namespace vantrell::core::storage {

namespace {

using F = StorageFormat;
using L = LoadVariant;
using T = PersistTarget;

constexpr StoreRow kStores[] = {
    {"data/symbols_cache.msgpack", "SymbolsCache", "Symbols cache", F::MsgPack, L::Cache, L::Cache,
     "the start-up", T::symbols_cache(),
     "its load (default); the SymbolsCache persist job after a new entry; the exit flush", false},
    {"data/exchange_metadata.msgpack", "ExchangeMetadataCache", "Exchange metadata cache",
     F::MsgPack, L::Cache, L::Cache, "the start-up, right after the symbols cache",
     T::exchange_metadata_cache(),
     "its load (default); the ExchangeMetadataCache persist job after a new entry; the exit "
     "flush",
     false},
    {"state/levels.ron", "Levels", "Levels state", F::Ron, L::Standard, L::Standard,
     "the UI-state loader", T::state(StateStore::Levels),
     "its load (default); the State(Levels) persist job from a snapshot of `items`", false},
    {"state/modals.ron", "Modals", "Modals state", F::Ron, L::Standard, L::Standard,
     "the UI-state loader", T::state(StateStore::Modals),
     "its load (default); the State(Modals) persist job; the exit flush", false},
    {"state/symbols.ron", "Symbols", "Symbols state", F::Ron, L::Standard, L::Standard,
     "the UI-state loader", T::state(StateStore::Symbols),
     "its load (default); the State(Symbols) persist job; the exit flush; the start-up after "
     "clearing the quote presets",
     false},
    {"state/screener.ron", "ScreenerDefaults", "Screener defaults", F::Ron, L::Standard,
     L::Standard, "the UI-state loader", T::state(StateStore::Screener),
     "its load (default); the State(Screener) persist job; the exit flush", false},
    {"price_alerts.ron", "PriceLevels", "PriceLevels", F::Ron, L::Raw, L::Standard,
     "the start-up, taking the standard steps itself", T::price_alerts(),
     "the start-up (default); the PriceAlerts persist job; the exit flush", false},
    {"data/dedicated_proxy.ron", "DedicatedCache", "Dedicated proxy cache", F::Ron, L::Raw,
     L::Standard, "the application start-up, taking the standard steps itself", std::nullopt,
     "the start-up (default); the dedicated-proxy provisioning after every answer "
     "(WARN \"dedicated proxy cache save failed\")",
     true},
    {"themes/{}.yaml", "ThemeSourceRepr", "", F::Yaml, L::Raw, L::Raw,
     "the theme loader (not a store routine)", T::theme(),
     "the Theme persist job (user themes only); save-as; the settings import; the theme "
     "colour dialog; the rewrite of a legacy theme file",
     false},
    {"data/exchanges.yaml", "Exchanges", "Exchanges data", F::Yaml, L::Raw, L::Standard,
     "the account data stores, taking the standard steps with the supported exchanges as the "
     "default",
     T::data(DataStore::Exchanges),
     "its load (default); the start-up migration; the Data(Exchanges) persist job", false},
    {"data/proxies.yaml", "Proxies", "Proxies data", F::Yaml, L::Standard, L::Standard,
     "the account data stores", T::data(DataStore::Proxies),
     "its load (default); the Data(Proxies) persist job; the exit flush", true},
    {"data/cloud.yaml", "Cloud", "Cloud", F::Yaml, L::Standard, L::Standard,
     "the account data stores", T::data(DataStore::Cloud),
     "its load (default); the Data(Cloud) persist job; the exit flush", true},
    {"data/connections.yaml", "Connections", "Connections data", F::Yaml, L::Raw, L::Standard,
     "the account data stores", T::data(DataStore::Connections),
     "the Data(Connections) persist job; the exit flush; after refreshed cTrader tokens", true},
    {"data/finres_reset.ron", "FinResReset", "FinRes reset", F::Ron, L::Raw, L::Standard,
     "the account data stores", T::data(DataStore::FinResReset),
     "the Data(FinResReset) persist job; the exit flush; the financial-results reset actions",
     false},
    {"data/spot_cost_basis.ron", "SpotCostBasis", "Spot cost basis", F::Ron, L::Raw, L::Standard,
     "the account data stores", T::data(DataStore::SpotCostBasis),
     "the Data(SpotCostBasis) persist job; the exit flush; the tick after cost-basis changes",
     false},
    {"data/dismissed_orders.ron", "DismissedOrders", "Dismissed orders", F::Ron, L::Raw,
     L::Standard, "the account data stores", T::data(DataStore::DismissedOrders),
     "the Data(DismissedOrders) persist job; the exit flush; the financial-results dialog", false},
    {"data/trade_log.msgpack", "TradeLog", "Trade log", F::MsgPack, L::Raw, L::Standard,
     "the account data stores, after converting a legacy \"data/trade_log.ron\"",
     T::data(DataStore::TradeLog), "the Data(TradeLog) persist job; the exit flush", false},
    {"data/funding_log.ron", "FundingLog", "Funding log", F::Ron, L::Raw, L::Standard,
     "the account data stores", T::data(DataStore::FundingLog),
     "the Data(FundingLog) persist job after a merge of fetched payments; the exit flush", false},
    {"data/equity_log.ron", "EquityLog", "Equity log", F::Ron, L::Raw, L::Standard,
     "the account data stores", T::data(DataStore::EquityLog),
     "the Data(EquityLog) persist job after each snapshot; the exit flush", false},
    {"state/order_book_cache.msgpack", "OrderBookCache", "Order book cache", F::MsgPack, L::Raw,
     L::Cache, "the UI-state loader, taking the cache steps", std::nullopt,
     "the UI-state loader (empty cache when missing); the periodic cache flush; window close "
     "after pruning",
     false},
    {"state/cluster_rings.msgpack", "ClusterRingCache", "Cluster ring cache", F::MsgPack, L::Raw,
     L::Cache, "the UI-state loader, taking the cache steps", std::nullopt,
     "as the order-book cache", false},
    {"state/layout.ron", "Tabs", "Layout state", F::Ron, L::Raw, L::Standard,
     "the legacy window-layout loader, taking the standard steps", std::nullopt,
     "the legacy loader (default); after drawings were moved out of the tabs", false},
    {"state/window.ron", "WindowState", "Window state", F::Ron, L::Raw, L::Standard,
     "the legacy window-layout loader, taking the standard steps", std::nullopt,
     "the legacy loader (default)", false},
    {"state/drawings.ron", "Drawings", "Drawings state", F::Ron, L::Raw, L::Standard,
     "the UI-state loader, taking the standard steps", T::state(StateStore::Drawings),
     "the UI-state loader (default); the drawings writer of the persist job", false},
    {"state/exchanges.ron", "Exchanges", "Exchanges state", F::Ron, L::Raw, L::Standard,
     "the UI-state loader, taking the standard steps", T::state(StateStore::Exchanges),
     "the UI-state loader (default); the State(Exchanges) persist job; the exit flush", false},
    {"theme_settings.ron", "ThemeSettings", "ThemeSettings", F::Ron, L::Standard, L::Standard,
     "the theme-settings load at start-up", std::nullopt,
     "its load (default); save-as of a theme; the settings import; the theme colour dialog", false},
};

}  // namespace

std::span<const StoreRow> store_table() {
  return kStores;
}

const StoreRow* find_store(std::string_view relative_path) {
  for (const StoreRow& row : kStores) {
    if (row.relative_path == relative_path) return &row;
  }
  return nullptr;
}

StoreSpec store_spec(std::string_view relative_path) {
  const StoreRow* row = find_store(relative_path);
  if (row == nullptr) panic("store not declared in the store table: " + std::string(relative_path));
  return StoreSpec{std::string(row->relative_path), std::string(row->label), row->load,
                   row->owner_only};
}

std::optional<std::string> theme_file_relative_path(std::string_view theme_name) {
  if (theme_name.empty() || theme_name == "." || theme_name == ".." ||
      theme_name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
    return std::nullopt;
  }
  return "themes/" + std::string(theme_name) + ".yaml";
}

}  // namespace vantrell::core::storage
