#pragma once
// The MEXC connector's error: the shared cases of exchange-core that it needs, in their fixed
// order, then its own. Texts are part of the interface: adapters log them and hand them to the
// GUI as they are; the enum converts into ErrorBox with its text unchanged.
#include "exchanges/exchange-core/errors/connector_cases.h"

namespace vantrell::exchanges::mexc {

namespace cases = ::vantrell::exchange_core::cases;

namespace mexc_error {
struct SymbolNotTradable {
  std::string symbol;
  std::string to_string() const {
    return fmt::format("Symbol {} is not tradable via MEXC web API", symbol);
  }
};
BOOST_DESCRIBE_STRUCT(SymbolNotTradable, (), (symbol))
VANTRELL_ERROR_CODE_CASE(Mexc, std::uint32_t, code, msg, "Mexc Error: {}. Msg: {}")
}  // namespace mexc_error
struct MexcError : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Json, cases::Url,
                             cases::WsConnection, cases::TimeSync, mexc_error::SymbolNotTradable,
                             mexc_error::Mexc> {
  using ErrorEnum::ErrorEnum;
};

}  // namespace vantrell::exchanges::mexc
