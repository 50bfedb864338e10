#pragma once
// Binance public market-data requests, spot and futures: unsigned GETs without the API key,
// each returning the Binance record as read.
#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exchanges/binance/records/market.h"
#include "exchanges/binance/rest/http_client.h"

namespace vantrell::exchanges::binance {

enum class BinanceMarket : std::uint8_t { Spot, Futures };

// A candle interval as Binance writes it: the count, then "s", "m", "h", "d", "w", "M", or
// "unknown" for years (sent as it is; Binance refuses it).
enum class IntervalUnit : std::uint8_t { Second, Minute, Hour, Day, Week, Month, Year };
struct KlineInterval {
  std::uint32_t count = 1;
  IntervalUnit unit = IntervalUnit::Minute;
};
std::string interval_text(KlineInterval interval);

// The market's REST host from the endpoint table.
std::string rest_host(BinanceMarket market);

template <class T>
using BinanceResult = boost::asio::awaitable<std::expected<T, BinanceError>>;
using ClientCache = std::shared_ptr<exchange_core::ProxyClientCache>;

// symbol, interval, limit (default 1000 spot / 1500 futures, always sent), startTime and
// endTime when given.
BinanceResult<std::vector<records::Kline>> get_klines(BinanceMarket market, ClientCache client,
                                                      std::string symbol, KlineInterval interval,
                                                      std::optional<std::uint32_t> limit,
                                                      std::optional<std::int64_t> start_time,
                                                      std::optional<std::int64_t> end_time);
// Snapshots for the book sync: limit 5000 (spot) / 1000 (futures).
BinanceResult<records::OrderBook> spot_depth_snapshot(ClientCache client, std::string symbol);
BinanceResult<records::OrderBook> futures_depth_snapshot(ClientCache client, std::string symbol);
BinanceResult<records::OrderBook> get_depth(BinanceMarket market, ClientCache client,
                                            std::string symbol, std::uint32_t limit);
// limit capped at 1000.
BinanceResult<std::vector<records::AggTrade>> get_agg_trades(BinanceMarket market,
                                                             ClientCache client, std::string symbol,
                                                             std::uint32_t limit);
BinanceResult<std::vector<records::Ticker24h>> get_ticker_24h(BinanceMarket market,
                                                              ClientCache client);
BinanceResult<records::PriceTicker> get_ticker_price(BinanceMarket market, ClientCache client,
                                                     std::string symbol);
// The market's instruments and their filters (no parameters).
BinanceResult<records::ExchangeInfo> get_exchange_info(BinanceMarket market, ClientCache client);
// Futures only: mark price and funding of one symbol.
BinanceResult<records::PremiumIndex> get_premium_index(ClientCache client, std::string symbol);

}  // namespace vantrell::exchanges::binance
