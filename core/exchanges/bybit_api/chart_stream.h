#pragma once
// Bybit's "Chart" stream: the candles of a chart pane seeded from REST (1000 of the time
// frame), then the "kline.<interval>.<symbol>" topic merged into the series; every connection
// seeds again, so nothing between two connections is missing.
#include <memory>

#include "core/exchanges/api/exchange_api.h"
#include "core/market/shared_charts.h"
#include "core/stream/env.h"
#include "exchanges/bybit/rest/http_client.h"

namespace vantrell::exchange_core {
class ProxyProvider;
}

namespace vantrell::core::exchanges::bybit_api {

inline constexpr stream::Duration kChartIdleLimit = std::chrono::seconds(60);

market::ChartHandle subscribe_bybit_chart(ChartSubscription subscription, bool linear,
                                          ::vantrell::exchanges::bybit::BybitHttpClient client,
                                          std::shared_ptr<exchange_core::ProxyProvider> proxy,
                                          stream::StreamEnv env = stream::StreamEnv::system());

}  // namespace vantrell::core::exchanges::bybit_api
