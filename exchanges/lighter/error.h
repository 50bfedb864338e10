#pragma once
// The Lighter connector's error: the shared cases of exchange-core that it needs, in their fixed
// order, then its own. Texts are part of the interface: adapters log them and hand them to the
// GUI as they are; the enum converts into ErrorBox with its text unchanged.
#include "exchanges/exchange-core/errors/connector_cases.h"

namespace vantrell::exchanges::lighter {

namespace cases = ::vantrell::exchange_core::cases;

namespace lighter_error {
VANTRELL_ERROR_TEXT_CASE(Sign, "Lighter signer error: ")
VANTRELL_ERROR_TEXT_CASE(Ffi, "Lighter FFI error: ")
VANTRELL_ERROR_TEXT_CASE(Other, "Lighter: ")
VANTRELL_ERROR_CODE_CASE(Api, std::int32_t, code, msg, "Lighter API error code={}: {}")
}  // namespace lighter_error
struct LighterError
    : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Url, cases::WsConnection,
                lighter_error::Sign, lighter_error::Ffi, lighter_error::Other, lighter_error::Api> {
  using ErrorEnum::ErrorEnum;
};

}  // namespace vantrell::exchanges::lighter
