#pragma once
// The records the exchange interface passes that the shared market-data model does not
// already hold. They are plain values; an adapter fills what its exchange gives and leaves
// the rest at its default.
#include <boost/describe/class.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/time/date_time.h"
#include "core/account/registry.h"
#include "core/account/snapshot.h"
#include "core/market/exchange.h"
#include "core/market/shared_charts.h"
#include "core/market/symbol.h"
#include "core/market/time_frame.h"
#include "core/order_book/types.h"
#include "core/stream/control.h"

namespace vantrell::core::exchanges {

using market::Candle;
using market::Exchange;
using market::ExchangeName;
using market::MarketType;
using market::Symbol;
using market::SymbolPair;
using market::TimeFrame;
using market::TimeUnit;
using order_book::MarketTrade;
using order_book::OrderType;
using order_book::Side;

// 24-hour statistics of one instrument.
struct Ticker {
  std::string symbol;
  Decimal last_price;
  Decimal price_change_percent;
  Decimal volume;        // base units
  Decimal quote_volume;  // quote currency
  std::optional<Decimal> high;
  std::optional<Decimal> low;

  friend bool operator==(const Ticker&, const Ticker&) = default;
};
BOOST_DESCRIBE_STRUCT(Ticker, (),
                      (symbol, last_price, price_change_percent, volume, quote_volume, high, low))

struct FundingRate {
  std::string symbol;
  Decimal rate;
  std::optional<DateTime> next_funding_time;

  friend bool operator==(const FundingRate&, const FundingRate&) = default;
};
BOOST_DESCRIBE_STRUCT(FundingRate, (), (symbol, rate, next_funding_time))

// One funding payment of the account: a positive amount was received.
struct FundingPayment {
  std::string symbol;
  std::string asset;
  Decimal amount;
  DateTime time;

  friend bool operator==(const FundingPayment&, const FundingPayment&) = default;
};
BOOST_DESCRIBE_STRUCT(FundingPayment, (), (symbol, asset, amount, time))

// A half-open time window [start, end) of a history query.
struct TimeWindow {
  DateTime start;
  DateTime end;

  friend bool operator==(const TimeWindow&, const TimeWindow&) = default;
};
BOOST_DESCRIBE_STRUCT(TimeWindow, (), (start, end))

// One leverage tier: up to `max_leverage` for positions of notional [floor, cap).
struct LeverageBracket {
  std::uint32_t bracket = 0;
  std::uint32_t max_leverage = 0;
  Decimal notional_floor;
  Decimal notional_cap;
  Decimal maint_margin_ratio;

  friend bool operator==(const LeverageBracket&, const LeverageBracket&) = default;
};
BOOST_DESCRIBE_STRUCT(LeverageBracket, (),
                      (bracket, max_leverage, notional_floor, notional_cap, maint_margin_ratio))

// The largest position the exchange allows at a reference leverage.
struct MaxPositionReference {
  std::uint32_t leverage = 0;
  Decimal max_position;

  friend bool operator==(const MaxPositionReference&, const MaxPositionReference&) = default;
};
BOOST_DESCRIBE_STRUCT(MaxPositionReference, (), (leverage, max_position))

// A one-cancels-the-other pair: a limit order and a stop order of one quantity.
struct OcoOrder {
  std::string symbol;
  SymbolPair pair;
  Side side = Side::Buy;
  Decimal qty;
  std::string price;             // the limit leg's price, as the exchange takes it
  std::string stop_price;        // the stop leg's trigger
  std::string stop_limit_price;  // the stop leg's limit price (empty: a stop-market leg)
  // The legs' client ids, sent as they are; empty: a fresh id of the leg's kind.
  std::string tp_client_id;
  std::string sl_client_id;

  friend bool operator==(const OcoOrder&, const OcoOrder&) = default;
};

// Closing a position and opening the opposite one; the opening leg goes out only after the
// closing leg is confirmed.
struct ReversePosition {
  std::string symbol;
  SymbolPair pair;
  Side close_side = Side::Sell;  // the side of the closing order
  Decimal close_qty;
  Decimal open_qty;

  friend bool operator==(const ReversePosition&, const ReversePosition&) = default;
};

// Where the orders of a cancel belong.
struct OrderContext {
  std::string symbol;
  SymbolPair pair;
  MarketType market_type = MarketType::Futures;
  std::optional<std::string> account_key;

