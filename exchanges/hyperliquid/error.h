#pragma once
// The Hyperliquid connector's error: the shared cases of exchange-core that it needs, in their fixed
// order, then its own. Texts are part of the interface: adapters log them and hand them to the
// GUI as they are; the enum converts into ErrorBox with its text unchanged.
#include "exchanges/exchange-core/errors/connector_cases.h"

namespace vantrell::exchanges::hyperliquid {

namespace cases = ::vantrell::exchange_core::cases;

namespace hyperliquid_error {
VANTRELL_ERROR_UNIT_CASE(WsPostUnavailable, "Hyperliquid WS-post unavailable")
VANTRELL_ERROR_UNIT_CASE(WsPostTimeout, "Hyperliquid WS-post timeout")
VANTRELL_ERROR_UNIT_CASE(RateLimited, "Hyperliquid rate limit (HTTP 429): too many requests")
VANTRELL_ERROR_TEXT_CASE(Msgpack, "Hyperliquid msgpack: ")
VANTRELL_ERROR_TEXT_CASE(Sign, "Hyperliquid sign: ")
VANTRELL_ERROR_TEXT_CASE(Other, "Hyperliquid: ")
VANTRELL_ERROR_TEXT_CASE(Api, "Hyperliquid API error: ")
}  // namespace hyperliquid_error
struct HyperliquidError
    : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Url, cases::WsConnection,
                hyperliquid_error::WsPostUnavailable, hyperliquid_error::WsPostTimeout,
                hyperliquid_error::RateLimited, hyperliquid_error::Msgpack, hyperliquid_error::Sign,
                hyperliquid_error::Other, hyperliquid_error::Api> {
  using ErrorEnum::ErrorEnum;
};

}  // namespace vantrell::exchanges::hyperliquid
