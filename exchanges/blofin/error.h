#pragma once
// The BloFin connector's error: the shared cases of exchange-core that it needs, in their fixed
// order, then its own. Texts are part of the interface: adapters log them and hand them to the
// GUI as they are; the enum converts into ErrorBox with its text unchanged.
#include "exchanges/exchange-core/errors/connector_cases.h"

namespace vantrell::exchanges::blofin {

namespace cases = ::vantrell::exchange_core::cases;

namespace blofin_error {
VANTRELL_ERROR_CODE_CASE(Blofin, std::string, code, message, "BloFin error {}: {}")
}
struct BlofinError : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Json, cases::Url,
                               cases::WsConnection, blofin_error::Blofin> {
  using ErrorEnum::ErrorEnum;
};

}  // namespace vantrell::exchanges::blofin
