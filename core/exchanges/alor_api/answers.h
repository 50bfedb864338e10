#pragma once
// The Alor adapter's fixed answers to the operations a broker account does not offer.
#include <string_view>

namespace vantrell::core::exchanges::alor_api {

inline constexpr std::string_view kAlorNoLastPrice =
    "Alor: last_price через REST не поддерживается, цены через WS";
inline constexpr std::string_view kAlorLeverage =
    "Alor: leverage задаётся тарифом брокера, не через API";
inline constexpr std::string_view kAlorTradeWorker =
    "Alor: trade-worker не реализован (feature-модули не используются)";

}  // namespace vantrell::core::exchanges::alor_api
