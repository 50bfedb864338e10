#include "core/exchanges/okx_api/market_streams.h"

#include <fmt/format.h>
#include <zlib.h>

#include "base/async/runtime.h"
#include "base/log/log.h"
#include "core/alerts/trade_alerts.h"
#include "core/exchanges/common/sessions.h"
#include "core/exchanges/common/stream_driver.h"
#include "core/exchanges/common/tracker.h"
#include "core/exchanges/okx_api/adapter.h"
#include "core/market/chart_series.h"
#include "core/order_book/merge.h"
#include "core/stream/start.h"
#include "exchanges/okx/rest/endpoints.h"
#include "exchanges/okx/rest/market.h"
#include "exchanges/okx/ws/public.h"

namespace vantrell::core::exchanges::okx_api {

namespace {

constexpr std::string_view kBookTarget = "vantrell_core::exchanges::okx_api::ws";
constexpr std::string_view kChartTarget = "vantrell_core::exchanges::okx_api::ws::kline";
constexpr std::string_view kIdleMessage = "OKX WS idle — no frames, reconnecting";

using ConnectionResult = stream::ConnectionResult;
using common::FrameStep;
using PublicSpec = common::StreamSpec<okx::OkxPublicStream, okx::OkxWsCommand>;
using PublicLink = common::StreamLink<okx::OkxWsCommand>;

std::string exchange_label(MarketType market) {
  return stream::exchange_text(Exchange{ExchangeName::Okx, market});
}

stream::SpanFields symbol_fields(std::string_view symbol) {
  return stream::SpanFields{{"symbol", std::string(symbol)}};
}

// An error event on a market connection refuses a subscription.
common::ErrorStep classify(const okx::OkxError& error) {
  if (error.get_if<okx::okx_error::Okx>()) return common::ErrorStep::Refused;
  return common::default_error_step(error);
}

}  // namespace

// ---- checksum -------------------------------------------------------------------------------

void OkxChecksumBook::reset() {
  bids_.clear();
  asks_.clear();
}

namespace {
template <class Side>
bool apply_rows(Side& side, const std::vector<okx_records::LevelRow>& rows) {
  for (const auto& row : rows) {
    if (row.size() < 2) return false;
    auto px = Decimal::parse(row[0]);
    auto sz = Decimal::parse(row[1]);
    if (!px || !sz) return false;
    if (sz->is_zero()) {
      side.erase(*px);
    } else {
      side.insert_or_assign(*px, std::pair<std::string, std::string>(row[0], row[1]));
    }
  }
  return true;
}
}  // namespace

bool OkxChecksumBook::apply(const std::vector<okx_records::LevelRow>& bids,
                            const std::vector<okx_records::LevelRow>& asks) {
  return apply_rows(bids_, bids) && apply_rows(asks_, asks);
}

std::int32_t OkxChecksumBook::checksum() const {
  std::string text;
  auto bid = bids_.begin();
  auto ask = asks_.begin();
  for (int i = 0; i < 25; ++i) {
    if (bid != bids_.end()) {
      if (!text.empty()) text += ':';
      text += bid->second.first;
      text += ':';
      text += bid->second.second;
      ++bid;
    }
    if (ask != asks_.end()) {
      if (!text.empty()) text += ':';
      text += ask->second.first;
      text += ':';
      text += ask->second.second;
      ++ask;
    }
  }
  const uLong crc =
      crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(crc));
}

