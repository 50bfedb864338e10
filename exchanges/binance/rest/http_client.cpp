#include "exchanges/binance/rest/http_client.h"

#include "base/time/clock.h"
#include "exchanges/exchange-core/rest/log_text.h"

namespace vantrell::exchanges::binance {

std::int64_t BinanceAuth::synced_now() const {
  if (time_sync) return time_sync->synced_now();
  DateTime now = utc_now();
  return now.timestamp_millis();
}

void BinanceAuth::debug_fmt(DebugWriter& w) const {
  w.debug_struct("BinanceAuth")
      .field("api_key", exchange_core::key_prefix(api_key))
      .field("api_secret", std::string("<redacted>"))
      .finish();
}

std::expected<exchange_core::Url, BinanceError> build_url(std::string_view host,
                                                          std::string_view path,
                                                          const QueryParams& params) {
  auto url = exchange_core::Url::parse(host);
  if (!url) return std::unexpected(BinanceError(url.error()));
  if (path.empty() || path.front() != '/') {
    return std::unexpected(
        BinanceError(exchange_core::UrlError{exchange_core::UrlErrorKind::RelativeUrlWithoutBase}));
  }
  url->set_path(std::string(path));
  url->set_query(std::nullopt);
  if (!params.empty()) url->set_query(exchange_core::encode_query(params));
  return std::move(*url);
}

exchange_core::Url sign_url(exchange_core::Url url, const BinanceAuth& auth) {
  url.set_query(
      exchange_core::signed_query(url.query().value_or(""), auth.api_secret, auth.synced_now()));
  return url;
}

namespace http_detail {

std::expected<exchange_core::HttpHeaders, BinanceError> key_headers(
    const std::optional<std::string>& api_key) {
  exchange_core::HttpHeaders headers;
  if (api_key) {
    if (!exchange_core::is_valid_header_value(*api_key)) {
      return std::unexpected(BinanceError(exchange_core::InvalidHeaderValue{}));
    }
    headers.emplace_back("X-MBX-APIKEY", *api_key);
  }
  return headers;
}

}  // namespace http_detail

}  // namespace vantrell::exchanges::binance
