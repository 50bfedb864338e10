#include "exchanges/okx/rest/signing.h"

#include <fmt/format.h>

#include "base/crypto/encoding.h"
#include "base/crypto/hash.h"
#include "base/serde/json_string.h"
#include "exchanges/exchange-core/errors/header_error.h"

namespace vantrell::exchanges::okx {

std::string okx_timestamp_text(const DateTime& at) {
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", at.year(), at.month(), at.day(),
                     at.hour(), at.minute(), at.second(), at.subsec_millis() % 1000);
}

std::string okx_signature(std::string_view secret, std::string_view prehash) {
  Digest256 mac = hmac_sha256(ByteView(secret), ByteView(prehash));
  return base64_encode(ByteView(mac));
}

std::string okx_request_path(const exchange_core::Url& url) {
  std::string path = url.path();
  if (url.query() && !url.query()->empty()) {
    path += '?';
    path += *url.query();
  }
  return path;
}

std::expected<exchange_core::HttpHeaders, OkxError> okx_sign_headers(
    const OkxCredentials& credentials, const DateTime& at, std::string_view method,
    std::string_view request_path, std::string_view body) {
  std::string timestamp = okx_timestamp_text(at);
  std::string prehash = timestamp;
  prehash += method;
  prehash += request_path;
  prehash += body;
  std::string sign = okx_signature(credentials.api_secret, prehash);
  if (!exchange_core::is_valid_header_value(credentials.api_key) ||
      !exchange_core::is_valid_header_value(credentials.passphrase)) {
    return std::unexpected(OkxError(exchange_core::InvalidHeaderValue{}));
  }
  exchange_core::HttpHeaders headers;
  headers.emplace_back("ok-access-key", credentials.api_key);
  headers.emplace_back("ok-access-sign", std::move(sign));
  headers.emplace_back("ok-access-timestamp", std::move(timestamp));
  headers.emplace_back("ok-access-passphrase", credentials.passphrase);
  if (credentials.simulated_trading) headers.emplace_back("ok-access-x-simulated-trading", "1");
  return headers;
}

std::string okx_login_frame(const OkxCredentials& credentials, std::int64_t unix_seconds) {
  std::string timestamp = std::to_string(unix_seconds);
  std::string sign = okx_signature(credentials.api_secret, timestamp + "GET/users/self/verify");
  std::string frame = R"({"op":"login","args":[{"apiKey":)";
  serde::append_json_string(frame, credentials.api_key);
  frame += R"(,"passphrase":)";
  serde::append_json_string(frame, credentials.passphrase);
  frame += R"(,"timestamp":)";
  serde::append_json_string(frame, timestamp);
  frame += R"(,"sign":)";
  serde::append_json_string(frame, sign);
  frame += "}]}";
  return frame;
}

}  // namespace vantrell::exchanges::okx
