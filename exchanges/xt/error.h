#pragma once
// The XT connector's error: the shared cases of exchange-core that it needs, in their fixed
// order, then its own. Texts are part of the interface: adapters log them and hand them to the
// GUI as they are; the enum converts into ErrorBox with its text unchanged.
#include "exchanges/exchange-core/errors/connector_cases.h"

namespace vantrell::exchanges::xt {

namespace cases = ::vantrell::exchange_core::cases;

namespace xt_error {
VANTRELL_ERROR_CODE_CASE(Xt, std::string, code, msg, "Xt Error: {}. Msg: {}")
}
struct XtError : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Json, cases::Url,
                           cases::WsConnection, cases::TimeSync, xt_error::Xt> {
  using ErrorEnum::ErrorEnum;
};

}  // namespace vantrell::exchanges::xt
