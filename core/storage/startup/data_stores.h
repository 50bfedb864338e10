#pragma once
// The account data stores of "data/", read once at start-up by `load_data_stores` and handed
// to the application state, which owns them from then on (main thread only).
//
// Stores are read in the order of the DataStore kinds of PersistTarget: Exchanges,
// Connections, Proxies, TradeLog, FundingLog, EquityLog, SpotCostBasis, FinResReset,
// DismissedOrders, Cloud. No failure stops the start: a missing store is logged and its
// default written; an unreadable one is logged, set aside as
// "<path>.corrupt-<unix seconds>.bak" and replaced by its saved default (the store rules of
// core/storage/io.h, labels as in the table below). Older forms are migrated on the way.
//
//   store             file                          label
//   exchanges         data/exchanges.yaml           "Exchanges data"
//   connections       data/connections.yaml         "Connections data"
//   proxies           data/proxies.yaml             "Proxies data"
//   trade_log         data/trade_log.msgpack        "Trade log"
//   funding_log       data/funding_log.ron          "Funding log"
//   equity_log        data/equity_log.ron           "Equity log"
//   spot_cost_basis   data/spot_cost_basis.ron      "Spot cost basis"
//   finres_reset      data/finres_reset.ron         "FinRes reset"
//   dismissed_orders  data/dismissed_orders.ron     "Dismissed orders"
//   cloud             data/cloud.yaml               "Cloud"
#include "core/storage/logs/equity_log.h"
#include "core/storage/logs/funding_log.h"
#include "core/storage/logs/trade_log.h"
#include "core/storage/connections/connections_store.h"
#include "core/storage/connections/exchanges.h"
#include "core/storage/ledgers/ledgers.h"
#include "core/storage/connections/proxies.h"

namespace vantrell::core::storage::startup {

struct DataStores {
  connections::Exchanges exchanges;
  connections::Connections connections;
  storage::connections::Proxies proxies;
  // The logs are trimmed to 90 days after loading; the trade log's key index is built.
  logs::TradeLog trade_log;
  logs::FundingLog funding_log;
  logs::EquityLog equity_log;
  ledgers::SpotCostBasis spot_cost_basis;
  ledgers::FinResReset finres_reset;
  ledgers::DismissedOrders dismissed_orders;
  storage::connections::Cloud cloud;
};

// Reads every store (see above). Never fails; may create and rewrite store files, set
// unreadable ones aside and log.
DataStores load_data_stores();

}  // namespace vantrell::core::storage::startup