std::expected<order_book::DepthMessage, std::string> depth_message_of(
    const okx_records::BooksData& book, bool is_snapshot, const Decimal& multiplier) {
  auto bids = okx_records::parse_levels(book.bids, "OB level missing px", "OB level missing sz");
  if (!bids) return std::unexpected(std::move(bids.error()));
  auto asks = okx_records::parse_levels(book.asks, "OB level missing px", "OB level missing sz");
  if (!asks) return std::unexpected(std::move(asks.error()));
  order_book::DepthMessage msg;
  msg.is_snapshot = is_snapshot;
  const std::int64_t seq = book.seq_id.value_or(0);
  const std::int64_t prev = book.prev_seq_id.value_or(-1);
  if (seq > 0) {
    const auto last = static_cast<std::uint64_t>(seq);
    const auto previous = prev < 0 ? 0 : static_cast<std::uint64_t>(prev);
    msg.sequence = order_book::seq::Linked{previous + 1, last, previous};
  }
  msg.bids.reserve(bids->size());
  for (const auto& [px, sz] : *bids) msg.bids.push_back({px, sz * multiplier});
  msg.asks.reserve(asks->size());
  for (const auto& [px, sz] : *asks) msg.asks.push_back({px, sz * multiplier});
  return msg;
}

// ---- order book -----------------------------------------------------------------------------

OrderBookStream::OrderBookStream(BookStreamContext context, account::BookControl control)
    : context_(std::move(context)), control_(std::move(control)) {}

namespace {

struct BookConnection {
  common::DepthBookDriver driver;
  OkxChecksumBook checksums;
  bool checksum_ok = true;
  bool awaiting_snapshot = true;
  std::shared_ptr<std::atomic<std::uint64_t>> resubscriptions;
};

order_book::SyncPolicy okx_sync_policy(BookConnection* connection) {
  order_book::SyncPolicy policy;
  policy.snapshot_links_updates = true;
  // The checksum of the levels as OKX wrote them, computed by the reader before the update
  // reaches the book: a mismatch counts as a gap.
  policy.verify = [connection](const order_book::OrderBookState&, const order_book::DepthMessage&) {
    return connection->checksum_ok;
  };
  return policy;
}

void merge_account(const account::BookControl& control, const AccountSnapshotSource& source) {
  if (!source) return;
  auto snapshot = source();
  if (!snapshot) return;
  bool merged = false;
  {
    auto slot = control.slot->lock();
    if (slot.status() == stream::StreamStatus::Live && slot.value()) {
      order_book::merge_account_orders(*slot.value(), *snapshot);
      merged = true;
    }
  }
  if (merged) control.raise_updated();
}

okx::OkxWsCommand books_command(std::string op, const std::string& inst_id) {
  return okx::OkxWsCommand{std::move(op), {{.channel = "books", .inst_id = inst_id}}};
}

}  // namespace

