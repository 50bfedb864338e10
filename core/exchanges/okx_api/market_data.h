#pragma once
// OKX's public market requests in the interface's terms: bars, candles with their close times,
// recent trades, tickers, funding and leverage tiers. Swap sizes arrive in contracts and are
// turned into base units with the instrument's contract value.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/async.h"
#include "core/exchanges/api/exchange_api.h"
#include "core/exchanges/okx_api/symbols.h"
#include "exchanges/okx/error.h"
#include "exchanges/okx/records/market.h"
#include "exchanges/okx/records/ws.h"

namespace vantrell::exchange_core {
class ProxyClientCache;
}

namespace vantrell::core::exchanges::okx_api {

using MarketClient = std::shared_ptr<exchange_core::ProxyClientCache>;

ErrorBox box(::vantrell::exchanges::okx::OkxError error);

// The time frames OKX serves as bars.
std::span<const TimeFrame> okx_time_frames();
// OKX's bar of a time frame ("1m", "1H", "1Dutc", ...): none for a frame OKX has no bar for.
std::optional<std::string> okx_bar(TimeFrame time_frame);
// "Unsupported time frame: <frame>"
std::string unsupported_time_frame_text(TimeFrame time_frame);

// The last instant of the period that opens at `open` (calendar months and years included).
DateTime okx_candle_close_time(DateTime open, TimeFrame time_frame);
// A candle row as the model's candle; `multiplier` turns contracts into base units.
std::optional<Candle> candle_from_row(const okx_records::CandleRow& row, TimeFrame time_frame,
                                      const Decimal& multiplier);

MarketTrade trade_from_public(const okx_records::PublicTrade& trade, const Decimal& multiplier);
MarketTrade trade_from_push(const okx_records::TradeData& trade, const Decimal& multiplier);
std::optional<DateTime> time_from_ms_text(std::string_view ms);

Awaitable<ApiResult<Decimal>> fetch_last_price_body(MarketClient client, std::string inst_id);
Awaitable<ApiResult<std::vector<MarketTrade>>> fetch_recent_trades_body(MarketClient client,
                                                                        std::string inst_id,
                                                                        std::uint32_t limit,
                                                                        Decimal multiplier);
// Candles opening before `end`, oldest first, at most `limit`, walked page by page.
Awaitable<ApiResult<std::vector<Candle>>> fetch_kline_history_body(
    MarketClient client, std::string inst_id, TimeFrame time_frame, DateTime end,
    std::uint32_t limit, Decimal multiplier);
Awaitable<ApiResult<std::vector<Ticker>>> fetch_tickers_body(MarketClient client, MarketType market);
Awaitable<ApiResult<std::optional<FundingRate>>> fetch_funding_rate_body(MarketClient client,
                                                                         std::string symbol,
                                                                         std::string inst_id);
Awaitable<ApiResult<std::vector<LeverageBracket>>> fetch_leverage_brackets_body(
    MarketClient client, std::string inst_family, Decimal multiplier);

}  // namespace vantrell::core::exchanges::okx_api
