#pragma once
// The Hotcoin connector's error: the shared cases of exchange-core that it needs, in their fixed
// order, then its own. Texts are part of the interface: adapters log them and hand them to the
// GUI as they are; the enum converts into ErrorBox with its text unchanged.
#include "exchanges/exchange-core/errors/connector_cases.h"

namespace vantrell::exchanges::hotcoin {

namespace cases = ::vantrell::exchange_core::cases;

namespace hotcoin_error {
VANTRELL_ERROR_CODE_CASE(Hotcoin, std::int64_t, code, msg, "Hotcoin Error: {}. Msg: {}")
}
struct HotcoinError
    : ErrorEnum<cases::HttpClient, cases::Json, cases::Url, cases::WsConnection, cases::TimeSync,
                cases::UnsupportedTimeFrame, hotcoin_error::Hotcoin> {
  using ErrorEnum::ErrorEnum;
};

}  // namespace vantrell::exchanges::hotcoin