  friend bool operator==(const OrderContext&, const OrderContext&) = default;
};

struct TransferRequest {
  std::string asset;
  Decimal amount;
  MarketType from = MarketType::Spot;
  MarketType to = MarketType::Futures;

  friend bool operator==(const TransferRequest&, const TransferRequest&) = default;
};

struct WithdrawRequest {
  std::uint64_t chain_id = 0;
  std::string asset;
  Decimal amount;
  Decimal fee;
  std::string receiver;

  friend bool operator==(const WithdrawRequest&, const WithdrawRequest&) = default;
};

struct WithdrawFeeEstimate {
  std::string asset;
  Decimal fee;

  friend bool operator==(const WithdrawFeeEstimate&, const WithdrawFeeEstimate&) = default;
};

// A chain a withdrawal can go out on.
struct WithdrawChain {
  std::uint64_t chain_id = 0;
  std::string_view name;

  friend bool operator==(const WithdrawChain&, const WithdrawChain&) = default;
};

// A stored account connection as the adapters receive it. Credentials are the texts the
// connection editor keeps (secrets come from the credential store before this is built).
struct Connection {
  std::string name;
  ExchangeName exchange_name = ExchangeName::Alor;
  std::string api_key;
  std::string api_secret;
  std::string passphrase;
  bool spot = false;
  bool futures = false;
  bool forex = false;
  bool moex = false;
  bool enabled = false;

  // Whether the connection carries the flag of `market`.
  bool serves(MarketType market) const;

  friend bool operator==(const Connection&, const Connection&) = default;
};

// The shared handles of one signed-in account: what the GUI needs to read it without the
// adapter.
struct AccountSessionHandles {
  std::shared_ptr<account::AccountStore> store;
  account::RegistryHandle books;
  std::shared_ptr<std::atomic<bool>> changed;    // the session's snapshot flag
  std::shared_ptr<std::atomic<bool>> connected;  // both account streams are live
  // Adapters whose account record lives in the "User data" stream's slot hand out its cells
  // (`store` stays null then).
  stream::StreamControl<std::optional<account::AccountSnapshot>> user_data;
};

// The inputs of an order-book subscription: the pane that asks (the parts of the order-book
// registry's subscription key). The book goes into the adapter's registry under that key.
struct OrderBookSubscription {
  std::string symbol;
  std::optional<std::string> account_key;
  std::array<std::uint8_t, 16> subscriber_id{};
  std::uint64_t subscriber_number = 0;
};

// What the pane keeps of an order-book subscription.
struct OrderBookSubscriptionHandle {
  account::BookControl book;                                // the book the stream publishes into
  std::shared_ptr<std::atomic<std::uint64_t>> shared_cell;  // the stream's shared book cell
};

// The inputs of a chart subscription.
struct ChartSubscription {
  Symbol symbol;
  std::uint32_t interval = 1;
  TimeUnit unit = TimeUnit::Minute;
  std::string context;  // a text the adapter shows in its stream span
  market::ChartPaneId pane;
  market::ChartSlot slot = market::ChartSlot::Primary;
  std::shared_ptr<market::SharedCharts> charts;
};

// Which chart stream to release.
struct ChartUnsubscribe {
  std::string symbol;
  TimeFrame time_frame;
  market::ChartPaneId pane;
  market::ChartSlot slot = market::ChartSlot::Primary;
  std::shared_ptr<market::SharedCharts> charts;
};

// The inputs of a ticker or book-ticker stream.
struct TickerSubscription {
  std::string context;  // a text the adapter shows in its stream span
  std::vector<std::string> symbols;
  bool book_tickers = false;
};

// The cells of a ticker stream: running flag, an update counter and a stop flag.
struct TickerStreamHandle {
  std::shared_ptr<std::atomic<bool>> running = std::make_shared<std::atomic<bool>>(true);
  std::shared_ptr<std::atomic<std::uint64_t>> counter =
      std::make_shared<std::atomic<std::uint64_t>>(0);
  std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<void> task;  // the stream's hold; none when nothing runs
};

// The inputs of a trade worker (the account's order-command loop).
struct TradeWorkerInputs {
  account::RegistryHandle books;
};

// The handle of a running trade worker; dropping it stops the worker.
struct TradeWorkerHandle {
  std::shared_ptr<void> task;
};

// What the GUI keeps of one pending account event (an order rejection, a fill notice...).
struct AccountEvent {
  std::string api_key;
  std::string symbol;
  std::string message;

  friend bool operator==(const AccountEvent&, const AccountEvent&) = default;
};

}  // namespace vantrell::core::exchanges
