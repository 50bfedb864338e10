#pragma once
// The Bybit request core: every REST call of the connector goes through `send_request`.
// Signed calls carry the X-BAPI headers: key, timestamp (the account's synced clock), the
// signature and the receive window "5000"; the signature is HMAC-SHA256 over timestamp, key,
// receive window and the payload (the query as sent, or the body's compact JSON with its keys
// in byte order - the very text that is sent).
//
//   BybitHttpClient client = ...;                      // credentials for signed calls
//   auto page = co_await get_signed<ResponseList<Position>>(
//       client, "/v5/position/list", {{"category", "linear"}, {"settleCoin", "USDT"}});
//
// The envelope rule: a reply that reads as Response<T> with retCode 0 and a readable result is
// the result, whatever its HTTP status; retCode other than 0, or a result that is not the
// record, is the Bybit case {retCode, retMsg}; a body that is no envelope is HttpError (status
// outside 2xx) or ParseError, with the body cut for logs. One call is one request: no retry,
// no log line.
#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "base/debug/debug.h"
#include "base/serde/json_value.h"
#include "base/serde/serde.h"
#include "exchanges/bybit/error.h"
#include "exchanges/bybit/records/envelope.h"
#include "exchanges/exchange-core/errors/url.h"
#include "exchanges/exchange-core/rest/json_request.h"
#include "exchanges/exchange-core/rest/proxy_client_cache.h"
#include "exchanges/exchange-core/rest/signed_query.h"
#include "exchanges/exchange-core/rest/time_sync.h"

namespace vantrell::exchanges::bybit {

using exchange_core::HttpMethod;
using exchange_core::QueryParams;

inline constexpr std::string_view kRecvWindow = "5000";

// The secrets of one account. The secret is never sent, logged or shown (the debug form
// prints the key's first four characters only).
struct BybitCredentials {
  std::string api_key;
  std::string api_secret;
  void debug_fmt(DebugWriter& w) const;
};

// The REST client of the connector: credentials (none for public data), the shared
// server-time offset (none: the local clock) and the connection's per-proxy HTTP client.
struct BybitHttpClient {
  std::optional<BybitCredentials> credentials;
  std::shared_ptr<const exchange_core::TimeOffsetSync> time_sync;
  std::shared_ptr<exchange_core::ProxyClientCache> client;
  // REST base address; empty: the endpoint table's.
  std::string base;

