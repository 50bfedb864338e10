#pragma once
// Binance's public market streams: the order book with its snapshot resynchronisation, the
// aggregated trades into the book's tape, the chart candles, the best offer of one symbol and
// the futures book tickers of many symbols. Each body runs one connection for the stream
// runner on the shared stream driver (core/exchanges/common/stream_driver.h), giving only the
// address, the subscribe frame, the frame reader and the idle limit; it ends only with an
// error, so the runner reconnects. An error reply on a market connection refuses a
// subscription and ends the connection.
//
// Order book, per connection: a REST bootstrap fills an empty slot early (500 levels), the
// depth stream is subscribed, the book is made live and a snapshot is fetched while updates
// are buffered (the shared DepthBookDriver: nothing after a gap is applied before the next
// snapshot). Snapshot fetches of a subscription are one at a time and one per cool-down
// (`snapshot_in_flight` stays set for a second after each fetch); a gap found while it is set
// is fetched when the cool-down is over.
//
// Idle limits (every stream has one, so a silent connection is noticed): order book 180 s,
// trades 600 s on spot and 15 s on futures (where the mark price arrives every second), chart
// 15 s on futures and 60 s on spot (candles are pushed every two seconds), best offer and book
// tickers 600 s. Past the limit "Binance WS idle — no frames, reconnecting" (idle_secs) is
// logged and the connection ends with "WS idle timeout".
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/async/async.h"
#include "core/account/registry.h"
#include "core/account/snapshot.h"
#include "core/book_ticker/book_ticker.h"
#include "core/exchanges/api/exchange_api.h"
#include "core/exchanges/binance_api/market_data.h"
#include "core/exchanges/common/depth_resync.h"
#include "core/exchanges/common/depth_stream.h"
#include "core/market/shared_charts.h"
#include "core/stream/book_subscription.h"
#include "core/stream/idle.h"
#include "core/stream/runner.h"
#include "core/stream/tickers.h"
#include "exchanges/binance/ws/commands.h"

namespace vantrell {
class Runtime;
}
namespace vantrell::exchange_core {
class ProxyProvider;
}

namespace vantrell::core::exchanges::binance_api {

using BookControl = common::BookControl;
using TradesControl = stream::StreamControl<std::monostate>;
using BestOfferControl = stream::StreamControl<stream::BestOfferSlot>;
using BookTickerSlot =
    book_ticker::BookTickerSlot<::vantrell::exchanges::binance::BinanceStreamCommand>;

inline constexpr stream::Duration kOrderBookIdleLimit = std::chrono::seconds(180);
inline constexpr stream::Duration kSpotTradesIdleLimit = std::chrono::seconds(600);
inline constexpr stream::Duration kFuturesTradesIdleLimit = std::chrono::seconds(15);
inline constexpr stream::Duration kFuturesChartIdleLimit = std::chrono::seconds(15);
inline constexpr stream::Duration kSpotChartIdleLimit = std::chrono::seconds(60);
inline constexpr stream::Duration kBookTickerIdleLimit = std::chrono::seconds(600);
inline constexpr stream::Duration kSnapshotCooldown = std::chrono::seconds(1);

// "<symbol>@aggTrade", "<symbol>@markPrice@1s", "<symbol>@bookTicker" (lower-case symbol).
std::string agg_trade_stream_name(std::string_view symbol);
std::string mark_price_stream_name(std::string_view symbol);
std::vector<std::string> book_ticker_stream_names(const std::vector<std::string>& symbols);
::vantrell::exchanges::binance::BinanceStreamCommand make_book_ticker_subscribe(
    std::vector<std::string> symbols);
::vantrell::exchanges::binance::BinanceStreamCommand make_book_ticker_unsubscribe(
    std::vector<std::string> symbols);

// ---- order book ---------------------------------------------------------------------------

// A depth snapshot of `limit` levels (the REST request, or a test's stand-in).
using DepthFetch =
    std::function<Awaitable<ApiResult<::vantrell::exchanges::binance::records::OrderBook>>(
        std::uint32_t limit)>;
DepthFetch rest_depth_fetch(MarketType market, MarketClient client, std::string symbol);

// The account's orders merged into every book the stream places (none: no account).
using AccountSnapshotSource = std::function<std::optional<account::AccountSnapshot>()>;

struct BookStreamContext {
  MarketType market = MarketType::Spot;
  std::string symbol;  // as Binance writes it; lower-cased for the stream name
  order_book::OrderBookState book_template;
  std::shared_ptr<exchange_core::ProxyProvider> proxy;
  DepthFetch fetch_depth;
  AccountSnapshotSource account_snapshot;
  std::shared_ptr<common::FetchGate> snapshot_in_flight = std::make_shared<common::FetchGate>(0);
  // Handed to every connect and carried by every book of the subscription.
  stream::SharedBookCell shared_cell = std::make_shared<std::atomic<std::uint64_t>>(0);
  stream::Duration idle_limit = kOrderBookIdleLimit;
  stream::Duration cooldown = kSnapshotCooldown;
};

// One subscription's order-book stream: the context and the book driver that every
// connection of the subscription shares (one connection runs at a time).
class OrderBookStream {
 public:
  OrderBookStream(BookStreamContext context, BookControl control);

  Awaitable<stream::ConnectionResult> run_connection(stream::StreamCells cells,
                                                     stream::StreamEnv env);

  const BookControl& control() const { return control_; }
  const BookStreamContext& context() const { return context_; }
  // Depth updates handled so far (each counted once its fetch decision is made).
  std::uint64_t updates_handled() const { return resync_.updates_handled(); }

