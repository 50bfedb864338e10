#pragma once
// The Gate connector's error: the shared cases of exchange-core that it needs, in their fixed
// order, then its own. Texts are part of the interface: adapters log them and hand them to the
// GUI as they are; the enum converts into ErrorBox with its text unchanged.
#include "exchanges/exchange-core/errors/connector_cases.h"

namespace vantrell::exchanges::gate {

namespace cases = ::vantrell::exchange_core::cases;

namespace gate_error {
VANTRELL_ERROR_CODE_CASE(Gate, std::string, label, message, "Gate error {}: {}")
}
struct GateError : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Json, cases::Url,
                             cases::WsConnection, cases::TimeSync, gate_error::Gate> {
  using ErrorEnum::ErrorEnum;
};

}  // namespace vantrell::exchanges::gate
