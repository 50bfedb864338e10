#pragma once
// Bybit's public market endpoints. `linear` chooses the market: linear contracts (futures) or
// spot. Each path literal sits in one call here.
#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/error/error.h"
#include "base/time/date_time.h"
#include "exchanges/bybit/error.h"
#include "exchanges/bybit/records/market.h"
#include "exchanges/bybit/rest/http_client.h"
#include "exchanges/exchange-core/rest/time_sync.h"

namespace vantrell::exchanges::bybit {

// Instruments read in at most this many pages of 1000.
inline constexpr std::uint32_t kInstrumentPages = 10;

// /v5/market/time: the server's clock (nanoseconds).
boost::asio::awaitable<std::expected<DateTime, BybitError>> get_server_time(BybitHttpClient client);
// A time source for the shared sync over get_server_time.
std::shared_ptr<exchange_core::ServerTimeProvider> bybit_time_provider(BybitHttpClient client);

boost::asio::awaitable<std::expected<std::vector<records::Symbol>, BybitError>>
get_instruments_info(BybitHttpClient client, bool linear, records::SymbolStatus status);

boost::asio::awaitable<std::expected<std::vector<records::Ticker>, BybitError>> get_tickers(
    BybitHttpClient client, bool linear);
// The symbol's ticker; EmptyResponse when the list is empty.
boost::asio::awaitable<std::expected<records::Ticker, BybitError>> get_ticker(
    BybitHttpClient client, bool linear, std::string symbol);

// Candles; `interval` is Bybit's text ("1", "60", "D", "W", "M").
boost::asio::awaitable<std::expected<std::vector<records::Kline>, BybitError>> get_klines(
    BybitHttpClient client, bool linear, std::string symbol, std::string interval,
    std::uint32_t limit, std::optional<std::int64_t> start, std::optional<std::int64_t> end);

boost::asio::awaitable<std::expected<std::vector<records::RiskLimitTier>, BybitError>>
get_risk_limit(BybitHttpClient client, bool linear, std::string symbol);

boost::asio::awaitable<std::expected<std::vector<records::PublicTrade>, BybitError>>
get_recent_trades(BybitHttpClient client, bool linear, std::string symbol, std::uint32_t limit);

// /v5/market/orderbook: the snapshot of `limit` levels a side.
boost::asio::awaitable<std::expected<records::OrderBook, BybitError>> get_order_book(
    BybitHttpClient client, bool linear, std::string symbol, std::uint32_t limit);

}  // namespace vantrell::exchanges::bybit
