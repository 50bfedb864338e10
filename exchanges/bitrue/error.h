#pragma once
// The Bitrue connector's error: the shared cases of exchange-core that it needs, in their fixed
// order, then its own. Texts are part of the interface: adapters log them and hand them to the
// GUI as they are; the enum converts into ErrorBox with its text unchanged.
#include "exchanges/exchange-core/errors/connector_cases.h"

namespace vantrell::exchanges::bitrue {

namespace cases = ::vantrell::exchange_core::cases;

namespace bitrue_error {
VANTRELL_ERROR_CODE_CASE(BitrueFutures, std::string, code, msg, "Bitrue futures error: {}. Msg: {}")
}
struct BitrueError : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Json, cases::Url,
                               cases::WsConnection, cases::TimeSync, cases::EmptyResponse,
                               cases::UnsupportedTimeFrame, bitrue_error::BitrueFutures> {
  using ErrorEnum::ErrorEnum;
};

}  // namespace vantrell::exchanges::bitrue
