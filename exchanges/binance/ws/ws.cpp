#include "exchanges/binance/ws/ws.h"

#include "base/async/select.h"
#include "base/serde/serde.h"
#include "base/time/clock.h"
#include "exchanges/binance/rest/account.h"
#include "exchanges/binance/rest/endpoints.h"

namespace vantrell::exchanges::binance {

namespace {

BinanceError error_of(const records::ServerResponse& reply) {
  return BinanceError(binance_error::Binance{records::server_error_text(reply)});
}

exchange_core::WsConfig base_config(std::string url,
                                    std::shared_ptr<exchange_core::ProxyProvider> proxy) {
  exchange_core::WsConfig config;
  config.url = std::move(url);
  config.proxy = std::move(proxy);
  config.ca_file = binance_endpoints().ws_ca_file;
  return config;
}

}  // namespace

exchange_core::WsHandled<records::PublicData, BinanceError> BinanceMarketWs::handle(
    Message&& message) const {
  if (auto* data = std::get_if<records::PublicData>(&message)) return std::move(*data);
  auto& reply = std::get<records::WsResponse>(message);
  if (const auto* error = std::get_if<records::ServerResponse>(&reply.payload)) {
    return error_of(*error);
  }
  return exchange_core::WsSkip{};
}

namespace {

Awaitable<std::expected<BinanceMarketStream, BinanceError>> connect_market(
    exchange_core::WsConfig config, Receiver<BinanceStreamCommand> commands) {
  auto parsed = exchange_core::Url::parse(config.url);
  if (!parsed) co_return std::unexpected(BinanceError(parsed.error()));
  BinanceMarketWs instance;
  co_return co_await exchange_core::ws_connect_stream(std::move(instance), std::move(config),
                                                      std::move(commands));
}

}  // namespace

Awaitable<std::expected<BinanceMarketStream, BinanceError>> binance_ws_connect(
    std::string url, std::shared_ptr<exchange_core::ProxyProvider> proxy,
    Receiver<BinanceStreamCommand> commands) {
  exchange_core::WsConfig config = base_config(std::move(url), std::move(proxy));
  return connect_market(std::move(config), std::move(commands));
}

Awaitable<std::expected<BinanceMarketStream, BinanceError>> binance_ws_connect_with_rtt(
    std::string url, std::shared_ptr<exchange_core::ProxyProvider> proxy,
    Receiver<BinanceStreamCommand> commands, std::shared_ptr<std::atomic<std::uint64_t>> rtt_slot) {
  exchange_core::WsConfig config = base_config(std::move(url), std::move(proxy));
  config.rtt_slot = std::move(rtt_slot);
  config.ping_frame_interval = std::chrono::seconds(3);
  return connect_market(std::move(config), std::move(commands));
}

std::string market_stream_url(BinanceMarket market, MarketStreamKind kind) {
  if (market == BinanceMarket::Spot) return spot_stream_url();
  return kind == MarketStreamKind::BookData ? futures_public_stream_url()
                                            : futures_market_stream_url();
}

Awaitable<std::expected<BinanceMarketStream, BinanceError>> connect_market_stream(
    BinanceMarket market, MarketStreamKind kind,
    std::shared_ptr<exchange_core::ProxyProvider> proxy, Receiver<BinanceStreamCommand> commands) {
  return binance_ws_connect(market_stream_url(market, kind), std::move(proxy),
                            std::move(commands));
}

Awaitable<std::expected<BinanceMarketStream, BinanceError>> connect_book_stream(
    BinanceMarket market, std::shared_ptr<exchange_core::ProxyProvider> proxy,
    Receiver<BinanceStreamCommand> commands,
    std::shared_ptr<std::atomic<std::uint64_t>> shared_handle) {
  return binance_ws_connect_with_rtt(market_stream_url(market, MarketStreamKind::BookData),
                                     std::move(proxy), std::move(commands),
                                     std::move(shared_handle));
}

exchange_core::WsHandled<PrivateResponse, BinanceError> map_ws_api_reply(
    records::WsResponse reply) {
  if (const auto* error = std::get_if<records::ServerResponse>(&reply.payload)) {
    return PrivateResponse{std::move(reply.id), std::unexpected(error_of(*error))};
  }
  const JsonValue& result = std::get<records::ResponseResult>(reply.payload).value;
  if (result.is_object()) {
    if (auto order = from_json_value<records::OrderResponse>(result)) {
      return PrivateResponse{std::move(reply.id), PrivatePayload(std::move(*order))};
    }
  }
  if (reply.id && *reply.id == "ping") {
    return PrivateResponse{std::move(reply.id), PrivatePayload(Pong{})};
  }
  if (reply.id) return PrivateResponse{std::move(reply.id), PrivatePayload(Acknowledged{})};
  return exchange_core::WsSkip{};
}

Awaitable<WsApiRequest> BinanceWsApi::prepare(WsApiRequest command) const {
  std::int64_t now = time_sync ? time_sync->synced_now() : utc_now().timestamp_millis();
  co_return sign_ws_api_request(std::move(command), api_key, api_secret, now);
}

Awaitable<std::expected<BinanceWsApiStream, BinanceError>> binance_ws_api_connect(
    std::string url, const BinanceAuth& auth, std::optional<Receiver<WsApiRequest>> commands) {
  auto parsed = exchange_core::Url::parse(url);
  if (!parsed) co_return std::unexpected(BinanceError(parsed.error()));
  exchange_core::WsConfig config = base_config(std::move(url), auth.proxy);
  config = exchange_core::set_json_ping(
      std::move(config),
      [] {
        return exchange_core::WsPingMessage::json(ws_api_request_to_json(ws_api_ping_request()));
      },
      kWsApiPingInterval);
  BinanceWsApi instance{auth.api_key, auth.api_secret, auth.time_sync};
  if (commands) {
    Receiver<WsApiRequest> rx = std::move(*commands);
    co_return co_await exchange_core::ws_connect_stream(std::move(instance), std::move(config),
                                                        std::move(rx));
  }
  co_return co_await exchange_core::ws_connect_stream(std::move(instance), std::move(config));
}

Awaitable<std::expected<void, BinanceError>> verify_credentials(BinanceMarket market,
                                                                const BinanceAuth& auth,
                                                                std::chrono::milliseconds wait) {
  if (market == BinanceMarket::Spot) {
    auto probe = co_await fetch_spot_open_orders(auth);
    if (!probe) co_return std::unexpected(std::move(probe.error()));
  } else {
    auto probe = co_await fetch_futures_account(auth);
    if (!probe) co_return std::unexpected(std::move(probe.error()));
  }
  std::string url = market == BinanceMarket::Spot ? spot_ws_api_url() : futures_ws_api_url();
  std::optional<Receiver<WsApiRequest>> no_commands;
  auto stream = co_await binance_ws_api_connect(std::move(url), auth, std::move(no_commands));
  if (!stream) co_return std::unexpected(std::move(stream.error()));
  auto first_item = stream->next();
  auto first = co_await timeout(std::move(first_item), wait);
  if (first && *first) {
    auto& item = **first;
    if (!item) co_return std::unexpected(std::move(item.error()));
  }
  co_return std::expected<void, BinanceError>{};
}

}  // namespace vantrell::exchanges::binance
