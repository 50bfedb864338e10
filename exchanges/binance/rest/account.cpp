#include "exchanges/binance/rest/account.h"

#include "base/serde/codecs/json_value.h"
#include "exchanges/exchange-core/errors/time_sync_error.h"

namespace vantrell::exchanges::binance {

std::expected<exchange_core::Url, BinanceError> time_url(BinanceMarket market) {
  return build_url(rest_host(market),
                   market == BinanceMarket::Spot ? "/api/v3/time" : "/fapi/v1/time", QueryParams{});
}

BinanceResult<DateTime> fetch_server_time(exchange_core::Url url, ClientCache client) {
  std::optional<std::string> no_key;
  auto reply = co_await send_request<records::ServerTime>(HttpMethod::Get, std::move(url),
                                                          std::move(no_key), std::move(client));
  if (!reply) co_return std::unexpected(std::move(reply.error()));
  co_return reply->serverTime;
}

namespace {

class BinanceTimeProvider final : public exchange_core::ServerTimeProvider {
 public:
  BinanceTimeProvider(exchange_core::Url url, ClientCache client)
      : url_(std::move(url)), client_(std::move(client)) {}

  boost::asio::awaitable<std::expected<DateTime, ErrorBox>> server_time() override {
    exchange_core::Url url = url_;
    ClientCache client = client_;
    auto time = co_await fetch_server_time(std::move(url), std::move(client));
    if (!time) co_return std::unexpected(ErrorBox(std::move(time.error())));
    co_return *time;
  }

 private:
  exchange_core::Url url_;
  ClientCache client_;
};

}  // namespace

std::shared_ptr<exchange_core::ServerTimeProvider> binance_time_provider(exchange_core::Url url,
                                                                         ClientCache client) {
  return std::make_shared<BinanceTimeProvider>(std::move(url), std::move(client));
}

BinanceResult<BinanceAuth> start_auth(BinanceMarket market, std::string api_key,
                                      std::string api_secret, ClientCache client,
                                      exchange_core::TimeSyncSettings settings) {
  auto url = time_url(market);
  if (!url) co_return std::unexpected(std::move(url.error()));
  auto provider = binance_time_provider(std::move(*url), client);
  auto sync = co_await exchange_core::sync_time_offset(std::move(provider), settings);
  if (!sync) {
    BinanceError error(std::move(sync.error()));
    co_return std::unexpected(std::move(error));
  }
  BinanceAuth auth;
  auth.api_key = std::move(api_key);
  auth.api_secret = std::move(api_secret);
  auth.time_sync = std::make_shared<exchange_core::TimeOffsetSync>(std::move(*sync));
  auth.proxy = std::shared_ptr<exchange_core::ProxyProvider>(client, &client->provider());
  auth.client = std::move(client);
  co_return auth;
}

BinanceResult<std::vector<records::AccountOrder>> fetch_spot_open_orders(const BinanceAuth& auth) {
  return send_signed<std::vector<records::AccountOrder>>(
      auth, HttpMethod::Get, rest_host(BinanceMarket::Spot), "/api/v3/openOrders", QueryParams{});
}

BinanceResult<records::AccountOrder> cancel_spot_order(const BinanceAuth& auth,
                                                       std::string symbol,
                                                       std::uint64_t order_id) {
  QueryParams params{{"symbol", std::move(symbol)}, {"orderId", std::to_string(order_id)}};
  return send_signed<records::AccountOrder>(auth, HttpMethod::Delete,
                                            rest_host(BinanceMarket::Spot), "/api/v3/order",
                                            std::move(params));
}

BinanceResult<records::AccountInformation> fetch_futures_account(const BinanceAuth& auth) {
  return send_signed<records::AccountInformation>(auth, HttpMethod::Get, rest_host(BinanceMarket::Futures),
                                "/fapi/v2/account", QueryParams{});
}

namespace {

template <class Reply>
BinanceResult<Reply> listen_key_request(const BinanceAuth& auth, HttpMethod method) {
  auto url = build_url(rest_host(BinanceMarket::Futures), "/fapi/v1/listenKey", QueryParams{});
  if (!url) co_return std::unexpected(std::move(url.error()));
  exchange_core::Url ready = std::move(*url);
  std::optional<std::string> key(auth.api_key);
  ClientCache client = auth.client;
  co_return co_await send_request<Reply>(method, std::move(ready), std::move(key),
                                         std::move(client));
}

}  // namespace

BinanceResult<records::ListenKey> create_futures_listen_key(const BinanceAuth& auth) {
  return listen_key_request<records::ListenKey>(auth, HttpMethod::Post);
}

BinanceResult<JsonValue> keep_alive_futures_listen_key(const BinanceAuth& auth) {
  return listen_key_request<JsonValue>(auth, HttpMethod::Put);
}

BinanceResult<JsonValue> close_futures_listen_key(const BinanceAuth& auth) {
  return listen_key_request<JsonValue>(auth, HttpMethod::Delete);
}

}  // namespace vantrell::exchanges::binance
