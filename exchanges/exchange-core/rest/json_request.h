#pragma once
// The one REST routine of all connectors: send a request through the client of the
// connection's current proxy and read the JSON reply into the caller's record.
//
//   auto url = Url::parse(base + "/api/v1/time");            // connectors build and sign first
//   HttpHeaders headers;                                     // API key, signature, ...
//   auto reply = co_await send_json_request<ServerTime>(cache, HttpMethod::Get, std::move(*url),
//                                                       std::move(headers));
//   // then judge the exchange's own result code inside *reply
//
// One attempt, no time-out of its own (the client's apply), no log line, no retry. A reply
// that reads as the record is a success whatever its HTTP status; otherwise the status
// decides between HttpError (not 2xx) and ParseError (2xx), both carrying the log form of the
// body (`truncate_for_log`). A send that could not connect or timed out tells the provider
// (`report_failure`) before it returns Request.
//
// GCC 12: pass named locals (std::move) into the call inside `co_await`, never braced
// temporaries or an optional body built in place.
#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/serde/serde.h"
#include "exchanges/exchange-core/errors/http_client_error.h"
#include "exchanges/exchange-core/errors/url.h"
#include "exchanges/exchange-core/http/http_transport.h"
#include "exchanges/exchange-core/rest/log_text.h"
#include "exchanges/exchange-core/rest/proxy_client_cache.h"

namespace vantrell::exchange_core {

// A reply's status and its body decoded to text.
struct JsonReplyText {
  std::uint16_t status = 0;
  std::string text;
};

// The body as text: the charset of the Content-Type when it names a known encoding (UTF-8,
// windows-1252 and its labels such as ISO-8859-1 and US-ASCII, UTF-16LE/BE), else UTF-8; a
// byte-order mark overrides both; undecodable bytes become U+FFFD.
std::string decode_body_text(std::string_view body, std::optional<std::string_view> content_type);

// The failure of a reply that did not read as the record: HttpError outside 2xx, ParseError
// within.
HttpClientError reply_read_failure(std::uint16_t status, const SerdeError& error,
                                   std::string_view text);

namespace rest_detail {

// Steps 1-6: client, request, send, body text. `body_json` is sent as the body with
// Content-Type application/json unless the headers name one.
boost::asio::awaitable<std::expected<JsonReplyText, HttpClientError>> fetch_json_text(
    std::shared_ptr<ProxyClientCache> cache, HttpMethod method, Url url, HttpHeaders headers,
    std::optional<std::string> body_json);

HttpClientError unwritable_body(const Url& url, const SerdeError& error);

template <class T>
std::expected<std::string, SerdeError> body_text(const T& body) {
  if constexpr (std::is_same_v<T, JsonValue>) {
    return write_json_value(body, false);
  } else {
    return serde::write_json(serde::type_desc<T>(), &body, false);
  }
}

template <class Reply>
std::expected<Reply, SerdeError> read_reply(std::string_view text) {
  if constexpr (std::is_same_v<Reply, JsonValue>) {
    return JsonValue::parse(text);
  } else {
    return from_json<Reply>(text);
  }
}

template <class Reply>
boost::asio::awaitable<std::expected<Reply, HttpClientError>> finish(
    std::shared_ptr<ProxyClientCache> cache, HttpMethod method, Url url, HttpHeaders headers,
    std::optional<std::string> body_json) {
  auto fetched = co_await fetch_json_text(std::move(cache), method, std::move(url),
                                          std::move(headers), std::move(body_json));
  if (!fetched) co_return std::unexpected(std::move(fetched.error()));
  auto record = read_reply<Reply>(fetched->text);
  if (!record) {
    co_return std::unexpected(reply_read_failure(fetched->status, record.error(), fetched->text));
  }
  co_return std::move(*record);
}

}  // namespace rest_detail

// Without a body.
template <class Reply>
boost::asio::awaitable<std::expected<Reply, HttpClientError>> send_json_request(
    std::shared_ptr<ProxyClientCache> cache, HttpMethod method, Url url, HttpHeaders headers) {
  std::optional<std::string> no_body;
  co_return co_await rest_detail::finish<Reply>(std::move(cache), method, std::move(url),
                                                std::move(headers), std::move(no_body));
}

// With a body written as compact JSON (a described record, or a JsonValue).
template <class Reply, class Body>
boost::asio::awaitable<std::expected<Reply, HttpClientError>> send_json_request(
    std::shared_ptr<ProxyClientCache> cache, HttpMethod method, Url url, HttpHeaders headers,
    Body body) {
  auto text = rest_detail::body_text(body);
  if (!text) co_return std::unexpected(rest_detail::unwritable_body(url, text.error()));
  std::optional<std::string> body_json(std::move(*text));
  co_return co_await rest_detail::finish<Reply>(std::move(cache), method, std::move(url),
                                                std::move(headers), std::move(body_json));
}

}  // namespace vantrell::exchange_core
