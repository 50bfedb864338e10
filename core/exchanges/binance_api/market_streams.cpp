#include "core/exchanges/binance_api/market_streams.h"

#include <fmt/format.h>

#include <utility>
#include <variant>

#include "base/async/runtime.h"
#include "base/async/select.h"
#include "base/log/log.h"
#include "core/alerts/trade_alerts.h"
#include "core/exchanges/binance_api/order_book.h"
#include "core/exchanges/common/sessions.h"
#include "core/exchanges/common/stream_driver.h"
#include "core/exchanges/common/tracker.h"
#include "core/order_book/merge.h"
#include "core/stream/connection_errors.h"
#include "core/stream/span_task.h"
#include "core/stream/start.h"
#include "exchanges/binance/ws/ws.h"

namespace vantrell::core::exchanges::binance_api {

namespace binance = ::vantrell::exchanges::binance;
namespace records = ::vantrell::exchanges::binance::records;
using stream::ConnectionResult;
using stream::StreamStatus;

namespace {

constexpr std::string_view kWsTarget = "vantrell_core::exchanges::binance_api::ws";
constexpr std::string_view kBookTarget = "vantrell_core::exchanges::binance_api::ws::order_book";
constexpr std::string_view kTradesTarget = "vantrell_core::exchanges::binance_api::ws::trades";
constexpr std::string_view kChartTarget = "vantrell_core::exchanges::binance_api::ws::chart";
constexpr std::string_view kBestOfferTarget =
    "vantrell_core::exchanges::binance_api::ws::best_offer";
constexpr std::string_view kBookTickerTarget =
    "vantrell_core::exchanges::binance_api::ws::book_ticker";

using MarketSpec = common::StreamSpec<binance::BinanceMarketStream, binance::BinanceStreamCommand>;
using MarketLink = MarketSpec::Link;
using common::FrameStep;

constexpr std::string_view kIdleMessage = "Binance WS idle — no frames, reconnecting";

binance::BinanceStreamCommand subscribe_command(std::vector<std::string> names) {
  binance::BinanceStreamCommand command;
  command.method = binance::StreamMethod::Subscribe;
  command.params = std::move(names);
  return command;
}

// A market connection sends nothing but subscriptions: an error reply refuses one.
common::ErrorStep classify_market_error(const binance::BinanceError& error) {
  if (error.is<binance::binance_error::Binance>()) return common::ErrorStep::Refused;
  return common::default_error_step(error);
}

// What every Binance market stream shares: the market's address for the kind of data, one
// subscribe frame with the stream names, the idle limit and Binance's idle warning.
MarketSpec market_spec(MarketType market, binance::MarketStreamKind kind,
                       std::shared_ptr<exchange_core::ProxyProvider> proxy, std::string_view target,
                       std::vector<std::string> names, stream::Duration idle_limit) {
  MarketSpec spec;
  spec.log_target = target;
  spec.connect = [m = connector_market_of(market), kind,
                  proxy = std::move(proxy)](Receiver<binance::BinanceStreamCommand> rx) {
    return common::box_connect(binance::connect_market_stream(m, kind, proxy, std::move(rx)));
  };
  spec.subscribe.push_back(subscribe_command(std::move(names)));
  spec.idle_limit = idle_limit;
  spec.idle_message = kIdleMessage;
  spec.idle_log_target = kWsTarget;
  spec.classify = &classify_market_error;
  return spec;
}

}  // namespace

// ---- names and commands ---------------------------------------------------------------------

std::string agg_trade_stream_name(std::string_view symbol) {
  return market_stream_name(symbol, "@aggTrade");
}

std::string mark_price_stream_name(std::string_view symbol) {
  return market_stream_name(symbol, "@markPrice@1s");
}

std::vector<std::string> book_ticker_stream_names(const std::vector<std::string>& symbols) {
  std::vector<std::string> out;
  out.reserve(symbols.size());
  for (const auto& s : symbols) out.push_back(market_stream_name(s, "@bookTicker"));
  return out;
}

binance::BinanceStreamCommand make_book_ticker_subscribe(std::vector<std::string> symbols) {
  return subscribe_command(book_ticker_stream_names(symbols));
}

binance::BinanceStreamCommand make_book_ticker_unsubscribe(std::vector<std::string> symbols) {
  auto command = subscribe_command(book_ticker_stream_names(symbols));
  command.method = binance::StreamMethod::Unsubscribe;
  return command;
}

// ---- order book -----------------------------------------------------------------------------

DepthFetch rest_depth_fetch(MarketType market, MarketClient client, std::string symbol) {
  return [market, client = std::move(client), symbol = std::move(symbol)](
             std::uint32_t limit) -> Awaitable<ApiResult<records::OrderBook>> {
    return [](binance::BinanceMarket m, MarketClient c, std::string s,
              std::uint32_t l) -> Awaitable<ApiResult<records::OrderBook>> {
      auto depth = co_await binance::get_depth(m, std::move(c), std::move(s), l);
      if (!depth) co_return std::unexpected(ErrorBox(std::move(depth.error())));
      co_return std::move(*depth);
    }(connector_market_of(market), client, symbol, limit);
  };
}

namespace {

std::uint32_t resync_limit(MarketType market) {
  return market == MarketType::Spot ? kSpotResyncDepthLimit : kFuturesResyncDepthLimit;
}

// The book with the account's orders merged in (the account's lock is the source's own and
// is released before any book slot is locked).
void merge_account(order_book::OrderBookState& book, const AccountSnapshotSource& account) {
  if (!account) return;
  if (auto snapshot = account()) order_book::merge_account_orders(book, *snapshot);
}

Awaitable<void> bootstrap_task(DepthFetch fetch, std::string symbol,
                               order_book::OrderBookState book, AccountSnapshotSource account,
                               BookControl control,
                               std::shared_ptr<std::atomic<std::uint64_t>> attempts,
                               std::uint64_t generation, [[maybe_unused]] common::FetchHold hold,
                               stream::StreamEnv env, stream::Duration cooldown) {
  // `hold` lives in the task's frame: the gate is held until the task ends.
  auto fetching = fetch(kBootstrapDepthLimit);
  auto snapshot = co_await std::move(fetching);
  if (!snapshot) {
    VLOG_WARN(kBookTarget, "Binance REST OB bootstrap failed", kv_debug("symbol", symbol),
              kv("error", snapshot.error().to_string()));
    co_await env.sleep(cooldown);
    co_return;
  }
  const order_book::DepthMessage message = depth_snapshot_message(*snapshot);
  if (auto applied = order_book::order_book_apply_snapshot(book, message); !applied) {
    VLOG_ERROR(kBookTarget, "Binance REST OB bootstrap apply failed",
               kv("error", applied.error().message));
    co_return;
  }
  merge_account(book, account);
  bool stored = false;
  {
    auto slot = control.slot->lock();
    if (attempts->load(std::memory_order_acquire) == generation &&
        slot.status() == StreamStatus::Empty && !slot.value()) {
      slot.value() = std::move(book);
      slot.set_status(StreamStatus::Live);
      stored = true;
    }
  }
  if (!stored) co_return;  // a connection placed a book first, or a newer one began
  control.raise_updated();
  control.raise_status_changed();
  VLOG_INFO(kBookTarget, "Binance OB bootstrapped from REST", kv_debug("symbol", symbol));
  co_await env.sleep(cooldown);
}

using BookEvent = common::DepthResync::Event;

}  // namespace

namespace {
// Every book of the subscription carries its shared cell.
BookStreamContext with_shared_cell(BookStreamContext context) {
  context.book_template.shared_handle = context.shared_cell;
  return context;
}

// The snapshot of the resync and of a gap: the market's resync depth as a snapshot message.
common::DepthSnapshotFetch snapshot_fetch(const BookStreamContext& context) {
  return
      [fetch = context.fetch_depth,
       limit = resync_limit(context.market)]() -> Awaitable<ApiResult<order_book::DepthMessage>> {
        return [](DepthFetch f, std::uint32_t l) -> Awaitable<ApiResult<order_book::DepthMessage>> {
          auto fetching = f(l);
          auto book = co_await std::move(fetching);
          if (!book) co_return std::unexpected(std::move(book.error()));
          co_return depth_snapshot_message(*book);
        }(fetch, limit);
      };
}

}  // namespace

OrderBookStream::OrderBookStream(BookStreamContext context, BookControl control)
    : context_(with_shared_cell(std::move(context))),
      control_(std::move(control)),
      resync_(common::DepthBookDriver(control_, context_.book_template,
                                      depth_sync_policy(context_.market)),
              snapshot_fetch(context_), context_.snapshot_in_flight, context_.cooldown, kBookTarget,
              [] { return VSPAN_INFO(kBookTarget, "Snapshot updater"); }) {}

void OrderBookStream::place_template_before_connect() {
  if (context_.book_template.sync_state == 255) return;
  {
    auto slot = control_.slot->lock();
    if (slot.status() != StreamStatus::Empty || slot.value()) return;
  }
  order_book::OrderBookState book = context_.book_template;
  merge_account(book, context_.account_snapshot);
  {
    auto slot = control_.slot->lock();
    if (slot.status() != StreamStatus::Empty || slot.value()) return;
    slot.value() = std::move(book);
    slot.set_status(StreamStatus::Live);
  }
  control_.raise_updated();
  control_.raise_status_changed();
}

void OrderBookStream::start_bootstrap(const stream::StreamCells& cells,
                                      const stream::StreamEnv& env) {
  {
    auto slot = control_.slot->lock();
    if (slot.status() != StreamStatus::Empty || slot.value()) return;
  }
  const std::uint64_t generation = cells.attempts->load(std::memory_order_acquire);
  spawn(bootstrap_task(context_.fetch_depth, context_.symbol, context_.book_template,
                       context_.account_snapshot, control_, cells.attempts, generation,
                       common::FetchHold(context_.snapshot_in_flight), env, context_.cooldown))
      .detach();
}

void OrderBookStream::merge_account_into_live_book() {
  if (!context_.account_snapshot) return;
  auto snapshot = context_.account_snapshot();
  if (!snapshot) return;
  bool merged = false;
  {
    auto slot = control_.slot->lock();
    if (slot.status() == StreamStatus::Live && slot.value()) {
      order_book::merge_account_orders(*slot.value(), *snapshot);
      merged = true;
    }
  }
  if (merged) control_.raise_updated();
}

Awaitable<ConnectionResult> OrderBookStream::run_connection(stream::StreamCells cells,
                                                            stream::StreamEnv env) {
  place_template_before_connect();
  start_bootstrap(cells, env);

  std::vector<std::string> names{depth_stream_name(context_.symbol)};
  MarketSpec spec = market_spec(context_.market, binance::MarketStreamKind::BookData,
                                context_.proxy, kBookTarget, std::move(names), context_.idle_limit);
  // The order-book connect keeps the subscription's shared handle current with its round trip.
  spec.connect = [m = connector_market_of(context_.market), proxy = context_.proxy,
                  cell = context_.shared_cell](Receiver<binance::BinanceStreamCommand> rx) {
    return common::box_connect(binance::connect_book_stream(m, proxy, std::move(rx), cell));
  };
  // The depth updates go to the resync, which runs the read loop beside its snapshot fetches.
  auto events = std::make_shared<Sender<BookEvent>>();
  spec.read = [events, buffers = resync_.level_buffers()](records::PublicData& data,
                                                          MarketLink&) {
    if (auto* update = std::get_if<records::OrderBookUpdate>(&data)) {
      common::DepthUpdateEvent event{depth_update_message(*update, buffers.get())};
      (void)events->send(BookEvent(std::move(event)));
    }
    return FrameStep::next();
  };
  spec.run_reading = [this, events, env](common::ReadLoop loop) {
    common::DepthResync::Reader reader = [events, loop](Sender<BookEvent> tx) {
      *events = std::move(tx);
      return loop();
    };
    return resync_.run(std::move(reader), env, [this] { merge_account_into_live_book(); });
  };
  co_return co_await common::run_stream_connection(std::move(spec), std::move(cells),
                                                   std::move(env));
}

// ---- trades ---------------------------------------------------------------------------------

Awaitable<ConnectionResult> run_trades_connection(TradesStreamContext context,
                                                  stream::StreamCells cells,
                                                  stream::StreamEnv env) {
  std::vector<std::string> names{agg_trade_stream_name(context.symbol)};
  // The mark price comes every second and keeps a quiet symbol's short deadline off.
  if (context.market != MarketType::Spot) names.push_back(mark_price_stream_name(context.symbol));
  MarketSpec spec = market_spec(context.market, binance::MarketStreamKind::TradeData, context.proxy,
                                kTradesTarget, std::move(names), context.idle_limit);
  spec.mark_live = true;
  spec.read = [book = context.book](records::PublicData& data, MarketLink&) {
    const auto* trade = std::get_if<records::MarketAggTrade>(&data);
    if (!trade) return FrameStep::next();
    const order_book::MarketTrade print{trade->time, trade->price, trade->qty,
                                        trade->buyer_is_maker};
    bool recorded = false;
    {
      auto slot = book.slot->lock();
      if (slot.status() == StreamStatus::Live && slot.value()) {
        alerts::check_trade_alerts(*slot.value(), print);
        recorded = true;
      }
    }
    if (recorded) book.raise_updated();
    return FrameStep::next();
  };
  co_return co_await common::run_stream_connection(std::move(spec), std::move(cells),
                                                   std::move(env));
}

// ---- chart ----------------------------------------------------------------------------------

namespace {

Awaitable<ConnectionResult> seed_chart(const ChartStreamContext& context) {
  auto fetching = context.fetch_candles();
  auto candles = co_await std::move(fetching);
  if (!candles) co_return std::unexpected(std::move(candles.error()));
  auto series = market::build_chart_series(std::move(*candles), context.symbol,
                                           context.time_frame.interval, context.time_frame.unit);
  if (!series) co_return std::unexpected(ErrorBox(series.error()));
  common::reseed_chart(context.chart, std::move(*series));
  co_return ConnectionResult{};
}

void merge_kline(const market::ChartCells& chart, const records::Kline& kline) {
  const Candle candle = candle_from_kline(kline);
  chart.with_series(
      [&](market::ChartSeries& series) { (void)market::merge_kline_into_series(series, candle); });
}

void merge_trade(const market::ChartCells& chart, const records::MarketAggTrade& trade) {
  const market::CandleTrade print{trade.time, trade.price, trade.qty};
  chart.with_series(
      [&](market::ChartSeries& series) { (void)market::merge_trade_into_series(series, print); });
}

// The first candle of a connection: the second seed, the candle, then the trades.
Awaitable<ConnectionResult> seed_then_merge(std::shared_ptr<const ChartStreamContext> context,
                                            records::Kline kline,
                                            std::function<bool(MarketLink&)> go_live,
                                            MarketLink* link) {
  auto seeding = seed_chart(*context);
  auto seeded = co_await std::move(seeding);
  if (!seeded) co_return seeded;
  merge_kline(context->chart, kline);
  if (!go_live(*link)) co_return std::unexpected(ErrorBox::from_text("Command channel closed"));
  co_return ConnectionResult{};
}

}  // namespace

Awaitable<ConnectionResult> run_chart_connection(ChartStreamContext context,
                                                 stream::StreamCells cells, stream::StreamEnv env) {
  std::vector<std::string> names{kline_stream_name(context.symbol.symbol, context.time_frame)};
  if (context.market != MarketType::Spot) {
    names.push_back(mark_price_stream_name(context.symbol.symbol));
  }
  auto shared = std::make_shared<const ChartStreamContext>(std::move(context));
  MarketSpec spec = market_spec(shared->market, binance::MarketStreamKind::TradeData, shared->proxy,
                                kChartTarget, std::move(names), shared->idle_limit);
  spec.mark_live = true;
  // The seed, then the first deadline.
  spec.on_connected = [shared](MarketLink&) { return FrameStep::then(seed_chart(*shared)); };
  // The candles, and the trades once the first candle of the connection is in.
  auto live = std::make_shared<bool>(false);
  auto go_live = [shared, live](MarketLink& link) {
    *live = true;
    link.restart_idle_deadline();
    std::vector<std::string> trades{agg_trade_stream_name(shared->symbol.symbol)};
    return link.send(subscribe_command(std::move(trades)));
  };
  spec.read = [shared, live, go_live](records::PublicData& data, MarketLink& link) {
    if (const auto* kline = std::get_if<records::KlineEvent>(&data)) {
      if (*live) {
        merge_kline(shared->chart, kline->kline);
        return FrameStep::next();
      }
      // The first candle of the connection: seed again so that nothing between the first
      // seed and this event is missing, then merge it and take the trades as well.
      return FrameStep::then(seed_then_merge(shared, kline->kline, go_live, &link));
    }
    if (const auto* trade = std::get_if<records::MarketAggTrade>(&data)) {
      if (*live) merge_trade(shared->chart, *trade);
    }
    return FrameStep::next();
  };
  // The trades are asked for even when the stream ends before the first candle.
  spec.on_end = [live, go_live](const ConnectionResult& result, MarketLink& link) {
    if (!*live && !result && result.error().is<stream::ConnectionClosed>()) (void)go_live(link);
  };
  co_return co_await common::run_stream_connection(std::move(spec), std::move(cells),
                                                   std::move(env));
}

// ---- best offer -----------------------------------------------------------------------------

Awaitable<ConnectionResult> run_best_offer_connection(BestOfferStreamContext context,
                                                      stream::StreamCells cells,
                                                      stream::StreamEnv env) {
  std::vector<std::string> names{market_stream_name(context.symbol, "@bookTicker")};
  MarketSpec spec = market_spec(context.market, binance::MarketStreamKind::BookData, context.proxy,
                                kBestOfferTarget, std::move(names), context.idle_limit);
  auto publisher = std::make_shared<stream::BestOfferPublisher>(context.control);
  spec.read = [publisher, published = context.published](records::PublicData& data, MarketLink&) {
    const auto* ticker = std::get_if<records::BookTicker>(&data);
    if (!ticker) return FrameStep::next();
    // Spot book tickers carry no time: the time of arrival stands in.
    stream::BestOffer offer{ticker->symbol, ticker->bid_price, ticker->ask_price,
                            ticker->time.value_or(utc_now())};
    if (publisher->publish(std::move(offer)) && published) {
      published->fetch_add(1, std::memory_order_acq_rel);
    }
    return FrameStep::next();
  };
  co_return co_await common::run_stream_connection(std::move(spec), std::move(cells),
                                                   std::move(env));
}

// ---- book tickers ---------------------------------------------------------------------------

namespace {

// Marks the shared book-ticker state disconnected when the connection ends, however it ends.
struct BookTickerDisconnect {
  std::shared_ptr<BookTickerSlot> slot;
  ~BookTickerDisconnect() {
    if (slot) book_ticker::book_ticker_disconnected(*slot);
  }
};

}  // namespace

Awaitable<ConnectionResult> run_book_ticker_connection(BookTickerStreamContext context,
                                                       stream::StreamCells cells,
                                                       stream::StreamEnv env) {
  // The address carries no topic: the symbols are subscribed through the shared state.
  MarketSpec spec = market_spec(context.market, binance::MarketStreamKind::BookData, context.proxy,
                                kBookTickerTarget, {}, context.idle_limit);
  spec.subscribe.clear();
  BookTickerDisconnect disconnect;
  spec.on_connected = [&disconnect, slot = context.slot](MarketLink& link) {
    book_ticker::book_ticker_connected(*slot, link.commands(), &make_book_ticker_subscribe,
                                       &make_book_ticker_unsubscribe);
    disconnect.slot = slot;
    stream::set_stream_status(link.cells(), StreamStatus::Live);
    return FrameStep::next();
  };
  spec.read = [slot = context.slot](records::PublicData& data, MarketLink&) {
    const auto* ticker = std::get_if<records::BookTicker>(&data);
    if (!ticker) return FrameStep::next();
    book_ticker::BookTickerQuote quote{ticker->symbol, ticker->bid_price, ticker->ask_price};
    (void)book_ticker::book_ticker_quote(*slot, std::move(quote));
    return FrameStep::next();
  };
  co_return co_await common::run_stream_connection(std::move(spec), std::move(cells),
                                                   std::move(env));
}

// ---- the adapter's market streams -----------------------------------------------------------

BinanceMarketStreams::BinanceMarketStreams(MarketType market, MarketClient client,
                                           std::shared_ptr<exchange_core::ProxyProvider> proxy,
                                           std::shared_ptr<account::OrderBookRegistry> books,
                                           stream::StreamEnv env)
    : market_(market),
      client_(std::move(client)),
      proxy_(std::move(proxy)),
      env_(std::move(env)),
      runtime_(Runtime::current()),
      books_(std::move(books)) {}

BinanceMarketStreams::~BinanceMarketStreams() = default;

void BinanceMarketStreams::set_depth_fetch_factory(
    std::function<DepthFetch(std::string symbol)> factory) {
  depth_fetch_factory_ = std::move(factory);
}

namespace {

std::string exchange_label(MarketType market) {
  return stream::exchange_text(Exchange{ExchangeName::Binance, market});
}

stream::SpanFields symbol_fields(std::string_view symbol) {
  return stream::SpanFields{{"symbol", std::string(symbol)}};
}

// The streams that feed one registered book: dropping them stops both.
struct BookStreams {
  stream::StreamHandle<std::optional<order_book::OrderBookState>> order_book;
  stream::StreamHandle<std::monostate> trades;
};

}  // namespace

OrderBookSubscriptionHandle BinanceMarketStreams::subscribe_order_book(
    const OrderBookSubscription& subscription, const Symbol* symbol,
    AccountSnapshotSource account) {
  OrderBookSubscriptionHandle handle;
  const auto key = common::subscription_key(subscription);
  if (auto existing = books_->find(key)) {
    handle.book = *existing;
    auto slot = existing->slot->lock();
    if (slot.value() && slot.value()->shared_handle) {
      handle.shared_cell = std::static_pointer_cast<std::atomic<std::uint64_t>>(
          std::const_pointer_cast<void>(slot.value()->shared_handle));
    }
    return handle;
  }
  if (!symbol || !runtime_) {
    handle.shared_cell = std::make_shared<std::atomic<std::uint64_t>>(0);
    if (!symbol) {
      VLOG_ERROR(kBookTarget, "Order book subscription for an unknown symbol",
                 kv_debug("symbol", subscription.symbol));
    }
    return handle;
  }
  auto book = order_book::order_book_new(*symbol, order_book::OrderBookSettings{});
  if (!book) {
    VLOG_ERROR(kBookTarget, "Order book subscription refused", kv("error", book.error()),
               kv_debug("symbol", subscription.symbol));
    handle.shared_cell = std::make_shared<std::atomic<std::uint64_t>>(0);
    return handle;
  }

  BookStreamContext context;
  context.market = market_;
  context.symbol = subscription.symbol;
  context.book_template = std::move(*book);
  context.proxy = proxy_;
  context.fetch_depth = depth_fetch_factory_
                            ? depth_fetch_factory_(subscription.symbol)
                            : rest_depth_fetch(market_, client_, subscription.symbol);
  context.account_snapshot = std::move(account);
  context.cooldown = cooldown_;
  handle.shared_cell = context.shared_cell;
  auto book_control = stream::new_stream_control<std::optional<order_book::OrderBookState>>();
  auto book_stream = std::make_shared<OrderBookStream>(std::move(context), book_control);

  stream::StreamKindFns book_fns;
  book_fns.stream_type = "Order book";
  book_fns.span_fields = [s = subscription.symbol] { return symbol_fields(s); };
  book_fns.run_connection = [book_stream](const stream::StreamCells& cells,
                                          const stream::StreamEnv& env) {
    return book_stream->run_connection(cells, env);
  };
  book_fns.describe = [s = subscription.symbol, m = market_] {
    return fmt::format("{} order book {}", exchange_label(m), s);
  };
  auto book_handle =
      stream::start_stream(stream::make_stream_kind(std::move(book_fns)), book_control,
                           retry_policy_, exchange_label(market_), env_, runtime_);

  TradesStreamContext trades;
  trades.market = market_;
  trades.symbol = subscription.symbol;
  trades.proxy = proxy_;
  trades.book = book_control;
  trades.idle_limit = market_ == MarketType::Spot ? kSpotTradesIdleLimit : kFuturesTradesIdleLimit;
  stream::StreamKindFns trades_fns;
  trades_fns.stream_type = "Trades";
  trades_fns.span_fields = [s = subscription.symbol] { return symbol_fields(s); };
  trades_fns.run_connection = [trades](const stream::StreamCells& cells,
                                       const stream::StreamEnv& env) {
    return run_trades_connection(trades, cells, env);
  };
  trades_fns.describe = [s = subscription.symbol, m = market_] {
    return fmt::format("{} trades {}", exchange_label(m), s);
  };
  auto trades_handle = stream::start_stream(stream::make_stream_kind(std::move(trades_fns)),
                                            stream::new_stream_control<std::monostate>(),
                                            retry_policy_, exchange_label(market_), env_, runtime_);
  account::BookEntry entry;
  entry.book = book_control;
  entry.streams = std::make_shared<BookStreams>(std::move(book_handle), std::move(trades_handle));
  handle.book = books_->add(key, std::move(entry));
  return handle;
}

void BinanceMarketStreams::unsubscribe_order_book(std::string_view symbol,
                                                  const stream::SubscriberKey& subscriber) {
  // The pane's books go together, whatever their symbol (the registry's rule).
  (void)symbol;
  books_->remove(subscriber);
}

market::ChartHandle BinanceMarketStreams::subscribe_chart(ChartSubscription subscription) {
  market::ChartSession session;
  session.cells = market::ChartCells::create();
  const TimeFrame time_frame{subscription.unit, subscription.interval};
  if (runtime_) {
    ChartStreamContext context;
    context.market = market_;
    context.symbol = subscription.symbol;
    context.time_frame = time_frame;
    context.proxy = proxy_;
    context.chart = session.cells;
    context.idle_limit = market_ == MarketType::Spot ? kSpotChartIdleLimit : kFuturesChartIdleLimit;
    context.fetch_candles = [m = market_, c = client_, s = subscription.symbol.symbol,
                             time_frame]() {
      std::optional<std::uint32_t> default_count;
      return fetch_klines_body(m, c, s, time_frame, default_count);
    };
    stream::StreamKindFns fns;
    fns.stream_type = "Chart";
    fns.span_fields = [s = subscription.symbol.symbol] { return symbol_fields(s); };
    fns.run_connection = [context](const stream::StreamCells& cells, const stream::StreamEnv& env) {
      return run_chart_connection(context, cells, env);
    };
    fns.describe = [s = subscription.symbol.symbol, m = market_, time_frame] {
      return fmt::format("{} chart {} {}", exchange_label(m), s, time_frame.to_string());
    };
    auto handle = stream::start_stream(stream::make_stream_kind(std::move(fns)),
                                       stream::new_stream_control<std::monostate>(), retry_policy_,
                                       exchange_label(market_), env_, runtime_);
    session.task = market::ChartTask(std::move(handle));
  }
  if (!subscription.charts) return market::ChartHandle{session.cells};
  return subscription.charts->add(subscription.pane, subscription.slot, std::move(session));
}

TickerStreamHandle BinanceMarketStreams::subscribe_tickers(TickerSubscription subscription) {
  TickerStreamHandle handle;
  if (!runtime_) {
    handle.running->store(false);
    return handle;
  }
  auto streams = std::make_shared<std::vector<stream::StreamHandle<stream::BestOfferSlot>>>();
  for (const auto& symbol : subscription.symbols) {
    BestOfferStreamContext context;
    context.market = market_;
    context.symbol = symbol;
    context.proxy = proxy_;
    context.control = stream::new_stream_control<stream::BestOfferSlot>();
    context.published = handle.counter;
    stream::StreamKindFns fns;
    fns.stream_type = "Book tickers";
    fns.span_fields = [symbol] { return symbol_fields(symbol); };
    fns.run_connection = [context](const stream::StreamCells& cells, const stream::StreamEnv& env) {
      return run_best_offer_connection(context, cells, env);
    };
    fns.describe = [symbol, m = market_] {
      return fmt::format("{} book ticker {}", exchange_label(m), symbol);
    };
    streams->push_back(stream::start_stream(stream::make_stream_kind(std::move(fns)),
                                            context.control, retry_policy_, exchange_label(market_),
                                            env_, runtime_));
  }
  handle.task = std::move(streams);
  return handle;
}

std::shared_ptr<BookTickerSlot> BinanceMarketStreams::book_tickers() {
  if (market_ == MarketType::Spot) return nullptr;
  std::lock_guard lock(book_tickers_mutex_);
  if (!book_ticker_slot_) book_ticker_slot_ = std::make_shared<BookTickerSlot>();
  if (!book_ticker_stream_ && runtime_) {
    BookTickerStreamContext context;
    context.market = market_;
    context.proxy = proxy_;
    context.slot = book_ticker_slot_;
    stream::StreamKindFns fns;
    fns.stream_type = "Book tickers";
    fns.run_connection = [context](const stream::StreamCells& cells, const stream::StreamEnv& env) {
      return run_book_ticker_connection(context, cells, env);
    };
    fns.describe = [m = market_] { return fmt::format("{} book tickers", exchange_label(m)); };
    auto handle = stream::start_stream(stream::make_stream_kind(std::move(fns)),
                                       stream::new_stream_control<std::monostate>(), retry_policy_,
                                       exchange_label(market_), env_, runtime_);
    book_ticker_stream_ = std::make_shared<stream::StreamHandle<std::monostate>>(std::move(handle));
  }
  return book_ticker_slot_;
}

std::optional<book_ticker::BookTickerQuotes> BinanceMarketStreams::take_book_tickers() {
  auto slot = book_tickers();
  if (!slot) return std::nullopt;
  return book_ticker::take_book_tickers(*slot);
}

}  // namespace vantrell::core::exchanges::binance_api
