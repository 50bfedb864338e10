#pragma once
// A text of endpoint overrides that points the Binance connector somewhere other than the
// exchange (a local simulator). One "key = value" a line; blank lines and lines starting with
// '#' are skipped:
//
//   binance.spot_rest = http://127.0.0.1:40001
//   binance.futures_stream = ws://127.0.0.1:40002
//
// Keys: binance.spot_rest, binance.futures_rest, binance.spot_stream, binance.futures_stream,
// binance.spot_ws_api, binance.futures_ws_api (addresses with an http, https, ws or wss
// scheme) and binance.ws_ca_file (a CA file the WebSocket connections trust).
#include <expected>
#include <string>
#include <string_view>

#include "exchanges/binance/rest/endpoints.h"

namespace vantrell::exchanges::binance {

// `base` with the text's overrides applied; the first bad line fails the whole text
// ("line 3: unknown key \"binance.spot\"", "line 2: expected key = value",
// "line 4: binance.spot_rest needs an http, https, ws or wss address").
std::expected<BinanceEndpoints, std::string> apply_endpoint_overrides(BinanceEndpoints base,
                                                                      std::string_view text);

}  // namespace vantrell::exchanges::binance
