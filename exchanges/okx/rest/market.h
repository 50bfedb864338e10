#pragma once
// OKX public REST calls (market-data host): server time and the account clock, instruments,
// tickers, recent trades, candles, the order book, funding rates and position tiers.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exchanges/exchange-core/rest/time_sync.h"
#include "exchanges/okx/records/instruments.h"
#include "exchanges/okx/records/market.h"
#include "exchanges/okx/rest/http_client.h"

namespace vantrell::exchanges::okx {

using ClientCache = std::shared_ptr<exchange_core::ProxyClientCache>;

// "SPOT" or "SWAP".
enum class OkxInstType : std::uint8_t { Spot, Swap };
std::string_view inst_type_text(OkxInstType type);

// OKX's clock (/api/v5/public/time). A `ts` that is no 64-bit integer or no date is
// Okx {"-1", "Invalid server time: <ts>"}.
OkxResult<DateTime> fetch_server_time(ClientCache cache);
std::expected<DateTime, OkxError> server_time_from_ts(std::string_view ts);
std::shared_ptr<exchange_core::ServerTimeProvider> okx_time_provider(ClientCache cache);

// Measures the account's clock offset (five samples) and starts its hourly resync.
OkxResult<OkxAuth> start_okx_auth(OkxCredentials credentials, ClientCache cache,
                                  exchange_core::TimeSyncSettings settings = {});

OkxResult<std::vector<records::SpotInstrument>> fetch_spot_instruments(ClientCache cache);
OkxResult<std::vector<records::SwapInstrument>> fetch_swap_instruments(ClientCache cache);

OkxResult<records::Ticker> fetch_ticker(ClientCache cache, std::string inst_id);
OkxResult<std::vector<records::Ticker>> fetch_tickers(ClientCache cache, OkxInstType type);

// Recent trades, newest first; OKX serves at most 500 (a larger limit is sent as 500).
inline constexpr std::uint32_t kMaxRecentTrades = 500;
OkxResult<std::vector<records::PublicTrade>> fetch_trades(ClientCache cache, std::string inst_id,
                                                          std::uint32_t limit);

// Candle rows, newest first; at most 300 per page (history-candles: 100). `after` asks for
// candles older than that open time (milliseconds).
inline constexpr std::uint32_t kMaxCandlesPerPage = 300;
inline constexpr std::uint32_t kMaxHistoryCandlesPerPage = 100;
OkxResult<std::vector<records::CandleRow>> fetch_candles(ClientCache cache, std::string inst_id,
                                                         std::string bar,
                                                         std::optional<std::int64_t> after,
                                                         std::uint32_t limit);
OkxResult<std::vector<records::CandleRow>> fetch_history_candles(
    ClientCache cache, std::string inst_id, std::string bar, std::optional<std::int64_t> after,
    std::uint32_t limit);

// The order book of `depth` levels a side (at most 400).
inline constexpr std::uint32_t kMaxBookDepth = 400;
OkxResult<records::BookSnapshot> fetch_book(ClientCache cache, std::string inst_id,
                                            std::uint32_t depth);

OkxResult<records::FundingRate> fetch_funding_rate(ClientCache cache, std::string inst_id);
// Swap tiers of one instrument family (e.g. "BTC-USDT") in isolated margin.
OkxResult<std::vector<records::PositionTier>> fetch_position_tiers(ClientCache cache,
                                                                   std::string inst_family);

}  // namespace vantrell::exchanges::okx
