#include "core/exchanges/xpbee_api/candles.h"

#include <algorithm>

namespace vantrell::core::exchanges::xpbee_api {

using market::TimeUnit;

std::optional<TrendBarPeriod> xpbee_trend_bar_period(market::TimeFrame tf) {
  switch (tf.unit) {
    case TimeUnit::Minute:
      if (tf.interval >= 1 && tf.interval <= 5) return TrendBarPeriod{tf.interval, 1500};
      if (tf.interval == 10) return TrendBarPeriod{6, 1500};
      if (tf.interval == 15) return TrendBarPeriod{7, 1500};
      if (tf.interval == 30) return TrendBarPeriod{8, 1500};
      return std::nullopt;
    case TimeUnit::Hour:
      if (tf.interval == 1) return TrendBarPeriod{9, 1500};
      if (tf.interval == 4) return TrendBarPeriod{10, 1500};
      if (tf.interval == 12) return TrendBarPeriod{11, 1500};
      return std::nullopt;
    case TimeUnit::Day:
      if (tf.interval == 1) return TrendBarPeriod{12, 730};
      return std::nullopt;
    case TimeUnit::Week:
      if (tf.interval == 1) return TrendBarPeriod{13, 260};
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

std::optional<TrendBarRequest> xpbee_trend_bar_request(market::TimeFrame tf, DateTime end_time,
                                                       std::uint32_t limit) {
  auto period = xpbee_trend_bar_period(tf);
  if (!period) return std::nullopt;
  TrendBarRequest r;
  r.period = period->code;
  r.count = std::min(period->cap, limit);
  r.margin_ms =
      (tf.unit == TimeUnit::Minute || tf.unit == TimeUnit::Hour) ? 259'200'000 : std::int64_t{0};
  r.to_ms = end_time.timestamp_millis() - 1;
  // Only second to week have a period, so the month and year lengths never reach a window.
  r.from_ms = r.to_ms - r.margin_ms - static_cast<std::int64_t>(r.count) * tf.length_ms();
  return r;
}

}  // namespace vantrell::core::exchanges::xpbee_api