Awaitable<ConnectionResult> OrderBookStream::run_connection(stream::StreamCells cells,
                                                            stream::StreamEnv env) {
  auto connection = std::make_shared<BookConnection>(BookConnection{
      common::DepthBookDriver(control_, context_.book_template, order_book::SyncPolicy{}), {},
      true, true, resubscriptions_});
  connection->driver =
      common::DepthBookDriver(control_, context_.book_template, okx_sync_policy(connection.get()));

  PublicSpec spec;
  spec.log_target = kBookTarget;
  spec.connect = [proxy = context_.proxy,
                  cell = context_.shared_cell](Receiver<okx::OkxWsCommand> rx) {
    return common::box_connect(
        okx::okx_public_connect(okx::okx_endpoints().ws_public, proxy, std::move(rx), cell));
  };
  spec.subscribe = {okx::OkxWsCommand::subscribe({{.channel = "books", .inst_id = context_.inst_id},
                                                  {.channel = "trades", .inst_id = context_.inst_id}})};
  spec.idle_limit = context_.idle_limit;
  spec.idle_message = kIdleMessage;
  spec.classify = classify;
  // The book turns live with an empty book awaiting OKX's snapshot, which the subscription
  // brings: no snapshot is fetched.
  spec.on_connected = [connection](PublicLink&) {
    (void)connection->driver.on_connected();
    connection->awaiting_snapshot = true;
    connection->checksums.reset();
    return FrameStep::next();
  };
  const BookStreamContext* context = &context_;
  const account::BookControl* control = &control_;
  spec.read = [connection, context, control](okx::PublicEvent& event, PublicLink& link) {
    if (auto* trades = std::get_if<okx::TradesPush>(&event)) {
      bool recorded = false;
      {
        auto slot = control->slot->lock();
        if (slot.status() == stream::StreamStatus::Live && slot.value()) {
          for (const auto& t : trades->trades) {
            if (!ms_time(t.ts)) continue;
            alerts::check_trade_alerts(*slot.value(), trade_from_push(t, context->multiplier));
          }
          recorded = true;
        }
      }
      if (recorded) control->raise_updated();
      return FrameStep::next();
    }
    auto* push = std::get_if<okx::BookPush>(&event);
    if (!push) return FrameStep::next();
    const bool is_snapshot = !push->is_update;
    if (connection->awaiting_snapshot && !is_snapshot) {
      return FrameStep::next();  // an update before the book's snapshot
    }
    if (is_snapshot) connection->checksums.reset();
    const bool rows_ok = connection->checksums.apply(push->book.bids, push->book.asks);
    connection->checksum_ok =
        rows_ok && (!push->book.checksum ||
                    static_cast<std::int64_t>(connection->checksums.checksum()) == *push->book.checksum);
    auto msg = depth_message_of(push->book, is_snapshot, context->multiplier);
    order_book::SyncAction action = order_book::SyncAction::None;
    // An OKX sequence that went backwards was reset by OKX: a new snapshot is needed.
    const bool reset = push->book.seq_id && push->book.prev_seq_id &&
                       *push->book.seq_id < *push->book.prev_seq_id;
    if (!msg || reset || (is_snapshot && !connection->checksum_ok)) {
      VLOG_WARN(kBookTarget, "OKX book message refused, asking for a new snapshot",
                kv("inst_id", context->inst_id),
                kv("reason", !msg ? msg.error() : reset ? std::string("sequence reset")
                                                        : std::string("checksum mismatch")));
      // The book waits for a new snapshot, applying nothing before it (a snapshot already
      // asked for is not asked for twice).
      action = connection->driver.on_connected();
    } else if (is_snapshot) {
      action = connection->driver.on_snapshot(*msg);
      connection->awaiting_snapshot = false;
      merge_account(*control, context->account_snapshot);
    } else {
      action = connection->driver.on_update(std::move(*msg));
    }
    if (action == order_book::SyncAction::FetchSnapshot) {
      // OKX sends a fresh snapshot on a new subscription of the channel.
      connection->awaiting_snapshot = true;
      connection->resubscriptions->fetch_add(1, std::memory_order_acq_rel);
      VLOG_WARN(kBookTarget, "OKX book out of sequence, subscribing again",
                kv("inst_id", context->inst_id));
      if (!link.send(books_command("unsubscribe", context->inst_id)) ||
          !link.send(books_command("subscribe", context->inst_id))) {
        return FrameStep::fail(ErrorBox::from_text("Command channel closed"));
      }
    }
    return FrameStep::next();
  };
  co_return co_await common::run_stream_connection(std::move(spec), std::move(cells),
                                                   std::move(env));
}

// ---- chart ----------------------------------------------------------------------------------

namespace {

Awaitable<ConnectionResult> seed_chart(std::shared_ptr<const ChartStreamContext> context) {
  auto bar = okx_bar(context->time_frame);
  if (!bar) co_return std::unexpected(ErrorBox::from_text(unsupported_time_frame_text(context->time_frame)));
  auto fetching = okx::fetch_candles(context->client, context->inst_id, *bar, std::nullopt,
                                     okx::kMaxCandlesPerPage);
  auto rows = co_await std::move(fetching);
  if (!rows) co_return std::unexpected(box(std::move(rows.error())));
  std::vector<Candle> candles;
  for (auto it = rows->rbegin(); it != rows->rend(); ++it) {  // oldest first
    if (auto c = candle_from_row(*it, context->time_frame, context->multiplier)) candles.push_back(*c);
  }
  auto series = market::build_chart_series(std::move(candles), context->symbol,
                                           context->time_frame.interval, context->time_frame.unit);
  if (!series) co_return std::unexpected(ErrorBox(series.error()));
  common::reseed_chart(context->chart, std::move(*series));
  co_return ConnectionResult{};
}

}  // namespace

