#include "core/storage/startup/data_stores.h"

#include <utility>

#include "core/account/traded_symbols.h"
#include "core/storage/startup/migrations.h"

namespace vantrell::core::storage::startup {

namespace {

// The store rule around a raw load: the value, else the store's default after the standard
// steps (log, backup of an unreadable file, default saved).
template <class T, class Load>
T load_or_default(const storage::Storage<T>& store, Load&& load) {
  auto loaded = load();
  if (loaded) return std::move(*loaded);
  return store.recover(loaded.error());
}

// "data/trade_log.msgpack" under the store rule, trimmed, with its key index.
logs::TradeLog load_start_trade_log() {
  auto loaded = logs::load_trade_log(logs::kTradeLogPath);
  logs::TradeLog log;
  if (loaded) {
    log = std::move(*loaded);
  } else {
    logs::trade_log_store().recover(loaded.error());
  }
  logs::trim_trade_log(log);
  logs::build_trade_log_key_index(log);
  // The adapters that ask for fills per symbol ask for these too.
  std::vector<::vantrell::core::account::TradedSymbol> traded;
  traded.reserve(log.entries->size());
  for (const auto& e : *log.entries) traded.push_back({e.exchange, e.api_key, e.symbol});
  ::vantrell::core::account::remember_traded_symbols(traded);
  return log;
}

}  // namespace

DataStores load_data_stores() {
  DataStores out;
  out.exchanges = connections::load_exchanges_data();
  connections::migrate_exchanges_data(out.exchanges);
  out.connections =
      load_or_default(connections::connections_store(), connections::load_connections);
  migrate_stored_connections(out.connections);
  out.proxies = load_or_default(storage::connections::proxies_store(), storage::connections::load_proxies);
  migrate_trade_log_to_msgpack();
  out.trade_log = load_start_trade_log();
  out.funding_log =
      load_or_default(logs::funding_log_store(), logs::load_funding_log);
  logs::trim_funding_log(out.funding_log);
  out.equity_log = load_or_default(logs::equity_log_store(), logs::load_equity_log);
  logs::trim_equity_log(out.equity_log);
  out.spot_cost_basis =
      load_or_default(ledgers::spot_cost_basis_store(), ledgers::load_spot_cost_basis);
  out.finres_reset = load_or_default(ledgers::finres_reset_store(), ledgers::load_finres_reset);
  out.dismissed_orders =
      load_or_default(ledgers::dismissed_orders_store(), ledgers::load_dismissed_orders);
  out.cloud = load_or_default(storage::connections::cloud_store(), storage::connections::load_cloud);
  return out;
}

}  // namespace vantrell::core::storage::startup
