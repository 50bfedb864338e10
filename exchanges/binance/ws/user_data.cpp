#include "exchanges/binance/ws/user_data.h"

#include "base/serde/serde.h"
#include "exchanges/binance/rest/account.h"
#include "exchanges/binance/rest/endpoints.h"

namespace vantrell::exchanges::binance {

void serde_record(serde::VariantBuilder<SpotUserDataMessage>& v) {
  v.name("WsMessage").untagged();
}

std::optional<SpotUserDataItem> spot_user_data_item(records::UserDataWrapper event) {
  if (auto* u = std::get_if<records::OrderUpdate>(&event)) return SpotUserDataItem(std::move(*u));
  if (auto* a = std::get_if<records::AccountUpdate>(&event)) return SpotUserDataItem(std::move(*a));
  if (auto* l = std::get_if<records::OcoListStatus>(&event)) return SpotUserDataItem(std::move(*l));
  return std::nullopt;
}

exchange_core::WsHandled<SpotUserDataItem, BinanceError> BinanceSpotUserDataWs::handle(
    Message&& message) const {
  if (auto* reply = std::get_if<records::WsResponse>(&message)) {
    if (const auto* error = std::get_if<records::ServerResponse>(&reply->payload)) {
      return BinanceError(
          binance_error::Binance{records::server_error_text(*error)});
    }
    return exchange_core::WsSkip{};
  }
  auto item = spot_user_data_item(std::move(std::get<records::UserDataEvent>(message).event));
  if (!item) return exchange_core::WsSkip{};
  return std::move(*item);
}

Awaitable<std::expected<BinanceSpotUserDataStream, BinanceError>> open_spot_user_data_stream(
    const BinanceAuth& auth, std::function<void()> on_frame) {
  std::string url = spot_ws_api_url();
  auto parsed = exchange_core::Url::parse(url);
  if (!parsed) co_return std::unexpected(BinanceError(parsed.error()));
  exchange_core::WsConfig config;
  config.url = std::move(url);
  config.proxy = auth.proxy;
  config.ca_file = binance_endpoints().ws_ca_file;
  config.on_frame = std::move(on_frame);
  auto [tx, rx] = channel<WsApiRequest>();
  tx.send(user_data_subscribe_request());  // the one command; the source ends after it
  BinanceSpotUserDataWs instance{BinanceWsApi{auth.api_key, auth.api_secret, auth.time_sync}};
  co_return co_await exchange_core::ws_connect_stream(std::move(instance), std::move(config),
                                                      std::move(rx));
}

void serde_record(serde::VariantBuilder<FuturesPrivateMessage>& v) {
  v.name("WsMessage").untagged();
}

namespace {

exchange_core::WsHandled<FuturesUserDataEvent, BinanceError> reply_item(
    const records::WsResponse& reply) {
  if (const auto* error = std::get_if<records::ServerResponse>(&reply.payload)) {
    return BinanceError(binance_error::Binance{records::server_error_text(*error)});
  }
  return exchange_core::WsSkip{};
}

}  // namespace

exchange_core::WsHandled<FuturesUserDataEvent, BinanceError> BinanceFuturesUserDataWs::handle(
    Message&& message) const {
  if (auto* reply = std::get_if<records::WsResponse>(&message)) return reply_item(*reply);
  auto& event = std::get<records::futures::UserDataWrapper>(message);
  if (std::holds_alternative<records::UnknownEvent>(event)) return exchange_core::WsSkip{};
  // An expired key leaves the connection open but silent: the owner hears it as an error and
  // opens a new stream with a new key.
  if (std::holds_alternative<records::futures::ListenKeyExpiredEvent>(event)) {
    return BinanceError(binance_error::Binance{std::string(kListenKeyExpired)});
  }
  return std::move(event);
}

exchange_core::WsHandled<FuturesUserDataEvent, BinanceError> BinanceListenKeyKeepAliveWs::handle(
    Message&& message) const {
  return reply_item(message);
}

Awaitable<std::expected<BinanceFuturesPrivateStream, BinanceError>> connect_futures_private_stream(
    std::string listen_key, std::shared_ptr<exchange_core::ProxyProvider> proxy,
    std::function<void()> on_frame) {
  std::string url = futures_private_stream_url(listen_key);
  auto parsed = exchange_core::Url::parse(url);
  if (!parsed) co_return std::unexpected(BinanceError(parsed.error()));
  exchange_core::WsConfig config;
  config.url = std::move(url);
  config.proxy = std::move(proxy);
  config.ca_file = binance_endpoints().ws_ca_file;
  config.on_frame = std::move(on_frame);
  BinanceFuturesUserDataWs instance;
  co_return co_await exchange_core::ws_connect_stream(std::move(instance), std::move(config));
}

Awaitable<std::expected<BinanceListenKeyKeepAliveStream, BinanceError>>
connect_listen_key_keepalive(const BinanceAuth& auth,
                             std::chrono::steady_clock::duration interval) {
  std::string url = futures_ws_api_url();
  auto parsed = exchange_core::Url::parse(url);
  if (!parsed) co_return std::unexpected(BinanceError(parsed.error()));
  exchange_core::WsConfig config;
  config.url = std::move(url);
  config.proxy = auth.proxy;
  config.ca_file = binance_endpoints().ws_ca_file;
  std::string key = auth.api_key;
  config = exchange_core::set_json_ping(
      std::move(config),
      [key] {
        return exchange_core::WsPingMessage::json(
            ws_api_request_to_json(user_data_stream_ping_request(key)));
      },
      interval);
  BinanceListenKeyKeepAliveWs instance;
  co_return co_await exchange_core::ws_connect_stream(std::move(instance), std::move(config));
}

Awaitable<std::optional<BinanceFuturesUserDataStream::Item>> BinanceFuturesUserDataStream::next() {
  co_return co_await items_.recv();
}

namespace {

template <class Stream>
Awaitable<void> forward_items(Stream stream, Sender<BinanceFuturesUserDataStream::Item> out) {
  while (auto item = co_await stream.next()) {
    if (!out.send(std::move(*item))) co_return;  // the owner is gone
  }
}

}  // namespace

Awaitable<std::expected<BinanceFuturesUserDataStream, BinanceError>> open_futures_user_data_stream(
    const BinanceAuth& auth, std::chrono::steady_clock::duration interval,
    std::function<void()> on_frame) {
  auto key = co_await create_futures_listen_key(auth);
  if (!key) co_return std::unexpected(std::move(key.error()));
  auto events =
      co_await connect_futures_private_stream(key->listenKey, auth.proxy, std::move(on_frame));
  if (!events) co_return std::unexpected(std::move(events.error()));
  auto keepalive = co_await connect_listen_key_keepalive(auth, interval);
  if (!keepalive) co_return std::unexpected(std::move(keepalive.error()));
  auto [tx, rx] = channel<BinanceFuturesUserDataStream::Item>();
  auto events_task = spawn(forward_items(std::move(*events), tx));
  auto keepalive_task = spawn(forward_items(std::move(*keepalive), tx));
  co_return BinanceFuturesUserDataStream(std::move(rx), std::move(events_task),
                                         std::move(keepalive_task));
}

}  // namespace vantrell::exchanges::binance
