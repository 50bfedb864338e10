#pragma once
// The cTrader connector's error: the shared cases of exchange-core that it needs, in their fixed
// order, then its own. Texts are part of the interface: adapters log them and hand them to the
// GUI as they are; the enum converts into ErrorBox with its text unchanged.
#include "exchanges/exchange-core/errors/connector_cases.h"

namespace vantrell::exchanges::ctrader {

namespace cases = ::vantrell::exchange_core::cases;

namespace ctrader_error {
struct ProtoDecode : Transparent<ProtoDecode, ::vantrell::exchange_core::ProtobufDecodeError> {
  using Transparent::Transparent;
};
// The HTTP library's error, shown with its own text.
struct Request : Transparent<Request, ::vantrell::exchange_core::HttpTransportError> {
  using Transparent::Transparent;
};
struct UnexpectedPayload {
  std::uint32_t payload_type = 0;
  static constexpr bool debug_as_tuple = true;
  std::string to_string() const { return fmt::format("Unexpected payload type: {}", payload_type); }
};
BOOST_DESCRIBE_STRUCT(UnexpectedPayload, (), (payload_type))
VANTRELL_ERROR_CODE_CASE(CTrader, std::string, code, description,
                         "cTrader Error: {}. Description: {}")
}  // namespace ctrader_error
struct CtraderError
    : ErrorEnum<cases::HttpClient, cases::Url, cases::WsConnection, ctrader_error::ProtoDecode,
                ctrader_error::Request, ctrader_error::UnexpectedPayload, cases::Timeout,
                cases::NotConnected, cases::EmptyResponse, ctrader_error::CTrader> {
  using ErrorEnum::ErrorEnum;
};

}  // namespace vantrell::exchanges::ctrader
