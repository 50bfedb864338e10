#pragma once
// Bybit's "Tickers" stream: the best bid and ask of each subscribed symbol, one stream per
// symbol: the "tickers.<SYMBOL>" topic on linear, "orderbook.1.<SYMBOL>" on spot (whose tickers
// carry no bid and ask). The offer keeps the time of the push that brought it.
#include <memory>

#include "core/exchanges/api/exchange_api.h"
#include "core/stream/env.h"

namespace vantrell::exchange_core {
class ProxyProvider;
}

namespace vantrell::core::exchanges::bybit_api {

inline constexpr stream::Duration kTickersIdleLimit = std::chrono::seconds(60);

// "tickers.BTCUSDT" on linear, "orderbook.1.BTCUSDT" on spot.
std::string best_offer_topic(bool linear, std::string_view symbol);

TickerStreamHandle subscribe_bybit_tickers(TickerSubscription subscription, bool linear,
                                           std::shared_ptr<exchange_core::ProxyProvider> proxy,
                                           stream::StreamEnv env = stream::StreamEnv::system());

}  // namespace vantrell::core::exchanges::bybit_api