  // Milliseconds since the Unix epoch on the server's clock.
  std::int64_t synced_now() const;
  // The same handles without credentials (public requests).
  BybitHttpClient public_copy() const;
  std::string base_url() const;
};

// The five signed headers for `payload` (query without "?", or the body text).
std::expected<exchange_core::HttpHeaders, BybitError> bybit_signed_headers(
    std::string_view payload, const BybitCredentials& credentials, std::int64_t timestamp_ms);

// base + path + the parameters encoded in their order.
std::expected<exchange_core::Url, BybitError> build_url(std::string_view base,
                                                        std::string_view path,
                                                        const QueryParams& params);

// The compact JSON text of a body with its keys in byte order at every level.
std::string body_text(const JsonValue& body);
// A described record as a JSON value (keys in byte order when written).
template <class T>
JsonValue to_body(const T& record) {
  auto v = JsonValue::parse(to_json(record));
  return v ? std::move(*v) : JsonValue();
}

namespace http_detail {
// The envelope rule on a read reply.
template <class T>
std::expected<T, BybitError> open_envelope(records::Response<T>&& reply) {
  if (reply.ret_code != 0 || !std::holds_alternative<T>(reply.result)) {
    return std::unexpected(
        BybitError(bybit_error::Bybit{reply.ret_code, std::move(reply.ret_msg)}));
  }
  return std::move(std::get<T>(reply.result));
}
}  // namespace http_detail

// One request: signed when `sign` (the client must hold credentials), with a JSON body when
// given.
template <class T>
boost::asio::awaitable<std::expected<T, BybitError>> send_request(const BybitHttpClient& client,
                                                                  HttpMethod method,
                                                                  exchange_core::Url url,
                                                                  bool sign,
                                                                  std::optional<JsonValue> body) {
  exchange_core::HttpHeaders headers;
  std::optional<std::string> text;
  if (body) text = body_text(*body);
  if (sign && client.credentials) {
    std::string payload = text ? *text : url.query().value_or("");
    auto signed_headers = bybit_signed_headers(payload, *client.credentials, client.synced_now());
    if (!signed_headers) co_return std::unexpected(std::move(signed_headers.error()));
    headers = std::move(*signed_headers);
  }
  std::shared_ptr<exchange_core::ProxyClientCache> cache = client.client;
  std::expected<records::Response<T>, exchange_core::HttpClientError> reply;
  if (body) {
    JsonValue named = std::move(*body);
    reply = co_await exchange_core::send_json_request<records::Response<T>, JsonValue>(
        std::move(cache), method, std::move(url), std::move(headers), std::move(named));
  } else {
    reply = co_await exchange_core::send_json_request<records::Response<T>>(
        std::move(cache), method, std::move(url), std::move(headers));
  }
  if (!reply) co_return std::unexpected(BybitError(std::move(reply.error())));
  co_return http_detail::open_envelope<T>(std::move(*reply));
}

template <class T>
boost::asio::awaitable<std::expected<T, BybitError>> get_public(const BybitHttpClient& client,
                                                                std::string path,
                                                                QueryParams params) {
  auto url = build_url(client.base_url(), path, params);
  if (!url) co_return std::unexpected(std::move(url.error()));
  exchange_core::Url built = std::move(*url);
  std::optional<JsonValue> no_body;
  co_return co_await send_request<T>(client, HttpMethod::Get, std::move(built), false,
                                     std::move(no_body));
}

template <class T>
boost::asio::awaitable<std::expected<T, BybitError>> get_signed(const BybitHttpClient& client,
                                                                std::string path,
                                                                QueryParams params) {
  auto url = build_url(client.base_url(), path, params);
  if (!url) co_return std::unexpected(std::move(url.error()));
  exchange_core::Url built = std::move(*url);
  std::optional<JsonValue> no_body;
  co_return co_await send_request<T>(client, HttpMethod::Get, std::move(built), true,
                                     std::move(no_body));
}

template <class T>
boost::asio::awaitable<std::expected<T, BybitError>> post_signed(const BybitHttpClient& client,
                                                                 std::string path,
                                                                 JsonValue body) {
  QueryParams none;
  auto url = build_url(client.base_url(), path, none);
  if (!url) co_return std::unexpected(std::move(url.error()));
  exchange_core::Url built = std::move(*url);
  std::optional<JsonValue> named(std::move(body));
  co_return co_await send_request<T>(client, HttpMethod::Post, std::move(built), true,
                                     std::move(named));
}

// Every page of a cursor-paged list: the parameters, then "cursor" from the second request
// on, until the reply names no next page. More than `max_pages` pages fail with PageLimit
// rather than return the list cut short; an error on any page drops the pages read.
template <class T>
boost::asio::awaitable<std::expected<std::vector<T>, BybitError>> get_all_pages(
    const BybitHttpClient& client, std::string path, QueryParams params, bool sign,
    std::uint32_t max_pages) {
  std::vector<T> out;
  std::optional<std::string> cursor;
  for (std::uint32_t page = 0; page < max_pages; ++page) {
    QueryParams query = params;
    if (cursor) query.emplace_back("cursor", *cursor);
    std::string p = path;
    std::expected<records::ResponseList<T>, BybitError> reply;
    if (sign) {
      reply = co_await get_signed<records::ResponseList<T>>(client, std::move(p), std::move(query));
    } else {
      reply = co_await get_public<records::ResponseList<T>>(client, std::move(p), std::move(query));
    }
    if (!reply) co_return std::unexpected(std::move(reply.error()));
    for (auto& item : reply->list) out.push_back(std::move(item));
    if (!reply->next_page_cursor || reply->next_page_cursor->empty()) co_return out;
    cursor = std::move(reply->next_page_cursor);
  }
  co_return std::unexpected(BybitError(bybit_error::PageLimit{max_pages}));
}

}  // namespace vantrell::exchanges::bybit
