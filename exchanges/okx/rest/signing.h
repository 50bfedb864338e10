#pragma once
// OKX request signing (REST v5 and the WebSocket login).
//
// REST: four headers, "ok-access-key", "ok-access-sign", "ok-access-timestamp",
// "ok-access-passphrase" (and "ok-access-x-simulated-trading: 1" on a demo account). The
// signature is Base64 of HMAC-SHA256, keyed by the secret, over timestamp + method + request
// path (path, then "?" and the query when there is one, as sent) + body (as sent, empty for
// GET). The timestamp is the server-corrected time as "2024-05-01T08:03:09.045Z"
// (milliseconds truncated).
//
// WebSocket login: the same signature over seconds-since-epoch + "GET" + "/users/self/verify".
//
// Nothing here logs; the secret only enters the HMAC.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "base/time/date_time.h"
#include "exchanges/exchange-core/errors/url.h"
#include "exchanges/exchange-core/http/http_transport.h"
#include "exchanges/okx/error.h"

namespace vantrell::exchanges::okx {

struct OkxCredentials {
  std::string api_key;
  std::string api_secret;
  std::string passphrase;
  bool simulated_trading = false;
};

// "YYYY-MM-DDTHH:MM:SS.mmmZ".
std::string okx_timestamp_text(const DateTime& at);
// Base64 (standard, padded) of HMAC-SHA256(secret, prehash): 44 characters.
std::string okx_signature(std::string_view secret, std::string_view prehash);
// The URL's path, then "?" and its query when the query is not empty.
std::string okx_request_path(const exchange_core::Url& url);

// The header set of one request signed at `at`. A key or passphrase that a header cannot
// carry is InvalidHeader (the key is checked first).
std::expected<exchange_core::HttpHeaders, OkxError> okx_sign_headers(
    const OkxCredentials& credentials, const DateTime& at, std::string_view method,
    std::string_view request_path, std::string_view body);

// The WebSocket login frame at `unix_seconds`, members in OKX's order:
// {"op":"login","args":[{"apiKey":..,"passphrase":..,"timestamp":..,"sign":..}]}.
std::string okx_login_frame(const OkxCredentials& credentials, std::int64_t unix_seconds);

}  // namespace vantrell::exchanges::okx
