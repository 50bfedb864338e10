#include "exchanges/bybit/ws/ws.h"

#include <fmt/format.h>

#include "base/time/clock.h"
#include "exchanges/bybit/rest/endpoints.h"
#include "exchanges/exchange-core/errors/url.h"
#include "exchanges/exchange-core/rest/signed_query.h"

namespace vantrell::exchanges::bybit {

namespace {

std::int64_t now_ms(const std::shared_ptr<const exchange_core::TimeOffsetSync>& sync) {
  if (sync) return sync->synced_now();
  return utc_now().timestamp_millis();
}

exchange_core::WsConfig base_config(std::string url,
                                    std::shared_ptr<exchange_core::ProxyProvider> proxy,
                                    std::shared_ptr<std::atomic<std::uint64_t>> latency_slot) {
  exchange_core::WsConfig config;
  config.url = std::move(url);
  config.proxy = std::move(proxy);
  config.ca_file = bybit_endpoints().ws_ca_file;
  const bool fast = latency_slot != nullptr;
  if (fast) {
    config.rtt_slot = std::move(latency_slot);
    config.ping_frame_interval = kFastPingInterval;
  }
  return exchange_core::set_json_ping(
      std::move(config),
      [] { return exchange_core::WsPingMessage::text(records::write_request(records::ping_request())); },
      fast ? std::chrono::duration_cast<exchange_core::WsConfig::Clock::duration>(kFastPingInterval)
           : std::chrono::duration_cast<exchange_core::WsConfig::Clock::duration>(kPingInterval));
}

template <class Data>
Awaitable<std::expected<exchange_core::WsStream<BybitWs<Data>>, BybitError>> connect(
    BybitWs<Data> instance, exchange_core::WsConfig config, Receiver<records::WsRequest> commands) {
  auto parsed = exchange_core::Url::parse(config.url);
  if (!parsed) co_return std::unexpected(BybitError(parsed.error()));
  auto connecting =
      exchange_core::ws_connect_stream(std::move(instance), std::move(config), std::move(commands));
  co_return co_await std::move(connecting);
}

}  // namespace

template <class Data>
Awaitable<records::WsRequest> BybitWs<Data>::prepare(records::WsRequest command) const {
  if (command.op == records::RequestOp::Auth && command.args.empty() && credentials) {
    co_return signed_login(*credentials, now_ms(time_sync) + kLoginExpiryMs);
  }
  if (command.header) command.header->timestamp = std::to_string(now_ms(time_sync));
  co_return command;
}

template struct BybitWs<records::PublicDataExt>;
template struct BybitWs<records::PrivateData>;
template struct BybitWs<records::TradeResponse>;

records::WsRequest login_request() {
  records::WsRequest r;
  r.op = records::RequestOp::Auth;
  return r;
}

records::WsRequest signed_login(const BybitCredentials& credentials, std::int64_t expires_ms) {
  records::WsRequest r;
  r.op = records::RequestOp::Auth;
  r.args.push_back(JsonValue::string(credentials.api_key));
  r.args.push_back(JsonValue::integer(expires_ms));
  r.args.push_back(JsonValue::string(exchange_core::hmac_sha256_hex(
      credentials.api_secret, "GET/realtime" + std::to_string(expires_ms))));
  return r;
}

records::WsRequest trade_command(records::RequestOp op, std::string req_id, JsonValue args) {
  records::WsRequest r;
  r.op = op;
  r.req_id = std::move(req_id);
  r.header = records::RequestHeader{"0", std::string(kRecvWindow)};
  r.args.push_back(std::move(args));
  return r;
}

std::expected<std::string, BybitError> public_url(bool linear) {
  auto base = exchange_core::Url::parse(bybit_endpoints().ws_public);
  if (!base) return std::unexpected(BybitError(base.error()));
  std::string path = base->path();
  if (path.empty() || path.back() != '/') {
    auto slash = path.rfind('/');
    path = slash == std::string::npos ? std::string("/") : path.substr(0, slash + 1);
  }
  base->set_path(path + (linear ? "linear" : "spot"));
  return base->to_string();
}

Awaitable<std::expected<BybitPublicStream, BybitError>> connect_public(
    bool linear, std::shared_ptr<exchange_core::ProxyProvider> proxy,
    Receiver<records::WsRequest> commands,
    std::shared_ptr<std::atomic<std::uint64_t>> latency_slot) {
  auto url = public_url(linear);
  if (!url) co_return std::unexpected(std::move(url.error()));
  exchange_core::WsConfig config =
      base_config(std::move(*url), std::move(proxy), std::move(latency_slot));
  BybitWs<records::PublicDataExt> instance;
  auto connecting = connect(std::move(instance), std::move(config), std::move(commands));
  co_return co_await std::move(connecting);
}

Awaitable<std::expected<BybitPrivateStream, BybitError>> connect_private(
    BybitCredentials credentials, std::shared_ptr<const exchange_core::TimeOffsetSync> time_sync,
    std::shared_ptr<exchange_core::ProxyProvider> proxy, Receiver<records::WsRequest> commands) {
  exchange_core::WsConfig config = base_config(bybit_endpoints().ws_private, std::move(proxy), nullptr);
  BybitWs<records::PrivateData> instance;
  instance.credentials = std::move(credentials);
  instance.time_sync = std::move(time_sync);
  auto connecting = connect(std::move(instance), std::move(config), std::move(commands));
  co_return co_await std::move(connecting);
}

Awaitable<std::expected<BybitTradeStream, BybitError>> connect_trade(
    BybitCredentials credentials, std::shared_ptr<const exchange_core::TimeOffsetSync> time_sync,
    std::shared_ptr<exchange_core::ProxyProvider> proxy, Receiver<records::WsRequest> commands) {
  exchange_core::WsConfig config = base_config(bybit_endpoints().ws_trade, std::move(proxy), nullptr);
  BybitWs<records::TradeResponse> instance;
  instance.credentials = std::move(credentials);
  instance.time_sync = std::move(time_sync);
  auto connecting = connect(std::move(instance), std::move(config), std::move(commands));
  co_return co_await std::move(connecting);
}

std::string describe_reply(const records::TradeResponse& reply) {
  std::string order;
  if (const auto* d = std::get_if<records::OrderData>(&reply.data)) order = d->order_id;
  return fmt::format("TradeResponse {{ req_id: {}, ret_code: {}, ret_msg: {:?}, op: {}, data: {} }}",
                     reply.req_id ? "Some(\"" + *reply.req_id + "\")" : std::string("None"),
                     reply.ret_code, reply.ret_msg,
                     reply.op == records::TradeOp::OrderCreate ? "OrderCreate" : "OrderCancel",
                     order.empty() ? std::string("Empty")
                                   : "Order(OrderData { order_id: \"" + order + "\" })");
}

}  // namespace vantrell::exchanges::bybit
