#include "exchanges/binance/rest/market.h"

#include <algorithm>

#include "exchanges/binance/rest/endpoints.h"

namespace vantrell::exchanges::binance {

std::string interval_text(KlineInterval interval) {
  const char* suffix = "unknown";
  switch (interval.unit) {
    case IntervalUnit::Second:
      suffix = "s";
      break;
    case IntervalUnit::Minute:
      suffix = "m";
      break;
    case IntervalUnit::Hour:
      suffix = "h";
      break;
    case IntervalUnit::Day:
      suffix = "d";
      break;
    case IntervalUnit::Week:
      suffix = "w";
      break;
    case IntervalUnit::Month:
      suffix = "M";
      break;
    case IntervalUnit::Year:
      suffix = "unknown";
      break;
  }
  return std::to_string(interval.count) + suffix;
}

std::string rest_host(BinanceMarket market) {
  BinanceEndpoints e = binance_endpoints();
  return market == BinanceMarket::Spot ? e.spot_rest : e.futures_rest;
}

namespace {

template <class Reply>
BinanceResult<Reply> public_get(BinanceMarket market, ClientCache client, std::string path,
                                QueryParams params) {
  auto url = build_url(rest_host(market), path, params);
  if (!url) co_return std::unexpected(std::move(url.error()));
  exchange_core::Url ready = std::move(*url);
  std::optional<std::string> no_key;
  co_return co_await send_request<Reply>(HttpMethod::Get, std::move(ready), std::move(no_key),
                                         std::move(client));
}

const char* pick(BinanceMarket market, const char* spot, const char* futures) {
  return market == BinanceMarket::Spot ? spot : futures;
}

}  // namespace

BinanceResult<std::vector<records::Kline>> get_klines(BinanceMarket market, ClientCache client,
                                                      std::string symbol, KlineInterval interval,
                                                      std::optional<std::uint32_t> limit,
                                                      std::optional<std::int64_t> start_time,
                                                      std::optional<std::int64_t> end_time) {
  std::uint32_t sent_limit = limit.value_or(market == BinanceMarket::Spot ? 1000 : 1500);
  QueryParams params{{"symbol", std::move(symbol)},
                     {"interval", interval_text(interval)},
                     {"limit", std::to_string(sent_limit)}};
  if (start_time) params.emplace_back("startTime", std::to_string(*start_time));
  if (end_time) params.emplace_back("endTime", std::to_string(*end_time));
  return public_get<std::vector<records::Kline>>(market, std::move(client),
                                                 pick(market, "/api/v3/klines", "/fapi/v1/klines"),
                                                 std::move(params));
}

BinanceResult<records::OrderBook> spot_depth_snapshot(ClientCache client, std::string symbol) {
  QueryParams params{{"symbol", std::move(symbol)}, {"limit", "5000"}};
  return public_get<records::OrderBook>(BinanceMarket::Spot, std::move(client), "/api/v3/depth",
                                        std::move(params));
}

BinanceResult<records::OrderBook> futures_depth_snapshot(ClientCache client, std::string symbol) {
  QueryParams params{{"symbol", std::move(symbol)}, {"limit", "1000"}};
  return public_get<records::OrderBook>(BinanceMarket::Futures, std::move(client), "/fapi/v1/depth",
                                        std::move(params));
}

BinanceResult<records::OrderBook> get_depth(BinanceMarket market, ClientCache client,
                                            std::string symbol, std::uint32_t limit) {
  QueryParams params{{"symbol", std::move(symbol)}, {"limit", std::to_string(limit)}};
  return public_get<records::OrderBook>(market, std::move(client),
                                        pick(market, "/api/v3/depth", "/fapi/v1/depth"),
                                        std::move(params));
}

BinanceResult<std::vector<records::AggTrade>> get_agg_trades(BinanceMarket market,
                                                             ClientCache client, std::string symbol,
                                                             std::uint32_t limit) {
  QueryParams params{{"symbol", std::move(symbol)},
                     {"limit", std::to_string(std::min<std::uint32_t>(limit, 1000))}};
  return public_get<std::vector<records::AggTrade>>(
      market, std::move(client), pick(market, "/api/v3/aggTrades", "/fapi/v1/aggTrades"),
      std::move(params));
}

BinanceResult<std::vector<records::Ticker24h>> get_ticker_24h(BinanceMarket market,
                                                              ClientCache client) {
  return public_get<std::vector<records::Ticker24h>>(
      market, std::move(client), pick(market, "/api/v3/ticker/24hr", "/fapi/v1/ticker/24hr"),
      QueryParams{});
}

BinanceResult<records::PriceTicker> get_ticker_price(BinanceMarket market, ClientCache client,
                                                     std::string symbol) {
  QueryParams params{{"symbol", std::move(symbol)}};
  return public_get<records::PriceTicker>(
      market, std::move(client), pick(market, "/api/v3/ticker/price", "/fapi/v2/ticker/price"),
      std::move(params));
}

BinanceResult<records::ExchangeInfo> get_exchange_info(BinanceMarket market, ClientCache client) {
  return public_get<records::ExchangeInfo>(
      market, std::move(client), pick(market, "/api/v3/exchangeInfo", "/fapi/v1/exchangeInfo"),
      QueryParams{});
}

BinanceResult<records::PremiumIndex> get_premium_index(ClientCache client, std::string symbol) {
  QueryParams params{{"symbol", std::move(symbol)}};
  return public_get<records::PremiumIndex>(BinanceMarket::Futures, std::move(client),
                                           "/fapi/v1/premiumIndex", std::move(params));
}

}  // namespace vantrell::exchanges::binance
