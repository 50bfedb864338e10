#pragma once
// The Bybit connector's error: the shared cases of exchange-core that it needs, in their fixed
// order, then its own. Texts are part of the interface: adapters log them and hand them to the
// GUI as they are; the enum converts into ErrorBox with its text unchanged.
#include "exchanges/exchange-core/errors/connector_cases.h"

namespace vantrell::exchanges::bybit {

namespace cases = ::vantrell::exchange_core::cases;

namespace bybit_error {
VANTRELL_ERROR_CODE_CASE(Bybit, std::uint32_t, code, msg, "Bybit Error: {}. Msg: {}")
}
struct BybitError
    : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Url, cases::WsConnection,
                cases::TimeSync, cases::EmptyResponse, bybit_error::Bybit> {
  using ErrorEnum::ErrorEnum;
};

}  // namespace vantrell::exchanges::bybit
