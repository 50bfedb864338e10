#pragma once
// The OKX connector's error: the shared cases of exchange-core that it needs, in their fixed
// order, then its own. Texts are part of the interface: adapters log them and hand them to the
// GUI as they are; the enum converts into ErrorBox with its text unchanged.
#include "exchanges/exchange-core/errors/connector_cases.h"

namespace vantrell::exchanges::okx {

namespace cases = ::vantrell::exchange_core::cases;

namespace okx_error {
VANTRELL_ERROR_CODE_CASE(Okx, std::string, code, message, "OKX error {}: {}")
}
struct OkxError : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Json, cases::Url,
                            cases::WsConnection, cases::TimeSync, okx_error::Okx> {
  using ErrorEnum::ErrorEnum;
};

}  // namespace vantrell::exchanges::okx
