#include "core/exchanges/bybit_api/chart_stream.h"

#include <fmt/format.h>

#include "base/async/runtime.h"
#include "core/exchanges/bybit_api/conversions.h"
#include "core/exchanges/common/stream_driver.h"
#include "core/exchanges/common/tracker.h"
#include "core/market/candle.h"
#include "core/market/chart_series.h"
#include "core/stream/start.h"
#include "exchanges/bybit/rest/market.h"
#include "exchanges/bybit/ws/ws.h"

namespace vantrell::core::exchanges::bybit_api {

namespace bybit = ::vantrell::exchanges::bybit;

namespace {

constexpr std::string_view kChartTarget = "vantrell_core::exchanges::bybit_api::ws::chart";

using PublicSpec = common::StreamSpec<bybit::BybitPublicStream, records::WsRequest>;
using PublicItem = records::WsResponse<records::PublicDataExt>;

struct ChartContext {
  bool linear = false;
  Symbol symbol;
  TimeFrame time_frame;
  bybit::BybitHttpClient client;
  std::shared_ptr<exchange_core::ProxyProvider> proxy;
  market::ChartCells chart;
};

Awaitable<stream::ConnectionResult> seed(std::shared_ptr<const ChartContext> context) {
  auto klines = co_await bybit::get_klines(context->client, context->linear, context->symbol.symbol,
                                           bybit_interval(context->time_frame), 1000, std::nullopt,
                                           std::nullopt);
  if (!klines) co_return std::unexpected(ErrorBox(std::move(klines.error())));
  std::vector<Candle> candles;
  for (const auto& k : *klines) candles.push_back(to_candle(k, context->time_frame));
  market::sort_candles_by_open_time(candles);
  auto series = market::build_chart_series(std::move(candles), context->symbol,
                                           context->time_frame.interval, context->time_frame.unit);
  if (!series) co_return std::unexpected(ErrorBox(series.error()));
  common::reseed_chart(context->chart, std::move(*series));
  co_return stream::ConnectionResult{};
}

Awaitable<stream::ConnectionResult> run_chart_connection(std::shared_ptr<const ChartContext> context,
                                                         stream::StreamCells cells,
                                                         stream::StreamEnv env) {
  PublicSpec spec;
  spec.log_target = kChartTarget;
  spec.connect = [linear = context->linear, proxy = context->proxy](Receiver<records::WsRequest> rx) {
    return common::box_connect(bybit::connect_public(linear, proxy, std::move(rx), nullptr));
  };
  spec.subscribe = {records::new_request(
      records::RequestOp::Subscribe,
      {fmt::format("kline.{}.{}", bybit_interval(context->time_frame), context->symbol.symbol)})};
  spec.idle_limit = kChartIdleLimit;
  spec.mark_live = true;
  spec.on_connected = [context](PublicSpec::Link&) { return common::FrameStep::then(seed(context)); };
  spec.read = [context](PublicItem& item, PublicSpec::Link&) {
    if (const auto* op = std::get_if<records::Operation>(&item)) {
      if (op->op == records::OperationOp::Subscribe && !op->accepted()) {
        return common::FrameStep::refused(op->ret_msg.value_or("subscription refused"));
      }
      return common::FrameStep::next();
    }
    const auto* data = std::get_if<records::PublicDataExt>(&item);
    if (!data) return common::FrameStep::next();
    const auto* klines = std::get_if<std::vector<records::WsKline>>(&data->data);
    if (!klines) return common::FrameStep::next();
    for (const auto& k : *klines) {
      market::KlineFields fields{k.start, k.open, k.high, k.low, k.close, k.volume, k.turnover};
      auto candle = market::candle_from_kline(fields, context->time_frame);
      if (!candle) continue;
      context->chart.with_series([&](market::ChartSeries& series) {
        (void)market::merge_kline_into_series(series, *candle);
      });
    }
    return common::FrameStep::next();
  };
  co_return co_await common::run_stream_connection(std::move(spec), std::move(cells),
                                                   std::move(env));
}

}  // namespace

market::ChartHandle subscribe_bybit_chart(ChartSubscription subscription, bool linear,
                                          bybit::BybitHttpClient client,
                                          std::shared_ptr<exchange_core::ProxyProvider> proxy,
                                          stream::StreamEnv env) {
  market::ChartSession session;
  session.cells = market::ChartCells::create();
  const TimeFrame time_frame{subscription.unit, subscription.interval};
  if (Runtime::current()) {
    auto context = std::make_shared<ChartContext>();
    context->linear = linear;
    context->symbol = subscription.symbol;
    context->time_frame = time_frame;
    context->client = std::move(client);
    context->proxy = std::move(proxy);
    context->chart = session.cells;
    std::shared_ptr<const ChartContext> shared = context;
    stream::StreamKindFns fns;
    fns.stream_type = "Chart";
    fns.run_connection = [shared](const stream::StreamCells& cells, const stream::StreamEnv& env) {
      return run_chart_connection(shared, cells, env);
    };
    fns.describe = [s = subscription.symbol.symbol, linear, time_frame] {
      return fmt::format("{} chart {} {}", linear ? "Bybit Futures" : "Bybit Spot", s,
                         time_frame.to_string());
    };
    auto handle = stream::start_stream(stream::make_stream_kind(std::move(fns)),
                                       stream::new_stream_control<std::monostate>(),
                                       stream::RetryPolicy::standard(),
                                       linear ? "Bybit Futures" : "Bybit Spot", env);
    session.task = market::ChartTask(std::move(handle));
  }
  if (!subscription.charts) return market::ChartHandle{session.cells};
  return subscription.charts->add(subscription.pane, subscription.slot, std::move(session));
}

}  // namespace vantrell::core::exchanges::bybit_api