Awaitable<ConnectionResult> run_chart_connection(ChartStreamContext context,
                                                 stream::StreamCells cells, stream::StreamEnv env) {
  auto bar = okx_bar(context.time_frame);
  if (!bar) {
    // A frame OKX has no bar for: nothing to connect to, ever.
    co_return std::unexpected(ErrorBox::from_text(unsupported_time_frame_text(context.time_frame)));
  }
  auto shared = std::make_shared<const ChartStreamContext>(std::move(context));
  PublicSpec spec;
  spec.log_target = kChartTarget;
  spec.connect = [proxy = shared->proxy](Receiver<okx::OkxWsCommand> rx) {
    return common::box_connect(
        okx::okx_public_connect(okx::okx_endpoints().ws_business, proxy, std::move(rx)));
  };
  spec.subscribe = {okx::OkxWsCommand::subscribe({{.channel = "candle" + *bar, .inst_id = shared->inst_id}})};
  spec.idle_limit = shared->idle_limit;
  spec.idle_message = kIdleMessage;
  spec.classify = classify;
  spec.mark_live = true;
  spec.on_connected = [shared](PublicLink&) { return FrameStep::then(seed_chart(shared)); };
  spec.read = [shared](okx::PublicEvent& event, PublicLink&) {
    auto* push = std::get_if<okx::CandlePush>(&event);
    if (!push) return FrameStep::next();
    for (const auto& row : push->candles) {
      auto candle = candle_from_row(row, shared->time_frame, shared->multiplier);
      if (!candle) continue;
      shared->chart.with_series(
          [&](market::ChartSeries& series) { (void)market::merge_kline_into_series(series, *candle); });
    }
    return FrameStep::next();
  };
  co_return co_await common::run_stream_connection(std::move(spec), std::move(cells),
                                                   std::move(env));
}

// ---- subscriptions --------------------------------------------------------------------------

OkxMarketStreams::OkxMarketStreams(MarketType market, MarketClient client,
                                   std::shared_ptr<exchange_core::ProxyProvider> proxy,
                                   account::RegistryHandle registry)
    : market_(market), client_(std::move(client)), proxy_(std::move(proxy)),
      registry_(std::move(registry)) {}

OrderBookSubscriptionHandle OkxMarketStreams::subscribe_order_book(
    const OrderBookSubscription& subscription, const Symbol* symbol, Decimal contract_value,
    AccountSnapshotSource account) {
  OrderBookSubscriptionHandle handle;
  const auto key = common::subscription_key(subscription);
  if (auto existing = registry_.registry->find(key)) {
    handle.book = *existing;
    auto slot = existing->slot->lock();
    if (slot.value() && slot.value()->shared_handle) {
      handle.shared_cell = std::static_pointer_cast<std::atomic<std::uint64_t>>(
          std::const_pointer_cast<void>(slot.value()->shared_handle));
    }
    return handle;
  }
  handle.shared_cell = std::make_shared<std::atomic<std::uint64_t>>(0);
  if (!symbol || !Runtime::current()) {
    if (!symbol) {
      VLOG_ERROR(kBookTarget, "Order book subscription for an unknown symbol",
                 kv("symbol", subscription.symbol));
    }
    return handle;
  }
  auto book = order_book::order_book_new(*symbol, order_book::OrderBookSettings{});
  if (!book) {
    VLOG_ERROR(kBookTarget, "Order book subscription refused", kv("error", book.error()),
               kv("symbol", subscription.symbol));
    return handle;
  }
  BookStreamContext context;
  context.inst_id = okx_inst_id(symbol->pair, market_);
  context.multiplier = contract_value;
  context.book_template = std::move(*book);
  context.proxy = proxy_;
  context.account_snapshot = std::move(account);
  context.shared_cell = handle.shared_cell;
  auto control = stream::new_stream_control<std::optional<order_book::OrderBookState>>();
  auto book_stream = std::make_shared<OrderBookStream>(std::move(context), control);
  stream::StreamKindFns fns;
  fns.stream_type = "Order book";
  fns.span_fields = [s = subscription.symbol] { return symbol_fields(s); };
  fns.run_connection = [book_stream](const stream::StreamCells& cells, const stream::StreamEnv& env) {
    return book_stream->run_connection(cells, env);
  };
  fns.describe = [s = subscription.symbol, m = market_] {
    return fmt::format("{} order book {}", exchange_label(m), s);
  };
  auto started = stream::start_stream(stream::make_stream_kind(std::move(fns)), control,
                                      stream::RetryPolicy::standard(), exchange_label(market_));
  account::BookEntry entry;
  entry.book = control;
  entry.streams = std::make_shared<stream::StreamHandle<std::optional<order_book::OrderBookState>>>(
      std::move(started));
  handle.book = registry_.registry->add(key, std::move(entry));
  return handle;
}

