#pragma once
// The Bybit connector's error: the shared cases of exchange-core that it needs, in their fixed
// order, then its own. Texts are part of the interface: adapters log them and hand them to the
// GUI as they are; the enum converts into ErrorBox with its text unchanged.
#include "exchanges/exchange-core/errors/connector_cases.h"

namespace vantrell::exchanges::bybit {

namespace cases = ::vantrell::exchange_core::cases;

namespace bybit_error {
VANTRELL_ERROR_CODE_CASE(Bybit, std::uint32_t, code, msg, "Bybit Error: {}. Msg: {}")
// A list that still named a next page after the most pages one call reads: the list is not
// returned cut short.
struct PageLimit {
  std::uint32_t pages = 0;
  static constexpr bool debug_as_tuple = true;
  std::string to_string() const { return fmt::format("Bybit list longer than {} pages", pages); }
};
BOOST_DESCRIBE_STRUCT(PageLimit, (), (pages))
}
struct BybitError
    : ErrorEnum<cases::HttpClient, cases::InvalidHeader, cases::Url, cases::WsConnection,
                cases::TimeSync, cases::EmptyResponse, bybit_error::Bybit,
                bybit_error::PageLimit> {
  using ErrorEnum::ErrorEnum;
};

}  // namespace vantrell::exchanges::bybit
