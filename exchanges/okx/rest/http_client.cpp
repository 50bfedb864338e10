#include "exchanges/okx/rest/http_client.h"

#include "base/time/clock.h"
#include "exchanges/exchange-core/rest/log_text.h"

namespace vantrell::exchanges::okx {

DateTime OkxAuth::synced_now() const {
  if (time_sync) {
    if (auto t = DateTime::from_timestamp_millis(time_sync->synced_now())) return *t;
  }
  DateTime now = utc_now();
  return DateTime::from_timestamp_millis(now.timestamp_millis()).value_or(now);
}

void OkxAuth::debug_fmt(DebugWriter& w) const {
  w.debug_struct("OkxAuth")
      .field("api_key", exchange_core::key_prefix(credentials.api_key))
      .field("simulated_trading", credentials.simulated_trading)
      .finish();
}

std::expected<exchange_core::Url, OkxError> build_url(std::string_view host, std::string_view path,
                                                      const QueryParams& params) {
  auto url = exchange_core::Url::parse(host);
  if (!url) return std::unexpected(OkxError(url.error()));
  if (path.empty() || path.front() != '/') {
    return std::unexpected(
        OkxError(exchange_core::UrlError{exchange_core::UrlErrorKind::RelativeUrlWithoutBase}));
  }
  url->set_path(std::string(path));
  url->set_query(std::nullopt);
  if (!params.empty()) url->set_query(exchange_core::encode_query(params));
  return std::move(*url);
}

OkxError empty_data_error() {
  return OkxError(okx_error::Okx{"0", "OKX response code=0 but data array is empty"});
}

OkxResult<records::RawEnvelope> send_envelope_unchecked(
    std::shared_ptr<exchange_core::ProxyClientCache> cache, HttpMethod method,
    exchange_core::Url url, exchange_core::HttpHeaders headers, std::optional<std::string> body) {
  auto fetching = exchange_core::rest_detail::fetch_json_text(
      std::move(cache), method, std::move(url), std::move(headers), std::move(body));
  auto fetched = co_await std::move(fetching);
  if (!fetched) co_return std::unexpected(OkxError(std::move(fetched.error())));
  auto envelope = from_json<records::RawEnvelope>(fetched->text);
  if (!envelope) {
    co_return std::unexpected(OkxError(
        exchange_core::reply_read_failure(fetched->status, envelope.error(), fetched->text)));
  }
  co_return std::move(*envelope);
}

OkxResult<records::RawEnvelope> send_envelope(std::shared_ptr<exchange_core::ProxyClientCache> cache,
                                              HttpMethod method, exchange_core::Url url,
                                              exchange_core::HttpHeaders headers,
                                              std::optional<std::string> body) {
  auto sending = send_envelope_unchecked(std::move(cache), method, std::move(url),
                                         std::move(headers), std::move(body));
  auto envelope = co_await std::move(sending);
  if (!envelope) co_return std::unexpected(std::move(envelope.error()));
  if (envelope->code != "0") {
    co_return std::unexpected(
        OkxError(okx_error::Okx{std::move(envelope->code), std::move(envelope->msg)}));
  }
  co_return std::move(*envelope);
}

std::expected<exchange_core::HttpHeaders, OkxError> okx_signed_request(
    const OkxAuth& auth, const exchange_core::Url& url) {
  return okx_sign_headers(auth.credentials, auth.synced_now(), "GET", okx_request_path(url), "");
}

OkxResult<records::RawEnvelope> signed_post_text(const OkxAuth& auth, exchange_core::Url url,
                                                 std::string body, bool check_code) {
  auto headers = okx_sign_headers(auth.credentials, auth.synced_now(), "POST", url.path(), body);
  if (!headers) co_return std::unexpected(std::move(headers.error()));
  exchange_core::HttpHeaders signed_headers = std::move(*headers);
  signed_headers.emplace_back("Content-Type", "application/json");
  url.set_query(std::nullopt);
  std::optional<std::string> sent(std::move(body));
  if (check_code) {
    auto sending = send_envelope(auth.client, HttpMethod::Post, std::move(url),
                                 std::move(signed_headers), std::move(sent));
    co_return co_await std::move(sending);
  }
  auto sending = send_envelope_unchecked(auth.client, HttpMethod::Post, std::move(url),
                                         std::move(signed_headers), std::move(sent));
  co_return co_await std::move(sending);
}

}  // namespace vantrell::exchanges::okx
