#pragma once
// The Bitget connector's error: the shared cases of exchange-core that it needs, in their fixed
// order, then its own. Texts are part of the interface: adapters log them and hand them to the
// GUI as they are; the enum converts into ErrorBox with its text unchanged.
#include "exchanges/exchange-core/errors/connector_cases.h"

namespace vantrell::exchanges::bitget {

namespace cases = ::vantrell::exchange_core::cases;

namespace bitget_error {
VANTRELL_ERROR_CODE_CASE(Bitget, std::string, code, msg, "BitGet Error: {}. Msg: {}")
}
struct BitgetError
    : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Url, cases::WsConnection,
                cases::TimeSync, cases::EmptyResponse, bitget_error::Bitget> {
  using ErrorEnum::ErrorEnum;
};

}  // namespace vantrell::exchanges::bitget
