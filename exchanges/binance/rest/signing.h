#pragma once
// Binance REST query building and signing.
//
// Parameters travel in the URL query in the endpoint's order, also for POST and DELETE, each
// key and value form-urlencoded (letters, digits and "*-._" kept, the blank as "+", every
// other byte as %XX). A signed query ends with `timestamp` and then `signature`: the
// HMAC-SHA256 of the whole query before it, keyed with the API secret, in lower-case hex.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exchanges/exchange-core/errors/url.h"

namespace vantrell::exchanges::binance {

using QueryParams = std::vector<std::pair<std::string, std::string>>;

// application/x-www-form-urlencoded form of one key or value.
std::string form_encode(std::string_view text);

// Appends "k=v" pairs to the URL's query ("&" between pairs; a URL without a query gets one).
void append_query_params(exchange_core::Url& url, const QueryParams& params);
void append_timestamp_param(exchange_core::Url& url, std::int64_t millis);
// HMAC-SHA256 of `query` keyed by `secret`: 64 lower-case hex digits.
std::string query_signature(std::string_view secret, std::string_view query);
// Appends `signature` over the query as it stands.
void append_signature_param(exchange_core::Url& url, std::string_view secret);

}  // namespace vantrell::exchanges::binance
