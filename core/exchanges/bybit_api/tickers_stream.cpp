#include "core/exchanges/bybit_api/tickers_stream.h"

#include <fmt/format.h>

#include "base/async/runtime.h"
#include "core/exchanges/common/stream_driver.h"
#include "core/stream/start.h"
#include "core/stream/tickers.h"
#include "exchanges/bybit/ws/ws.h"

namespace vantrell::core::exchanges::bybit_api {

namespace bybit = ::vantrell::exchanges::bybit;
namespace records = ::vantrell::exchanges::bybit::records;

namespace {

constexpr std::string_view kTickersTarget = "vantrell_core::exchanges::bybit_api::ws::tickers";
using PublicSpec = common::StreamSpec<bybit::BybitPublicStream, records::WsRequest>;
using PublicItem = records::WsResponse<records::PublicDataExt>;

struct OfferState {
  std::optional<Decimal> bid;
  std::optional<Decimal> ask;
};

Awaitable<stream::ConnectionResult> run_tickers_connection(
    bool linear, std::string symbol, std::shared_ptr<exchange_core::ProxyProvider> proxy,
    stream::StreamControl<stream::BestOfferSlot> control,
    std::shared_ptr<std::atomic<std::uint64_t>> published, stream::StreamCells cells,
    stream::StreamEnv env) {
  PublicSpec spec;
  spec.log_target = kTickersTarget;
  spec.connect = [linear, proxy](Receiver<records::WsRequest> rx) {
    return common::box_connect(bybit::connect_public(linear, proxy, std::move(rx), nullptr));
  };
  spec.subscribe = {records::new_request(records::RequestOp::Subscribe,
                                         {best_offer_topic(linear, symbol)})};
  spec.idle_limit = kTickersIdleLimit;
  auto publisher = std::make_shared<stream::BestOfferPublisher>(control);
  auto state = std::make_shared<OfferState>();
  spec.read = [publisher, state, published, symbol](PublicItem& item, PublicSpec::Link&) {
    if (const auto* op = std::get_if<records::Operation>(&item)) {
      if (op->op == records::OperationOp::Subscribe && !op->accepted()) {
        return common::FrameStep::refused(op->ret_msg.value_or("subscription refused"));
      }
      return common::FrameStep::next();
    }
    const auto* data = std::get_if<records::PublicDataExt>(&item);
    if (!data) return common::FrameStep::next();
    if (const auto* ticker = std::get_if<records::Ticker>(&data->data)) {
      // Deltas carry only what changed.
      if (ticker->bid1_price) state->bid = ticker->bid1_price;
      if (ticker->ask1_price) state->ask = ticker->ask1_price;
    } else if (const auto* book = std::get_if<records::OrderBook>(&data->data)) {
      if (data->type == records::MessageType::Snapshot) {
        state->bid.reset();
        state->ask.reset();
      }
      for (const auto& l : book->b) state->bid = l.qty.is_zero() ? std::nullopt : std::optional(l.price);
      for (const auto& l : book->a) state->ask = l.qty.is_zero() ? std::nullopt : std::optional(l.price);
    } else {
      return common::FrameStep::next();
    }
    if (!state->bid || !state->ask) return common::FrameStep::next();
    stream::BestOffer offer{symbol, *state->bid, *state->ask, data->ts};
    if (publisher->publish(std::move(offer)) && published) {
      published->fetch_add(1, std::memory_order_acq_rel);
    }
    return common::FrameStep::next();
  };
  co_return co_await common::run_stream_connection(std::move(spec), std::move(cells),
                                                   std::move(env));
}

}  // namespace

std::string best_offer_topic(bool linear, std::string_view symbol) {
  std::string upper(symbol);
  for (auto& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return linear ? "tickers." + upper : "orderbook.1." + upper;
}

TickerStreamHandle subscribe_bybit_tickers(TickerSubscription subscription, bool linear,
                                           std::shared_ptr<exchange_core::ProxyProvider> proxy,
                                           stream::StreamEnv env) {
  TickerStreamHandle handle;
  if (!Runtime::current()) {
    handle.running->store(false);
    return handle;
  }
  auto streams = std::make_shared<std::vector<stream::StreamHandle<stream::BestOfferSlot>>>();
  for (const auto& symbol : subscription.symbols) {
    auto control = stream::new_stream_control<stream::BestOfferSlot>();
    stream::StreamKindFns fns;
    fns.stream_type = "Tickers";
    fns.run_connection = [linear, symbol, proxy, control, published = handle.counter](
                             const stream::StreamCells& cells, const stream::StreamEnv& env) {
      return run_tickers_connection(linear, symbol, proxy, control, published, cells, env);
    };
    fns.describe = [symbol, linear] {
      return fmt::format("{} book ticker {}", linear ? "Bybit Futures" : "Bybit Spot", symbol);
    };
    streams->push_back(stream::start_stream(stream::make_stream_kind(std::move(fns)), control,
                                            stream::RetryPolicy::standard(),
                                            linear ? "Bybit Futures" : "Bybit Spot", env));
  }
  handle.task = std::move(streams);
  return handle;
}

}  // namespace vantrell::core::exchanges::bybit_api
