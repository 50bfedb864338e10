#pragma once
// The EdgeX connector's error: the shared cases of exchange-core that it needs, in their fixed
// order, then its own. Texts are part of the interface: adapters log them and hand them to the
// GUI as they are; the enum converts into ErrorBox with its text unchanged.
#include "exchanges/exchange-core/errors/connector_cases.h"

namespace vantrell::exchanges::edgex {

namespace cases = ::vantrell::exchange_core::cases;

namespace edgex_error {
VANTRELL_ERROR_TEXT_CASE(Sign, "Signing error: ")
VANTRELL_ERROR_TEXT_CASE(Other, "EdgeX: ")
VANTRELL_ERROR_CODE_CASE(Api, std::string, code, msg, "EdgeX API error code={}: {}")
}  // namespace edgex_error
struct EdgexError
    : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Url, cases::WsConnection,
                edgex_error::Sign, edgex_error::Other, edgex_error::Api> {
  using ErrorEnum::ErrorEnum;
};

}  // namespace vantrell::exchanges::edgex
