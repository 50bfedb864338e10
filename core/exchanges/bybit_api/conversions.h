#pragma once
// Bybit's records in the system's terms: instruments to symbols, orders, balances, positions,
// fills and tickers, and the candle interval text.
#include <string>
#include <vector>

#include "core/account/snapshot.h"
#include "core/exchanges/api/exchange_api.h"
#include "exchanges/bybit/records/account.h"
#include "exchanges/bybit/records/market.h"
#include "exchanges/bybit/records/ws.h"

namespace vantrell::core::exchanges::bybit_api {

namespace records = ::vantrell::exchanges::bybit::records;

// The symbols of one market from the Trading and PreLaunch lists: futures keep only linear
// perpetuals; pairs upper-cased; steps normalised; exact duplicates dropped (the first kept);
// sorted stably by base, then quote.
std::vector<Symbol> symbols_from_instruments(const std::vector<records::Symbol>& trading,
                                             const std::vector<records::Symbol>& prelaunch,
                                             MarketType market);

// Base then quote with nothing between ("BTCUSDT").
std::string bybit_symbol(const SymbolPair& pair);

// The kline interval text: minutes as their count, hours as minutes, "D", "W", "M";
// "unknown" for seconds and years.
std::string bybit_interval(TimeFrame time_frame);

// An order as the books show it: the open quantity, the stop kinds for conditional orders,
// and a kind-prefixed client id for Bybit's own position take-profit/stop-loss/trailing orders.
account::AccountOrder to_account_order(const records::AccountOrder& order);
// Free = wallet balance - locked.
account::Balance to_balance(const records::Balance& coin);
// A position (hedge mode: positionIdx 1 long, 2 short); the size signed by its side.
account::Position to_position(const records::Position& position);
// Whether the position is closed (size zero).
bool is_flat(const records::Position& position);

// Fills. A negative fee is a rebate and stays negative.
account::AccountFill fill_from_trade(const records::AccountTrade& trade);
account::AccountFill fill_from_transaction(const records::Transaction& transaction);
account::AccountFill fill_from_execution(const records::Execution& execution);

Ticker to_ticker(const records::Ticker& ticker);
MarketTrade to_market_trade(const records::PublicTrade& trade);
MarketTrade to_market_trade(const records::Trade& trade);
Candle to_candle(const records::Kline& kline, TimeFrame time_frame);

}  // namespace vantrell::core::exchanges::bybit_api
