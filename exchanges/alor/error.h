#pragma once
// The Alor connector's error: the shared cases of exchange-core that it needs, in their fixed
// order, then its own. Texts are part of the interface: adapters log them and hand them to the
// GUI as they are; the enum converts into ErrorBox with its text unchanged.
#include "exchanges/exchange-core/errors/connector_cases.h"

namespace vantrell::exchanges::alor {

namespace cases = ::vantrell::exchange_core::cases;

namespace alor_error {
VANTRELL_ERROR_UNIT_CASE(Unauthorized, "Unauthorized: refresh token rejected")
VANTRELL_ERROR_TEXT_CASE(Alor, "Alor error: ")
}  // namespace alor_error
struct AlorError
    : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Url, cases::WsConnection,
                alor_error::Unauthorized, cases::NotConnected, cases::Timeout, alor_error::Alor> {
  using ErrorEnum::ErrorEnum;
};

}  // namespace vantrell::exchanges::alor
