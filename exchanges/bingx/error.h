#pragma once
// The BingX connector's error: the shared cases of exchange-core that it needs, in their fixed
// order, then its own. Texts are part of the interface: adapters log them and hand them to the
// GUI as they are; the enum converts into ErrorBox with its text unchanged.
#include "exchanges/exchange-core/errors/connector_cases.h"

namespace vantrell::exchanges::bingx {

namespace cases = ::vantrell::exchange_core::cases;

namespace bingx_error {
VANTRELL_ERROR_CODE_CASE(BingX, std::int64_t, code, msg, "BingX error {}: {}")
}
struct BingxError : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Json, cases::Url,
                              cases::WsConnection, cases::TimeSync, bingx_error::BingX> {
  using ErrorEnum::ErrorEnum;
};

}  // namespace vantrell::exchanges::bingx
