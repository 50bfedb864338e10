// Binance's market requests against the REST simulator: candle history (limit cap, the
// exclusive end, order and repeats), recent trades, candles and tickers, and the interval
// texts of the candle streams.
#include "core/exchanges/binance_api/market_data.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <boost/asio/this_coro.hpp>

#include "base/async/async.h"
#include "base/async/runtime.h"
#include "exchanges/binance/rest/endpoints.h"
#include "exchanges/exchange-core/http/http_transport.h"
#include "exchanges/exchange-core/proxy/proxy.h"
#include "exchanges/exchange-core/rest/proxy_client_cache.h"
#include "tests/support/binance/binance_sim.h"
#include "tests/support/test_certificates.h"

namespace vantrell::core::exchanges::binance_api {
namespace market_data_test {

namespace binance = ::vantrell::exchanges::binance;

Decimal d(std::string_view t) {
  return Decimal::parse_or_panic(t);
}

DateTime at_ms(std::int64_t ms) {
  return *DateTime::from_timestamp_millis(ms);
}

std::string kline_row(std::int64_t open_ms, std::string_view close) {
  return fmt::format(R"([{},"10","11","9","{}","5",{},"50",3,"1","10","0"])", open_ms, close,
                     open_ms + 59'999);
}

Awaitable<MarketClient> make_client() {
  auto executor = co_await boost::asio::this_coro::executor;
  exchange_core::HttpClientSettings http;
  http.use_system_proxy = false;
  http.ca_file = test::test_certificates().ca_file.string();
  auto direct = exchange_core::HttpClient::create(executor, http);
  auto provider = std::make_shared<exchange_core::FixedProxyProvider>(std::nullopt);
  co_return *exchange_core::ProxyClientCache::create(executor, *direct, provider);
}

class BinanceMarketData : public ::testing::Test {
 protected:
  BinanceMarketData()
      : endpoints(binance::BinanceEndpoints{.spot_rest = sim.base_url(),
                                            .futures_rest = sim.base_url()}) {
    client = *block_on(rt, make_client());
  }

  template <class T>
  T run(Awaitable<T> body) {
    return *block_on(rt, std::move(body));
  }

  Runtime rt{RuntimeOptions{.worker_threads = 2}};
  test::BinanceRestSim sim;
  binance::ScopedBinanceEndpoints endpoints;
  MarketClient client;
};

// The history asks for at most 1000 candles ending 1 ms before `end`; the reply comes back
// ascending, one candle per open time (the later repeat wins), none at or after `end`.
TEST_F(BinanceMarketData, KlineHistoryEndsBeforeTheGivenTime) {
  const std::int64_t t0 = 1'700'000'040'000;
  sim.script("GET", "/fapi/v1/klines",
             test::CannedResponse{.body = "[" + kline_row(t0 + 60'000, "13") + "," +
                                          kline_row(t0, "11") + "," + kline_row(t0 - 60'000, "10") +
                                          "," + kline_row(t0, "12") + "]"});
  const DateTime end = at_ms(t0 + 60'000);
  auto got = run(fetch_kline_history_body(MarketType::Futures, client, "BTCUSDT",
                                          TimeFrame{TimeUnit::Minute, 1}, end, 5000));
  ASSERT_TRUE(got.has_value()) << got.error().to_string();
  ASSERT_EQ(got->size(), 2u);
  EXPECT_EQ((*got)[0].open_time, at_ms(t0 - 60'000));
  EXPECT_EQ((*got)[1].open_time, at_ms(t0));
  EXPECT_EQ((*got)[1].close, d("12"));
  EXPECT_EQ((*got)[1].quote_volume, d("50"));
  const auto request = sim.requests().back();
  EXPECT_EQ(request.path, "/fapi/v1/klines");
  EXPECT_EQ(test::query_value(request.query, "limit"), "1000");
  EXPECT_EQ(test::query_value(request.query, "endTime"), std::to_string(t0 + 60'000 - 1));
  EXPECT_EQ(test::query_value(request.query, "startTime"), std::nullopt);

  sim.script("GET", "/api/v3/klines", test::CannedResponse{.body = "[]"});
  auto small = run(fetch_kline_history_body(MarketType::Spot, client, "BTCUSDT",
                                            TimeFrame{TimeUnit::Hour, 4}, end, 200));
  ASSERT_TRUE(small.has_value());
  EXPECT_TRUE(small->empty());
  EXPECT_EQ(test::query_value(sim.requests().back().query, "limit"), "200");
  EXPECT_EQ(test::query_value(sim.requests().back().query, "interval"), "4h");
}

TEST_F(BinanceMarketData, TradesCandlesAndTickersKeepTheReplyOrder) {
  sim.script("GET", "/api/v3/aggTrades",
             test::CannedResponse{
                 .body = R"([{"a":1,"p":"10.5","q":"2","f":1,"l":2,"T":1700000000000,"m":true},)"
                         R"({"a":2,"p":"10.4","q":"1","f":3,"l":3,"T":1700000000001,"m":false}])"});
  sim.script("GET", "/api/v3/klines",
             test::CannedResponse{.body = "[" + kline_row(1'700'000'100'000, "2") + "," +
                                          kline_row(1'700'000'040'000, "1") + "]"});
  sim.script(
      "GET", "/api/v3/ticker/24hr",
      test::CannedResponse{.body = R"([{"symbol":"BTCUSDT","lastPrice":"100.5",)"
                                   R"("priceChangePercent":"-1.25","quoteVolume":"12345"}])"});

  auto trades = run(fetch_recent_trades_body(MarketType::Spot, client, "BTCUSDT", 5000));
  ASSERT_TRUE(trades.has_value()) << trades.error().to_string();
  ASSERT_EQ(trades->size(), 2u);
  EXPECT_EQ((*trades)[0], (MarketTrade{at_ms(1'700'000'000'000), d("10.5"), d("2"), true}));
  EXPECT_EQ(test::query_value(sim.requests().back().query, "limit"), "1000");

  std::optional<std::uint32_t> zero(0);
  auto candles = run(
      fetch_klines_body(MarketType::Spot, client, "BTCUSDT", TimeFrame{TimeUnit::Minute, 1}, zero));
  ASSERT_TRUE(candles.has_value());
  ASSERT_EQ(candles->size(), 2u);
  EXPECT_EQ((*candles)[0].close, d("2"));  // as the reply gave them, not sorted
  EXPECT_EQ(test::query_value(sim.requests().back().query, "limit"), "0");

  auto tickers = run(fetch_tickers_body(MarketType::Spot, client));
  ASSERT_TRUE(tickers.has_value());
  ASSERT_EQ(tickers->size(), 1u);
  EXPECT_EQ((*tickers)[0].symbol, "BTCUSDT");
  EXPECT_EQ((*tickers)[0].price_change_percent, d("-1.25"));
  EXPECT_EQ((*tickers)[0].quote_volume, d("12345"));
}

TEST_F(BinanceMarketData, RefusalComesBackAsTheError) {
  sim.script_error("GET", "/api/v3/klines", 400, -1120, "Invalid interval.");
  auto got = run(fetch_kline_history_body(MarketType::Spot, client, "BTCUSDT",
                                          TimeFrame{TimeUnit::Year, 1}, utc_now(), 10));
  ASSERT_FALSE(got.has_value());
  EXPECT_NE(got.error().to_string().find("Invalid interval."), std::string::npos);
  EXPECT_EQ(test::query_value(sim.requests().back().query, "interval"), "1unknown");
}

TEST(BinanceKlineStreamName, IntervalLetters) {
  const std::pair<TimeFrame, std::string_view> cases[] = {
      {{TimeUnit::Second, 1}, "btcusdt@kline_1s"},
      {{TimeUnit::Minute, 15}, "btcusdt@kline_15m"},
      {{TimeUnit::Hour, 4}, "btcusdt@kline_4h"},
      {{TimeUnit::Day, 1}, "btcusdt@kline_1d"},
      {{TimeUnit::Week, 1}, "btcusdt@kline_1w"},
      {{TimeUnit::Month, 1}, "btcusdt@kline_1M"},
      {{TimeUnit::Year, 1}, "btcusdt@kline_1unknown"},
  };
  for (const auto& [tf, name] : cases) EXPECT_EQ(kline_stream_name("BTCUSDT", tf), name);
}

}  // namespace market_data_test
}  // namespace vantrell::core::exchanges::binance_api
