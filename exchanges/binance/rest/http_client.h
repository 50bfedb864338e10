#pragma once
// The Binance request routine: every REST call of the connector goes through `send_request`
// (public, or with the API key only) or `send_signed` (timestamp and signature added).
//
//   auto book = co_await send_request<records::OrderBook>(HttpMethod::Get, std::move(url),
//                                                         std::nullopt, cache);
//   auto orders = co_await send_signed<std::vector<records::AccountOrder>>(
//       auth, HttpMethod::Get, endpoints.spot_rest, "/api/v3/openOrders", std::move(params));
//
// One call is one request: no retry, no log line. A reply that reads as the record is the
// result whatever its status; otherwise HttpError (not 2xx) or ParseError (2xx), each with the
// body shortened for logs. Binance's {code, msg} error bodies therefore arrive inside
// HttpError; readers that expect them build the Binance case ("{code}. Msg: {msg}").
#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/debug/debug.h"
#include "exchanges/binance/rest/signing.h"
#include "exchanges/binance/error.h"
#include "exchanges/exchange-core/errors/header_error.h"
#include "exchanges/exchange-core/rest/json_request.h"
#include "exchanges/exchange-core/rest/proxy_client_cache.h"
#include "exchanges/exchange-core/rest/time_sync.h"

namespace vantrell::exchanges::binance {

using exchange_core::HttpMethod;

// The credentials of one signed-in account, shared by its requests and WebSocket API
// connection. The secret is never sent, logged or shown (the debug form prints the key's
// first four characters only).
struct BinanceAuth {
  std::string api_key;
  std::string api_secret;
  // The account's server-time offset; none uses the local clock.
  std::shared_ptr<const exchange_core::TimeOffsetSync> time_sync;
  std::shared_ptr<exchange_core::ProxyClientCache> client;
  std::shared_ptr<exchange_core::ProxyProvider> proxy;

  // Milliseconds since the Unix epoch on the server's clock (local clock plus the offset).
  std::int64_t synced_now() const;
  void debug_fmt(DebugWriter& w) const;
};

// host + path (the path replaces the host's) + the endpoint's parameters.
std::expected<exchange_core::Url, BinanceError> build_url(std::string_view host,
                                                          std::string_view path,
                                                          const QueryParams& params);

// Appends `timestamp` (the account's synced time) and `signature`.
exchange_core::Url sign_url(exchange_core::Url url, const BinanceAuth& auth);

namespace http_detail {
// The API-key header, or InvalidHeader for a key with a control character.
std::expected<exchange_core::HttpHeaders, BinanceError> key_headers(
    const std::optional<std::string>& api_key);
}  // namespace http_detail

template <class Reply>
boost::asio::awaitable<std::expected<Reply, BinanceError>> send_request(
    HttpMethod method, exchange_core::Url url, std::optional<std::string> api_key,
    std::shared_ptr<exchange_core::ProxyClientCache> client) {
  auto headers = http_detail::key_headers(api_key);
  if (!headers) co_return std::unexpected(std::move(headers.error()));
  exchange_core::HttpHeaders named = std::move(*headers);
  auto reply = co_await exchange_core::send_json_request<Reply>(std::move(client), method,
                                                                std::move(url), std::move(named));
  if (!reply) {
    BinanceError error(std::move(reply.error()));
    co_return std::unexpected(std::move(error));
  }
  co_return std::move(*reply);
}

template <class Reply>
boost::asio::awaitable<std::expected<Reply, BinanceError>> send_signed(const BinanceAuth& auth,
                                                                       HttpMethod method,
                                                                       std::string host,
                                                                       std::string path,
                                                                       QueryParams params) {
  auto url = build_url(host, path, params);
  if (!url) co_return std::unexpected(std::move(url.error()));
  exchange_core::Url signed_url = sign_url(std::move(*url), auth);
  std::optional<std::string> key(auth.api_key);
  std::shared_ptr<exchange_core::ProxyClientCache> client = auth.client;
  co_return co_await send_request<Reply>(method, std::move(signed_url), std::move(key),
                                         std::move(client));
}

}  // namespace vantrell::exchanges::binance
