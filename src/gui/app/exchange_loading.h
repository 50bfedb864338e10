#pragma once
// Bringing the exchange adapters into the App: one loader per enabled exchange and market,
// the finished adapters taken in (with their symbol lists and metadata cached, their failures
// shown), every tab asked to restore the panes that can now reach their exchange, and the
// symbol lists fetched again on demand.
#include <vector>

#include "core/market/exchange.h"
#include "src/gui/app/app.h"
#include "src/gui/app/task.h"

namespace vantrell::gui::app {

// The markets an exchange is loaded for: none for the exchanges without an adapter, Moex for
// Alor, Forex for XPBee, Futures for Bitunix, BloFin and EdgeX, else Spot and Futures.
std::vector<core::market::MarketType> loadable_markets(core::market::ExchangeName exchange);

Task on_load_exchanges(App& app);
Task on_exchange_loaded(App& app);
Task on_refresh_exchange_symbols(App& app, const RefreshExchangeSymbols& message);
Task on_exchange_symbols_refreshed(App& app, const ExchangeSymbolsRefreshed& message);

}  // namespace vantrell::gui::app