 private:
  void place_template_before_connect();
  void start_bootstrap(const stream::StreamCells& cells, const stream::StreamEnv& env);
  void merge_account_into_live_book();

  BookStreamContext context_;
  BookControl control_;
  common::DepthResync resync_;
};

// ---- trades, chart, best offer, book tickers ----------------------------------------------

struct TradesStreamContext {
  MarketType market = MarketType::Spot;
  std::string symbol;
  std::shared_ptr<exchange_core::ProxyProvider> proxy;
  BookControl book;  // the order-book stream's slot of the same subscription
  stream::Duration idle_limit = kSpotTradesIdleLimit;
};
Awaitable<stream::ConnectionResult> run_trades_connection(TradesStreamContext context,
                                                          stream::StreamCells cells,
                                                          stream::StreamEnv env);

using CandleFetch = std::function<Awaitable<ApiResult<std::vector<Candle>>>()>;

struct ChartStreamContext {
  MarketType market = MarketType::Spot;
  Symbol symbol;
  TimeFrame time_frame;
  std::shared_ptr<exchange_core::ProxyProvider> proxy;
  CandleFetch fetch_candles;  // the seed: the newest candles over REST
  market::ChartCells chart;
  stream::Duration idle_limit = kSpotChartIdleLimit;
};
Awaitable<stream::ConnectionResult> run_chart_connection(ChartStreamContext context,
                                                         stream::StreamCells cells,
                                                         stream::StreamEnv env);

struct BestOfferStreamContext {
  MarketType market = MarketType::Spot;
  std::string symbol;
  std::shared_ptr<exchange_core::ProxyProvider> proxy;
  BestOfferControl control;
  std::shared_ptr<std::atomic<std::uint64_t>> published;  // counts published offers (optional)
  stream::Duration idle_limit = kBookTickerIdleLimit;
};
Awaitable<stream::ConnectionResult> run_best_offer_connection(BestOfferStreamContext context,
                                                              stream::StreamCells cells,
                                                              stream::StreamEnv env);

struct BookTickerStreamContext {
  MarketType market = MarketType::Futures;
  std::shared_ptr<exchange_core::ProxyProvider> proxy;
  std::shared_ptr<BookTickerSlot> slot;
  stream::Duration idle_limit = kBookTickerIdleLimit;
};
Awaitable<stream::ConnectionResult> run_book_ticker_connection(BookTickerStreamContext context,
                                                               stream::StreamCells cells,
                                                               stream::StreamEnv env);

// ---- the adapter's market streams ---------------------------------------------------------

// What BinanceApi keeps of its public streams: the chart sessions (in the caller's
// SharedCharts), the best-offer streams and the futures book-ticker feed (started on first
// use). A pane's order book and its trades stream go into the adapter's order-book registry
// (core/account/registry.h) under the pane's subscription key, so the account code reaches the
// very book the stream publishes. Streams run on the runtime that was current when this was
// made; without one nothing is started.
class BinanceMarketStreams {
 public:
  BinanceMarketStreams(MarketType market, MarketClient client,
                       std::shared_ptr<exchange_core::ProxyProvider> proxy,
                       std::shared_ptr<account::OrderBookRegistry> books,
                       stream::StreamEnv env = stream::StreamEnv::system());
  ~BinanceMarketStreams();
  BinanceMarketStreams(const BinanceMarketStreams&) = delete;
  BinanceMarketStreams& operator=(const BinanceMarketStreams&) = delete;

  // Starts the "Order book" and "Trades" streams of the subscription (`symbol` gives the tick
  // of the book; none: nothing starts) and registers them with their book. A key that is
  // registered keeps its streams; the handle then carries the registered book.
  OrderBookSubscriptionHandle subscribe_order_book(const OrderBookSubscription& subscription,
                                                   const Symbol* symbol,
                                                   AccountSnapshotSource account);
  // Removes every book of the subscriber from the registry; their streams stop.
  void unsubscribe_order_book(std::string_view symbol, const stream::SubscriberKey& subscriber);

  market::ChartHandle subscribe_chart(ChartSubscription subscription);
  TickerStreamHandle subscribe_tickers(TickerSubscription subscription);

  // Futures: the book tickers stored since the last take (the feed starts on the first call);
  // spot keeps no such table.
  std::optional<book_ticker::BookTickerQuotes> take_book_tickers();
  // The futures feed's slot for the position-symbol sync (starts the feed); none on spot.
  std::shared_ptr<BookTickerSlot> book_tickers();

  // Test seams: the snapshot fetch and the candle seed used by later subscriptions.
  void set_depth_fetch_factory(std::function<DepthFetch(std::string symbol)> factory);
  void set_cooldown(stream::Duration cooldown) { cooldown_ = cooldown; }
  void set_retry_policy(stream::RetryPolicy policy) { retry_policy_ = policy; }

 private:
  MarketType market_;
  MarketClient client_;
  std::shared_ptr<exchange_core::ProxyProvider> proxy_;
  stream::StreamEnv env_;
  Runtime* runtime_ = nullptr;
  std::function<DepthFetch(std::string symbol)> depth_fetch_factory_;
  stream::Duration cooldown_ = kSnapshotCooldown;
  stream::RetryPolicy retry_policy_ = stream::RetryPolicy::standard();
  std::shared_ptr<account::OrderBookRegistry> books_;

  std::mutex book_tickers_mutex_;
  std::shared_ptr<BookTickerSlot> book_ticker_slot_;
  std::shared_ptr<void> book_ticker_stream_;
};

}  // namespace vantrell::core::exchanges::binance_api
