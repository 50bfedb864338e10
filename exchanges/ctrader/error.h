#pragma once
// The cTrader connector's error: the shared cases of exchange-core that it needs, in their fixed
// order, then its own. Texts are part of the interface: adapters log them and hand them to the
// GUI as they are; the enum converts into ErrorBox with its text unchanged.
#include <string>
#include <utility>
#include <vector>

#include "exchanges/exchange-core/errors/connector_cases.h"

namespace vantrell::exchanges::ctrader {

namespace cases = ::vantrell::exchange_core::cases;

// The Protocol Buffers decoder's error: "failed to decode Protobuf message: " then, per nesting
// level from the outside in, "Message.field: ", then the description.
struct ProtobufDecodeError {
  std::string description;
  std::vector<std::pair<std::string, std::string>> stack;  // (message name, field name)
  std::string to_string() const {
    std::string out = "failed to decode Protobuf message: ";
    for (const auto& [message, field] : stack) {
      out += message;
      out += '.';
      out += field;
      out += ": ";
    }
    out += description;
    return out;
  }
  void debug_fmt(DebugWriter& w) const {
    w.debug_struct("DecodeError").field("description", description).field("stack", stack).finish();
  }
};

namespace ctrader_error {
struct ProtoDecode : Transparent<ProtoDecode, ProtobufDecodeError> {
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
