#include "core/exchanges/binance_api/order_command_stream.h"

#include "base/async/select.h"
#include "base/log/log.h"
#include "core/stream/idle.h"
#include "exchanges/binance/ws/ws.h"

namespace vantrell::core::exchanges::binance_api {

namespace binance = ::vantrell::exchanges::binance;

namespace {

constexpr std::string_view kLogTarget = "vantrell_core::exchanges::binance_api::ws::order_command";

OrderReply reply_of(binance::PrivateResponse& response) {
  OrderReply out;
  out.id = response.id;
  if (!response.data) {
    out.error = response.data.error().to_string();
  } else if (auto* order = std::get_if<::vantrell::exchanges::binance::records::OrderResponse>(
                 &*response.data)) {
    out.order = *order;
  } else if (std::holds_alternative<binance::Pong>(*response.data)) {
    out.pong = true;
  }  // Acknowledged: the id alone says the request is done
  return out;
}

// Clears the channel's sender however the connection ends (an abort included).
struct SenderReset {
  std::shared_ptr<OrderChannel> channel;
  ~SenderReset() {
    if (channel) channel->clear_sender();
  }
};

Awaitable<stream::ConnectionResult> read_replies(binance::BinanceWsApiStream* stream,
                                                 stream::IdleWatch* watch,
                                                 std::shared_ptr<OrderChannel> channel) {
  for (;;) {
    auto next = stream->next();
    auto item = co_await std::move(next);
    if (!item) co_return std::unexpected(ErrorBox::from_text("Connection closed"));
    watch->touch();
    if (!*item) co_return std::unexpected(ErrorBox(std::move(item->error())));
    const OrderReply reply = reply_of(**item);
    channel->on_reply(reply);
  }
}

// Every second: the placements past their answer deadline become unknown and are asked for.
Awaitable<void> watch_answer_deadlines(std::shared_ptr<OrderChannel> channel,
                                       stream::StreamEnv env) {
  for (;;) {
    co_await env.sleep(kOrderAnswerCheckPeriod);
    channel->expire_unanswered(kOrderAnswerDeadline);
  }
}

Awaitable<stream::ConnectionResult> serve_replies(binance::BinanceWsApiStream* stream,
                                                  stream::IdleWatch* watch,
                                                  std::shared_ptr<OrderChannel> channel,
                                                  stream::StreamEnv env) {
  auto reading = read_replies(stream, watch, channel);
  auto deadlines = watch_answer_deadlines(std::move(channel), std::move(env));
  auto first = co_await select(std::move(reading), std::move(deadlines));
  if (first.index() == 0) co_return std::move(std::get<0>(first));
  co_return std::unexpected(ErrorBox::from_text("Connection closed"));  // the watch never ends
}

}  // namespace

Awaitable<stream::ConnectionResult> run_order_command_connection(
    std::shared_ptr<OrderChannel> channel, std::string url,
    std::shared_ptr<const binance::BinanceAuth> auth, stream::StreamEnv env,
    stream::Duration idle_limit, std::function<void()> on_connected) {
  auto [tx, rx] = vantrell::channel<binance::WsApiRequest>();
  std::optional<Receiver<binance::WsApiRequest>> commands(std::move(rx));
  auto connecting = binance::binance_ws_api_connect(std::move(url), *auth, std::move(commands));
  auto connected = co_await std::move(connecting);
  if (!connected) co_return std::unexpected(ErrorBox(std::move(connected.error())));
  VLOG_INFO(kLogTarget, "Connected");

  SenderReset reset{channel};
  Sender<binance::WsApiRequest> sender = tx;
  channel->set_sender(
      [sender](WsApiRequest request) { return sender.send(std::move(request)).has_value(); },
      env.clock);
  if (on_connected) on_connected();

  stream::IdleWatch watch(env, idle_limit);
  auto body = serve_replies(&*connected, &watch, channel, env);
  auto result = co_await stream::run_with_idle_deadline(watch, std::move(body));
  co_return result;
}

}  // namespace vantrell::core::exchanges::binance_api
