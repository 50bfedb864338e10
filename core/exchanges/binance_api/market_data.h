#pragma once
// Binance's public market requests in the interface's terms: recent trades, candles, candle
// history and 24-hour tickers. The bodies are written once for both markets; the market only
// picks the REST host and path.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/async.h"
#include "core/exchanges/api/exchange_api.h"
#include "exchanges/binance/records/market.h"
#include "exchanges/binance/rest/market.h"

namespace vantrell::exchange_core {
class ProxyClientCache;
}

namespace vantrell::core::exchanges::binance_api {

using MarketClient = std::shared_ptr<exchange_core::ProxyClientCache>;

// The most candles one history request asks for.
inline constexpr std::uint32_t kKlineHistoryMaxLimit = 1000;

::vantrell::exchanges::binance::BinanceMarket connector_market_of(MarketType market);
// The connector's interval of a time frame (its text is "15m", "1M", "1unknown" for years).
::vantrell::exchanges::binance::KlineInterval kline_interval(TimeFrame time_frame);
// "<symbol in lower case>@kline_<interval>"
std::string kline_stream_name(std::string_view symbol, TimeFrame time_frame);

Candle candle_from_kline(const ::vantrell::exchanges::binance::records::Kline& kline);
MarketTrade trade_from_agg_trade(const ::vantrell::exchanges::binance::records::AggTrade& trade);
Ticker ticker_from_24h(const ::vantrell::exchanges::binance::records::Ticker24h& ticker);

// The history request's endTime: `end` in whole milliseconds minus one, so the candle that
// opens exactly at `end` is not asked for.
std::int64_t kline_history_end_ms(DateTime end);
// Sorted by open time (stable; of candles with one open time the later in the reply stays),
// only those opening strictly before `end`.
std::vector<Candle> candles_before(std::vector<Candle> candles, DateTime end);

Awaitable<ApiResult<std::vector<MarketTrade>>> fetch_recent_trades_body(MarketType market,
                                                                        MarketClient client,
                                                                        std::string symbol,
                                                                        std::uint32_t limit);
// The connector's default count when `limit` is none (the chart seed).
Awaitable<ApiResult<std::vector<Candle>>> fetch_klines_body(MarketType market, MarketClient client,
                                                            std::string symbol,
                                                            TimeFrame time_frame,
                                                            std::optional<std::uint32_t> limit);
Awaitable<ApiResult<std::vector<Candle>>> fetch_kline_history_body(
    MarketType market, MarketClient client, std::string symbol, TimeFrame time_frame, DateTime end,
    std::uint32_t limit);
Awaitable<ApiResult<std::vector<Ticker>>> fetch_tickers_body(MarketType market,
                                                             MarketClient client);

}  // namespace vantrell::core::exchanges::binance_api
