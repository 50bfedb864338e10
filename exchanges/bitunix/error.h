#pragma once
// The Bitunix connector's error: the shared cases of exchange-core that it needs, in their fixed
// order, then its own. Texts are part of the interface: adapters log them and hand them to the
// GUI as they are; the enum converts into ErrorBox with its text unchanged.
#include "exchanges/exchange-core/errors/connector_cases.h"

namespace vantrell::exchanges::bitunix {

namespace cases = ::vantrell::exchange_core::cases;

namespace bitunix_error {
VANTRELL_ERROR_CODE_CASE(Bitunix, std::uint32_t, code, msg, "Bitunix Error: {}. Msg: {}")
}
struct BitunixError : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Url,
                                cases::WsConnection, cases::EmptyResponse, bitunix_error::Bitunix> {
  using ErrorEnum::ErrorEnum;
};

}  // namespace vantrell::exchanges::bitunix
