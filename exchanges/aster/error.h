#pragma once
// The Aster connector's error: the shared cases of exchange-core that it needs, in their fixed
// order, then its own. Texts are part of the interface: adapters log them and hand them to the
// GUI as they are; the enum converts into ErrorBox with its text unchanged.
#include "exchanges/exchange-core/errors/connector_cases.h"

namespace vantrell::exchanges::aster {

namespace cases = ::vantrell::exchange_core::cases;

namespace aster_error {
VANTRELL_ERROR_TEXT_CASE(Sign, "Aster Sign Error: ")
VANTRELL_ERROR_TEXT_CASE(Aster, "Aster Error: ")
}  // namespace aster_error
struct AsterError : ErrorEnum<cases::HttpClient, cases::Url, cases::WsConnection, cases::TimeSync,
                              cases::EmptyResponse, aster_error::Sign, aster_error::Aster> {
  using ErrorEnum::ErrorEnum;
};

}  // namespace vantrell::exchanges::aster
