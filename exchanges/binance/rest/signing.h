#pragma once
// Binance REST query building and signing, with the one encoder and signer of exchange-core
// (exchanges/exchange-core/rest/signed_query.h).
//
// Parameters travel in the URL query in the endpoint's order, also for POST and DELETE, each
// key and value percent-encoded as RFC 3986 does (the blank as %20). A signed query ends with
// `timestamp` and then `signature`: the HMAC-SHA256 of the whole query before it, keyed with
// the API secret, in lower-case hex.
#include "exchanges/exchange-core/errors/url.h"
#include "exchanges/exchange-core/rest/signed_query.h"

namespace vantrell::exchanges::binance {

using QueryParams = exchange_core::QueryParams;

}  // namespace vantrell::exchanges::binance
