#pragma once
// The CoinEx connector's error: the shared cases of exchange-core that it needs, in their fixed
// order, then its own. Texts are part of the interface: adapters log them and hand them to the
// GUI as they are; the enum converts into ErrorBox with its text unchanged.
#include "exchanges/exchange-core/errors/connector_cases.h"

namespace vantrell::exchanges::coinex {

namespace cases = ::vantrell::exchange_core::cases;

namespace coinex_error {
VANTRELL_ERROR_CODE_CASE(Coinex, std::int32_t, code, message, "CoinEx error {}: {}")
}
struct CoinexError : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Json, cases::Url,
                               cases::WsConnection, cases::TimeSync, coinex_error::Coinex> {
  using ErrorEnum::ErrorEnum;
};

}  // namespace vantrell::exchanges::coinex
