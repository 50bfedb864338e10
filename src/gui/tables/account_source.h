#pragma once
// What the account tables read from the rest of the application: the adapter's account and
// quote feeds (as a small interface, so the tables need no exchange code) and the records of
// the data stores (connections, cost bases, dismissed orders, the trade log).
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/time/date_time.h"
#include "core/account/snapshot.h"
#include "core/book_ticker/book_ticker.h"
#include "core/storage/ledgers/ledgers.h"
#include "core/market/exchange.h"
#include "core/market/symbol.h"
#include "core/order_book/types.h"

namespace vantrell::gui::tables {

using core::account::AccountFill;
using core::account::AccountSnapshot;
using core::book_ticker::BookTickerQuote;
using core::book_ticker::BookTickerQuotes;
using core::market::Exchange;
using core::market::ExchangeName;
using core::market::MarketType;
using core::market::Symbol;
using core::order_book::AccountOrder;
using core::order_book::OrderType;
using core::order_book::Side;

// The side of a trade-log entry: Buy 0, Sell 1, as a fill's side.
using TradeSide = Side;

// The account operations of an exchange adapter that the tables call on the main thread.
class AccountSource {
 public:
  virtual ~AccountSource() = default;
  // The adapter's instrument list; borrowed for the duration of the call that asked.
  virtual const std::vector<Symbol>& symbols() const = 0;
  // A copy of the account's snapshot when it changed since the previous take, else none.
  virtual std::optional<AccountSnapshot> take_account_state(std::string_view api_key) = 0;
  // The quotes received since the previous take (empty when none or the feed is busy), or
  // none when the adapter keeps no quote feed or it is not connected.
  virtual std::optional<BookTickerQuotes> take_book_tickers() = 0;
};

// A signed-in account as the connection list stores it.
struct Connection {
  std::string name;
  std::string api_key;
  ExchangeName exchange_name = ExchangeName::Alor;
  bool futures = false;
  bool spot = false;
  bool forex = false;
  bool moex = false;
  bool enabled = false;
  std::uint32_t color = 0;
};

// True when the connection is enabled for this exchange name and market type.
bool connection_serves(const Connection& connection, const Exchange& exchange);

// The entry figure recorded for an asset of an account ("data/spot_cost_basis.ron").
using SpotCostBasisRecord = core::storage::ledgers::spot_cost_basis::Record;

// An order the user cancelled from the markets dialog ("data/dismissed_orders.ron").
using DismissedOrderRecord = core::storage::ledgers::dismissed_orders::Record;

// One stored fill of the trade log. `trade_id` is the exchange's own fill id when it reports
// one.
struct TradeLogEntry {
  Exchange exchange;
  std::string api_key;
  std::string order_id;
  std::string symbol;
  std::string quote_asset;
  Decimal price;
  Decimal qty;
  Decimal pnl;
  Decimal fee;
  TradeSide side = TradeSide::Buy;
  DateTime time;
  std::optional<std::string> trade_id;
};

// The data stores as the tick hands them to the tables: read only, in stored order.
struct AccountStores {
  std::span<const Connection> connections;
  std::span<const SpotCostBasisRecord> spot_cost_basis;
  std::span<const DismissedOrderRecord> dismissed_orders;
  std::span<const TradeLogEntry> trade_log;
};

}  // namespace vantrell::gui::tables
