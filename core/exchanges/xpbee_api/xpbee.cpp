#include "core/exchanges/xpbee_api/xpbee.h"

namespace vantrell::core::exchanges::xpbee_api {

std::optional<XpbeeHistoryRequest> xpbee_history_request(
    bool has_session, const std::map<std::string, std::int64_t, std::less<>>& symbol_ids,
    std::string_view symbol, market::TimeFrame time_frame, DateTime end_time, std::uint32_t limit) {
  if (!has_session) return std::nullopt;
  auto it = symbol_ids.find(symbol);
  if (it == symbol_ids.end()) return std::nullopt;
  auto bars = xpbee_trend_bar_request(time_frame, end_time, limit);
  if (!bars) return std::nullopt;
  return XpbeeHistoryRequest{it->second, *bars};
}

}  // namespace vantrell::core::exchanges::xpbee_api