void OkxMarketStreams::unsubscribe_order_book(std::string_view,
                                              const stream::SubscriberKey& subscriber) {
  registry_.registry->remove(subscriber);
}

market::ChartHandle OkxMarketStreams::subscribe_chart(ChartSubscription subscription,
                                                      std::string inst_id, Decimal contract_value) {
  market::ChartSession session;
  session.cells = market::ChartCells::create();
  const TimeFrame time_frame{subscription.unit, subscription.interval};
  if (Runtime::current()) {
    ChartStreamContext context;
    context.inst_id = std::move(inst_id);
    context.symbol = subscription.symbol;
    context.time_frame = time_frame;
    context.multiplier = contract_value;
    context.client = client_;
    context.proxy = proxy_;
    context.chart = session.cells;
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
                                       stream::new_stream_control<std::monostate>(),
                                       stream::RetryPolicy::standard(), exchange_label(market_));
    session.task = market::ChartTask(std::move(handle));
  }
  if (!subscription.charts) return market::ChartHandle{session.cells};
  return subscription.charts->add(subscription.pane, subscription.slot, std::move(session));
}

// ---- OkxApi's stream operations ----

OrderBookSubscriptionHandle OkxApi::subscribe_order_book(OrderBookSubscription subscription) {
  auto symbol = find_symbol(subscription.symbol);
  AccountSnapshotSource account;
  if (subscription.account_key) {
    if (auto session = find_session(*subscription.account_key)) {
      account = [control = session->user_data]() -> std::optional<account::AccountSnapshot> {
        auto slot = control.slot->lock();
        if (slot.status() != stream::StreamStatus::Live) return std::nullopt;
        return slot.value();
      };
    }
  }
  return market_streams_->subscribe_order_book(subscription, symbol ? &*symbol : nullptr,
                                               contract_value(contract_values(), subscription.symbol),
                                               std::move(account));
}

void OkxApi::unsubscribe_order_book(std::string_view symbol,
                                    const stream::SubscriberKey& subscriber) {
  market_streams_->unsubscribe_order_book(symbol, subscriber);
}

market::ChartHandle OkxApi::subscribe_chart(ChartSubscription subscription) {
  std::string inst_id = okx_inst_id(subscription.symbol.pair, market_);
  Decimal value = contract_value(contract_values(), subscription.symbol.symbol);
  return market_streams_->subscribe_chart(std::move(subscription), std::move(inst_id), value);
}

ApiResult<void> OkxApi::unsubscribe_chart(const ChartUnsubscribe& chart) {
  return common::release_chart(chart);
}

}  // namespace vantrell::core::exchanges::okx_api
