#pragma once
// The XPBee (cTrader) adapter's fixed answers and the decision of its candle-history body.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/exchanges/xpbee_api/candles.h"

namespace vantrell::core::exchanges::xpbee_api {

inline constexpr std::string_view kXpbeeNoSession = "XPBee: нет сессии — обновить тикеры нельзя";
inline constexpr std::string_view kXpbeeNoLastPrice =
    "XPBee: last_price not supported (use order_book/book_ticker)";
inline constexpr std::string_view kXpbeeLeverage =
    "XPBee: leverage configured on broker side, not via API";
inline constexpr std::string_view kXpbeeTradeWorker =
    "XPBee: trade worker not implemented yet (Phase 4b)";

// What fetch_kline_history asks the broker for: the symbol's cTrader id and the window.
struct XpbeeHistoryRequest {
  std::int64_t symbol_id = 0;
  TrendBarRequest bars;
};

// None (the body completes with an empty list, sending nothing) without an active session,
// for a symbol the installed id table does not hold, or for a time frame without a trend-bar
// period.
std::optional<XpbeeHistoryRequest> xpbee_history_request(
    bool has_session, const std::map<std::string, std::int64_t, std::less<>>& symbol_ids,
    std::string_view symbol, market::TimeFrame time_frame, DateTime end_time, std::uint32_t limit);

}  // namespace vantrell::core::exchanges::xpbee_api
