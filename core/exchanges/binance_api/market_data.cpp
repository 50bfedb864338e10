#include "core/exchanges/binance_api/market_data.h"

#include <algorithm>
#include <map>

#include "core/exchanges/binance_api/order_book.h"
#include "exchanges/exchange-core/rest/proxy_client_cache.h"

namespace vantrell::core::exchanges::binance_api {

namespace binance = ::vantrell::exchanges::binance;
namespace records = ::vantrell::exchanges::binance::records;

namespace {

ErrorBox box(binance::BinanceError error) {
  return ErrorBox(std::move(error));
}

}  // namespace

binance::BinanceMarket connector_market_of(MarketType market) {
  return market == MarketType::Spot ? binance::BinanceMarket::Spot
                                    : binance::BinanceMarket::Futures;
}

binance::KlineInterval kline_interval(TimeFrame time_frame) {
  binance::KlineInterval out;
  out.count = time_frame.interval;
  switch (time_frame.unit) {
    case TimeUnit::Second:
      out.unit = binance::IntervalUnit::Second;
      break;
    case TimeUnit::Minute:
      out.unit = binance::IntervalUnit::Minute;
      break;
    case TimeUnit::Hour:
      out.unit = binance::IntervalUnit::Hour;
      break;
    case TimeUnit::Day:
      out.unit = binance::IntervalUnit::Day;
      break;
    case TimeUnit::Week:
      out.unit = binance::IntervalUnit::Week;
      break;
    case TimeUnit::Month:
      out.unit = binance::IntervalUnit::Month;
      break;
    case TimeUnit::Year:
      out.unit = binance::IntervalUnit::Year;
      break;
  }
  return out;
}

std::string kline_stream_name(std::string_view symbol, TimeFrame time_frame) {
  return market_stream_name(symbol, "@kline_" + binance::interval_text(kline_interval(time_frame)));
}

Candle candle_from_kline(const records::Kline& kline) {
  Candle c;
  c.open_time = kline.open_time;
  c.close_time = kline.close_time;
  c.open = kline.open;
  c.high = kline.high;
  c.low = kline.low;
  c.close = kline.close;
  c.volume = kline.volume;
  c.quote_volume = kline.quote_asset_volume;
  return c;
}

MarketTrade trade_from_agg_trade(const records::AggTrade& trade) {
  return MarketTrade{trade.T, trade.p, trade.q, trade.m};
}

Ticker ticker_from_24h(const records::Ticker24h& ticker) {
  Ticker t;
  t.symbol = ticker.symbol;
  t.last_price = ticker.lastPrice;
  t.price_change_percent = ticker.priceChangePercent;
  t.quote_volume = ticker.quoteVolume;
  return t;
}

std::int64_t kline_history_end_ms(DateTime end) {
  // Whole milliseconds (nanoseconds are never negative, so this rounds towards the past).
  return end.timestamp_millis() - 1;
}

std::vector<Candle> candles_before(std::vector<Candle> candles, DateTime end) {
  std::map<DateTime, Candle> by_open;
  for (auto& c : candles) {
    if (!(c.open_time < end)) continue;
    by_open.insert_or_assign(c.open_time, std::move(c));  // the later one in the reply wins
  }
  std::vector<Candle> out;
  out.reserve(by_open.size());
  for (auto& [open, c] : by_open) out.push_back(std::move(c));
  return out;
}

Awaitable<ApiResult<std::vector<MarketTrade>>> fetch_recent_trades_body(MarketType market,
                                                                        MarketClient client,
                                                                        std::string symbol,
                                                                        std::uint32_t limit) {
  auto trades = co_await binance::get_agg_trades(connector_market_of(market), std::move(client),
                                                 std::move(symbol), limit);
  if (!trades) co_return std::unexpected(box(std::move(trades.error())));
  std::vector<MarketTrade> out;
  out.reserve(trades->size());
  for (const auto& t : *trades) out.push_back(trade_from_agg_trade(t));
  co_return out;
}

Awaitable<ApiResult<std::vector<Candle>>> fetch_klines_body(MarketType market, MarketClient client,
                                                            std::string symbol,
                                                            TimeFrame time_frame,
                                                            std::optional<std::uint32_t> limit) {
  std::optional<std::int64_t> no_time;
  auto klines = co_await binance::get_klines(connector_market_of(market), std::move(client),
                                             std::move(symbol), kline_interval(time_frame), limit,
                                             no_time, no_time);
  if (!klines) co_return std::unexpected(box(std::move(klines.error())));
  std::vector<Candle> out;
  out.reserve(klines->size());
  for (const auto& k : *klines) out.push_back(candle_from_kline(k));
  co_return out;
}

Awaitable<ApiResult<std::vector<Candle>>> fetch_kline_history_body(
    MarketType market, MarketClient client, std::string symbol, TimeFrame time_frame, DateTime end,
    std::uint32_t limit) {
  std::optional<std::uint32_t> capped(std::min(limit, kKlineHistoryMaxLimit));
  std::optional<std::int64_t> no_start;
  std::optional<std::int64_t> end_ms(kline_history_end_ms(end));
  auto klines = co_await binance::get_klines(connector_market_of(market), std::move(client),
                                             std::move(symbol), kline_interval(time_frame), capped,
                                             no_start, end_ms);
  if (!klines) co_return std::unexpected(box(std::move(klines.error())));
  std::vector<Candle> candles;
  candles.reserve(klines->size());
  for (const auto& k : *klines) candles.push_back(candle_from_kline(k));
  co_return candles_before(std::move(candles), end);
}

Awaitable<ApiResult<std::vector<Ticker>>> fetch_tickers_body(MarketType market,
                                                             MarketClient client) {
  auto tickers = co_await binance::get_ticker_24h(connector_market_of(market), std::move(client));
  if (!tickers) co_return std::unexpected(box(std::move(tickers.error())));
  std::vector<Ticker> out;
  out.reserve(tickers->size());
  for (const auto& t : *tickers) out.push_back(ticker_from_24h(t));
  co_return out;
}

}  // namespace vantrell::core::exchanges::binance_api
