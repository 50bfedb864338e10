#pragma once
// The Toobit connector's error: the shared cases of exchange-core that it needs, in their fixed
// order, then its own. Texts are part of the interface: adapters log them and hand them to the
// GUI as they are; the enum converts into ErrorBox with its text unchanged.
#include "exchanges/exchange-core/errors/connector_cases.h"

namespace vantrell::exchanges::toobit {

namespace cases = ::vantrell::exchange_core::cases;

namespace toobit_error {
VANTRELL_ERROR_TEXT_CASE(Toobit, "Toobit Error: ")
}
struct ToobitError : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Json, cases::Url,
                               cases::WsConnection, cases::TimeSync, cases::UserDataStreamExpired,
                               cases::EmptyResponse, toobit_error::Toobit> {
  using ErrorEnum::ErrorEnum;
};

}  // namespace vantrell::exchanges::toobit
