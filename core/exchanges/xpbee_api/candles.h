#pragma once
// The candle-history request of the XPBee (cTrader) adapter: which trend-bar period a time
// frame maps to, how many bars one request may ask, and the window it asks for.
#include <cstdint>
#include <optional>

#include "base/time/date_time.h"
#include "core/market/time_frame.h"

namespace vantrell::core::exchanges::xpbee_api {

struct TrendBarPeriod {
  std::uint32_t code = 0;  // the cTrader trend-bar period
  std::uint32_t cap = 0;   // the most bars one request asks for
};

// M1-M5 = 1-5, M10 6, M15 7, M30 8, H1 9, H4 10, H12 11 (cap 1500), D1 12 (730), W1 13 (260);
// any other time frame has none.
std::optional<TrendBarPeriod> xpbee_trend_bar_period(market::TimeFrame time_frame);

struct TrendBarRequest {
  std::uint32_t period = 0;
  std::uint32_t count = 0;
  std::int64_t from_ms = 0;
  std::int64_t to_ms = 0;
  std::int64_t margin_ms = 0;
};

// The request for `limit` bars ending before `end_time`: count = min(cap, limit); margin three
// days for minute and hour periods, none for day and week; to = end - 1 ms; from = to - margin
// - count x period length. None for a time frame without a period.
std::optional<TrendBarRequest> xpbee_trend_bar_request(market::TimeFrame time_frame,
                                                       DateTime end_time, std::uint32_t limit);

}  // namespace vantrell::core::exchanges::xpbee_api
