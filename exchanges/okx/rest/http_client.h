#pragma once
// The OKX request routine: every REST call of the connector goes through `send_envelope`,
// which reads OKX's reply frame {"code","msg","data"}, and the read forms over it:
//
//   auto time = co_await public_get_one<records::ServerTimeResponse>(cache, std::move(url));
//   auto fills = co_await signed_get<records::AccountTrade>(auth, std::move(url));
//   auto acks = co_await signed_post<records::AlgoOrderAck>(auth, std::move(url), request);
//
// One call is one request: no retry, no log line. An envelope with code "0" is the answer
// whatever the HTTP status; another code is the Okx case {code, msg}; a reply that is no
// envelope is HttpError (not 2xx) or ParseError (2xx) with the body shortened for logs.
// `data` is read afterwards: null or missing is an empty list, anything but a list, or an
// element that does not read, is Json. The one-record forms answer the first record, or
// Okx {"0", "OKX response code=0 but data array is empty"}.
#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/debug/debug.h"
#include "base/serde/serde.h"
#include "exchanges/exchange-core/rest/json_request.h"
#include "exchanges/exchange-core/rest/proxy_client_cache.h"
#include "exchanges/exchange-core/rest/signed_query.h"
#include "exchanges/exchange-core/rest/time_sync.h"
#include "exchanges/okx/error.h"
#include "exchanges/okx/records/envelope.h"
#include "exchanges/okx/rest/signing.h"

namespace vantrell::exchanges::okx {

using exchange_core::HttpMethod;
using QueryParams = exchange_core::QueryParams;

template <class T>
using OkxResult = boost::asio::awaitable<std::expected<T, OkxError>>;

// The credentials of one signed-in account with its clock and its proxy's clients. The secret
// and passphrase are never logged or shown (the debug form shows four key characters).
struct OkxAuth {
  OkxCredentials credentials;
  // The account's server-time offset; none uses the local clock.
  std::shared_ptr<const exchange_core::TimeOffsetSync> time_sync;
  std::shared_ptr<exchange_core::ProxyClientCache> client;
  std::shared_ptr<exchange_core::ProxyProvider> proxy;

  // The server's clock: local UTC plus the offset, milliseconds truncated.
  DateTime synced_now() const;
  void debug_fmt(DebugWriter& w) const;
};

// host + path + the parameters, percent-encoded in their order (no "?" without parameters).
std::expected<exchange_core::Url, OkxError> build_url(std::string_view host, std::string_view path,
                                                      const QueryParams& params = {});

// The envelope of one request; `body` is sent as it is (the exact text signed).
OkxResult<records::RawEnvelope> send_envelope(std::shared_ptr<exchange_core::ProxyClientCache> cache,
                                              HttpMethod method, exchange_core::Url url,
                                              exchange_core::HttpHeaders headers,
                                              std::optional<std::string> body);

// The envelope whatever its code (batch calls whose items carry their own result codes).
OkxResult<records::RawEnvelope> send_envelope_unchecked(
    std::shared_ptr<exchange_core::ProxyClientCache> cache, HttpMethod method,
    exchange_core::Url url, exchange_core::HttpHeaders headers, std::optional<std::string> body);

// `data` as a list of records (null: empty).
template <class T>
std::expected<std::vector<T>, OkxError> read_data_list(const JsonValue& data) {
  if (data.is_null()) return std::vector<T>{};
  auto list = from_json_value<std::vector<T>>(data);
  if (!list) return std::unexpected(OkxError(std::move(list.error())));
  return std::move(*list);
}

OkxError empty_data_error();

template <class T>
std::expected<T, OkxError> first_record(std::expected<std::vector<T>, OkxError> list) {
  if (!list) return std::unexpected(std::move(list.error()));
  if (list->empty()) return std::unexpected(empty_data_error());
  return std::move(list->front());
}

template <class T>
OkxResult<std::vector<T>> public_get(std::shared_ptr<exchange_core::ProxyClientCache> cache,
                                     exchange_core::Url url) {
  exchange_core::HttpHeaders headers;
  std::optional<std::string> no_body;
  auto sending = send_envelope(std::move(cache), HttpMethod::Get, std::move(url),
                               std::move(headers), std::move(no_body));
  auto envelope = co_await std::move(sending);
  if (!envelope) co_return std::unexpected(std::move(envelope.error()));
  co_return read_data_list<T>(envelope->data);
}

template <class T>
OkxResult<T> public_get_one(std::shared_ptr<exchange_core::ProxyClientCache> cache,
                            exchange_core::Url url) {
  auto op = public_get<T>(std::move(cache), std::move(url));
  auto list = co_await std::move(op);
  co_return first_record<T>(std::move(list));
}

// The signed headers of a GET of `url` (its path and query as sent).
std::expected<exchange_core::HttpHeaders, OkxError> okx_signed_request(const OkxAuth& auth,
                                                                       const exchange_core::Url& url);

template <class T>
OkxResult<std::vector<T>> signed_get(const OkxAuth& auth, exchange_core::Url url) {
  auto headers = okx_signed_request(auth, url);
  if (!headers) co_return std::unexpected(std::move(headers.error()));
  exchange_core::HttpHeaders signed_headers = std::move(*headers);
  std::optional<std::string> no_body;
  auto sending = send_envelope(auth.client, HttpMethod::Get, std::move(url),
                               std::move(signed_headers), std::move(no_body));
  auto envelope = co_await std::move(sending);
  if (!envelope) co_return std::unexpected(std::move(envelope.error()));
  co_return read_data_list<T>(envelope->data);
}

template <class T>
OkxResult<T> signed_get_one(const OkxAuth& auth, exchange_core::Url url) {
  auto op = signed_get<T>(auth, std::move(url));
  auto list = co_await std::move(op);
  co_return first_record<T>(std::move(list));
}

// A signed POST of `body` written as compact JSON: only the URL's path is signed, and the text
// signed is the text sent.
// `check_code` false hands back an envelope with any code (its items are judged by the caller).
OkxResult<records::RawEnvelope> signed_post_text(const OkxAuth& auth, exchange_core::Url url,
                                                 std::string body, bool check_code = true);

template <class T, class Body>
OkxResult<std::vector<T>> signed_post(const OkxAuth& auth, exchange_core::Url url,
                                      const Body& body) {
  auto text = serde::write_json(serde::type_desc<Body>(), &body, false);
  if (!text) co_return std::unexpected(OkxError(std::move(text.error())));
  std::string written = std::move(*text);
  auto posting = signed_post_text(auth, std::move(url), std::move(written), true);
  auto envelope = co_await std::move(posting);
  if (!envelope) co_return std::unexpected(std::move(envelope.error()));
  co_return read_data_list<T>(envelope->data);
}

template <class T, class Body>
OkxResult<T> signed_post_one(const OkxAuth& auth, exchange_core::Url url, const Body& body) {
  auto op = signed_post<T, Body>(auth, std::move(url), body);
  auto list = co_await std::move(op);
  co_return first_record<T>(std::move(list));
}

}  // namespace vantrell::exchanges::okx
