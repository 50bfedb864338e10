#pragma once
// The Phemex connector's error: the shared cases of exchange-core that it needs, in their fixed
// order, then its own. Texts are part of the interface: adapters log them and hand them to the
// GUI as they are; the enum converts into ErrorBox with its text unchanged.
#include "exchanges/exchange-core/errors/connector_cases.h"

namespace vantrell::exchanges::phemex {

namespace cases = ::vantrell::exchange_core::cases;

namespace phemex_error {
struct QueryString : Transparent<QueryString, ::vantrell::exchange_core::QueryStringError> {
  using Transparent::Transparent;
};
VANTRELL_ERROR_CODE_CASE(Phemex, std::uint32_t, code, msg, "Phemex Error: {}. Msg: {}")
}  // namespace phemex_error
struct PhemexError
    : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Url, cases::WsConnection,
                cases::TimeSync, phemex_error::QueryString, phemex_error::Phemex> {
  using ErrorEnum::ErrorEnum;
};

}  // namespace vantrell::exchanges::phemex
