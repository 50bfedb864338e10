#include "core/exchanges/bybit_api/market_streams.h"

#include <fmt/format.h>

#include "base/async/runtime.h"
#include "base/log/log.h"
#include "core/alerts/trade_alerts.h"
#include "core/exchanges/bybit_api/conversions.h"
#include "core/exchanges/bybit_api/order_book.h"
#include "core/exchanges/common/sessions.h"
#include "core/exchanges/common/stream_driver.h"
#include "core/order_book/merge.h"
#include "core/stream/start.h"
#include "exchanges/bybit/rest/market.h"
#include "exchanges/bybit/ws/ws.h"

namespace vantrell::core::exchanges::bybit_api {

namespace bybit = ::vantrell::exchanges::bybit;

namespace {

constexpr std::string_view kBookTarget = "vantrell_core::exchanges::bybit_api::ws::order_book";
constexpr std::string_view kTradesTarget = "vantrell_core::exchanges::bybit_api::ws::trades";

using PublicSpec = common::StreamSpec<bybit::BybitPublicStream, records::WsRequest>;
using PublicItem = records::WsResponse<records::PublicDataExt>;
using stream::StreamStatus;

std::string label(bool linear) { return linear ? "Bybit Futures" : "Bybit Spot"; }

// A refused subscription ends the connection; other operation replies are skipped.
std::optional<common::FrameStep> refusal(const PublicItem& item) {
  const auto* op = std::get_if<records::Operation>(&item);
  if (!op || op->op != records::OperationOp::Subscribe || op->accepted()) return std::nullopt;
  return common::FrameStep::refused(op->ret_msg.value_or("subscription refused"));
}

PublicSpec public_spec(bool linear, std::shared_ptr<exchange_core::ProxyProvider> proxy,
                       std::shared_ptr<std::atomic<std::uint64_t>> latency,
                       std::string_view target, std::string topic, stream::Duration idle) {
  PublicSpec spec;
  spec.log_target = target;
  spec.connect = [linear, proxy, latency](Receiver<records::WsRequest> rx) {
    return common::box_connect(bybit::connect_public(linear, proxy, std::move(rx), latency));
  };
  spec.subscribe = {records::new_request(records::RequestOp::Subscribe, {std::move(topic)})};
  spec.idle_limit = idle;
  return spec;
}

struct BookStreams {
  stream::StreamHandle<std::optional<order_book::OrderBookState>> book;
  stream::StreamHandle<std::monostate> trades;
};

}  // namespace

BookSnapshotFetch rest_snapshot_fetch(bybit::BybitHttpClient client, bool linear,
                                      std::string symbol) {
  return [client, linear, symbol]() -> Awaitable<ApiResult<order_book::DepthMessage>> {
    auto book = co_await bybit::get_order_book(client, linear, symbol,
                                               linear ? kLinearSnapshotLimit : kSpotSnapshotLimit);
    if (!book) co_return std::unexpected(ErrorBox(std::move(book.error())));
    co_return depth_message(*book, true);
  };
}

BybitBookStream::BybitBookStream(BookStreamContext context, account::BookControl control)
    : context_(std::move(context)),
      control_(std::move(control)),
      resync_(common::DepthBookDriver(control_, context_.book_template, bybit_sync_policy()),
              context_.fetch_snapshot, context_.snapshot_in_flight, context_.cooldown,
              kBookTarget) {}

void BybitBookStream::merge_account_into_live_book() {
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

Awaitable<stream::ConnectionResult> BybitBookStream::run_connection(stream::StreamCells cells,
                                                                    stream::StreamEnv env) {
  PublicSpec spec = public_spec(context_.linear, context_.proxy, context_.shared_cell, kBookTarget,
                                order_book_topic(context_.symbol), context_.idle_limit);
  auto events = std::make_shared<Sender<common::DepthResync::Event>>();
  spec.read = [events](PublicItem& item, PublicSpec::Link&) {
    if (auto refused = refusal(item)) return std::move(*refused);
    const auto* data = std::get_if<records::PublicDataExt>(&item);
    if (!data) return common::FrameStep::next();
    auto msg = depth_message(*data);
    if (!msg) return common::FrameStep::next();
    if (msg->is_snapshot) {
      (void)events->send(common::DepthResync::Event(common::DepthSnapshotEvent{std::move(*msg)}));
    } else {
      (void)events->send(common::DepthResync::Event(common::DepthUpdateEvent{std::move(*msg)}));
    }
    return common::FrameStep::next();
  };
  spec.run_reading = [this, events, env](common::ReadLoop loop) {
    common::DepthResync::Reader reader = [events, loop](Sender<common::DepthResync::Event> tx) {
      *events = std::move(tx);
      return loop();
    };
    return resync_.run(std::move(reader), env, [this] { merge_account_into_live_book(); });
  };
  co_return co_await common::run_stream_connection(std::move(spec), std::move(cells),
                                                   std::move(env));
}

Awaitable<stream::ConnectionResult> run_trades_connection(TradesStreamContext context,
                                                          stream::StreamCells cells,
                                                          stream::StreamEnv env) {
  PublicSpec spec = public_spec(context.linear, context.proxy, nullptr, kTradesTarget,
                                "publicTrade." + context.symbol, context.idle_limit);
  spec.mark_live = true;
  spec.read = [book = context.book](PublicItem& item, PublicSpec::Link&) {
    if (auto refused = refusal(item)) return std::move(*refused);
    const auto* data = std::get_if<records::PublicDataExt>(&item);
    if (!data) return common::FrameStep::next();
    const auto* trades = std::get_if<std::vector<records::Trade>>(&data->data);
    if (!trades || trades->empty()) return common::FrameStep::next();
    bool recorded = false;
    {
      auto slot = book.slot->lock();
      if (slot.status() == StreamStatus::Live && slot.value()) {
        for (const auto& t : *trades) alerts::check_trade_alerts(*slot.value(), to_market_trade(t));
        recorded = true;
      }
    }
    if (recorded) book.raise_updated();
    return common::FrameStep::next();
  };
  co_return co_await common::run_stream_connection(std::move(spec), std::move(cells),
                                                   std::move(env));
}

OrderBookSubscriptionHandle subscribe_bybit_book(const OrderBookSubscription& subscription,
                                                 std::shared_ptr<account::OrderBookRegistry> books,
                                                 const Symbol* symbol, bool linear,
                                                 bybit::BybitHttpClient client,
                                                 std::shared_ptr<exchange_core::ProxyProvider> proxy,
                                                 AccountSnapshotSource account,
                                                 stream::StreamEnv env) {
  OrderBookSubscriptionHandle handle;
  const auto key = common::subscription_key(subscription);
  auto registry = std::move(books);
  if (registry) {
    if (auto existing = registry->find(key)) {
      handle.book = *existing;
      return handle;
    }
  }
  handle.shared_cell = std::make_shared<std::atomic<std::uint64_t>>(0);
  if (!symbol || !registry || !Runtime::current()) {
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
  context.linear = linear;
  context.symbol = subscription.symbol;
  context.book_template = std::move(*book);
  context.proxy = proxy;
  context.fetch_snapshot = rest_snapshot_fetch(std::move(client), linear, subscription.symbol);
  context.account_snapshot = std::move(account);
  context.shared_cell = handle.shared_cell;
  context.book_template.shared_handle = context.shared_cell;
  auto control = stream::new_stream_control<std::optional<order_book::OrderBookState>>();
  auto book_stream = std::make_shared<BybitBookStream>(std::move(context), control);

  stream::StreamKindFns book_fns;
  book_fns.stream_type = "Order book";
  book_fns.run_connection = [book_stream](const stream::StreamCells& cells,
                                          const stream::StreamEnv& env) {
    return book_stream->run_connection(cells, env);
  };
  book_fns.describe = [s = subscription.symbol, linear] {
    return fmt::format("{} order book {}", label(linear), s);
  };
  auto book_handle = stream::start_stream(stream::make_stream_kind(std::move(book_fns)), control,
                                          stream::RetryPolicy::standard(), label(linear), env);

  TradesStreamContext trades;
  trades.linear = linear;
  trades.symbol = subscription.symbol;
  trades.proxy = proxy;
  trades.book = control;
  stream::StreamKindFns trades_fns;
  trades_fns.stream_type = "Trades";
  trades_fns.run_connection = [trades](const stream::StreamCells& cells,
                                       const stream::StreamEnv& env) {
    return run_trades_connection(trades, cells, env);
  };
  trades_fns.describe = [s = subscription.symbol, linear] {
    return fmt::format("{} trades {}", label(linear), s);
  };
  auto trades_handle = stream::start_stream(stream::make_stream_kind(std::move(trades_fns)),
                                            stream::new_stream_control<std::monostate>(),
                                            stream::RetryPolicy::standard(), label(linear), env);
  account::BookEntry entry;
  entry.book = control;
  entry.streams = std::make_shared<BookStreams>(BookStreams{std::move(book_handle), std::move(trades_handle)});
  handle.book = registry->add(key, std::move(entry));
  return handle;
}

}  // namespace vantrell::core::exchanges::bybit_api
