#include "exchanges/bybit/rest/http_client.h"

#include "base/time/clock.h"
#include "exchanges/bybit/rest/endpoints.h"
#include "exchanges/exchange-core/errors/header_error.h"
#include "exchanges/exchange-core/rest/log_text.h"

namespace vantrell::exchanges::bybit {

void BybitCredentials::debug_fmt(DebugWriter& w) const {
  w.debug_struct("BybitCredentials")
      .field("api_key", exchange_core::key_prefix(api_key))
      .field("api_secret", std::string("<redacted>"))
      .finish();
}

std::int64_t BybitHttpClient::synced_now() const {
  if (time_sync) return time_sync->synced_now();
  return utc_now().timestamp_millis();
}

BybitHttpClient BybitHttpClient::public_copy() const {
  BybitHttpClient copy;
  copy.time_sync = time_sync;
  copy.client = client;
  copy.base = base;
  return copy;
}

std::string BybitHttpClient::base_url() const {
  return base.empty() ? bybit_endpoints().rest : base;
}

std::expected<exchange_core::HttpHeaders, BybitError> bybit_signed_headers(
    std::string_view payload, const BybitCredentials& credentials, std::int64_t timestamp_ms) {
  const std::string timestamp = std::to_string(timestamp_ms);
  if (!exchange_core::is_valid_header_value(credentials.api_key)) {
    return std::unexpected(BybitError(exchange_core::InvalidHeaderValue{}));
  }
  std::string text;
  text.reserve(timestamp.size() + credentials.api_key.size() + kRecvWindow.size() +
               payload.size());
  text.append(timestamp).append(credentials.api_key).append(kRecvWindow).append(payload);
  exchange_core::HttpHeaders headers;
  headers.emplace_back("X-BAPI-API-KEY", credentials.api_key);
  headers.emplace_back("X-BAPI-TIMESTAMP", timestamp);
  headers.emplace_back("X-BAPI-SIGN", exchange_core::hmac_sha256_hex(credentials.api_secret, text));
  headers.emplace_back("X-BAPI-RECV-WINDOW", std::string(kRecvWindow));
  headers.emplace_back("Content-Type", "application/json");
  return headers;
}

std::expected<exchange_core::Url, BybitError> build_url(std::string_view base,
                                                        std::string_view path,
                                                        const QueryParams& params) {
  auto url = exchange_core::Url::parse(base);
  if (!url) return std::unexpected(BybitError(url.error()));
  if (path.empty() || path.front() != '/') {
    return std::unexpected(
        BybitError(exchange_core::UrlError{exchange_core::UrlErrorKind::RelativeUrlWithoutBase}));
  }
  url->set_path(std::string(path));
  url->set_query(std::nullopt);
  if (!params.empty()) url->set_query(exchange_core::encode_query(params));
  return std::move(*url);
}

std::string body_text(const JsonValue& body) { return exchange_core::write_json_value(body, false); }

}  // namespace vantrell::exchanges::bybit
