#include <gtest/gtest.h>

#include "base/serde/serde.h"
#include "exchanges/bitrue/records/market.h"

namespace {

using namespace vantrell::exchanges::bitrue::records;
using vantrell::Decimal;
using vantrell::JsonValue;

template <class T>
std::string tree_result(std::string_view json) {
  auto r = vantrell::from_json_value<T>(*JsonValue::parse(json));
  return r ? std::string("ok") : r.error().to_string();
}

TEST(BitrueChannels, ParseMarketChannel) {
  struct Case {
    std::string_view name;
    std::optional<MarketChannel> want;
  };
  const Case cases[] = {
      {"market_e_btcusdt_depth_step0", MarketChannel{"btcusdt", ChannelKind::Depth, ""}},
      {"market_btcusdt_simple_depth_step0", MarketChannel{"btcusdt", ChannelKind::Depth, ""}},
      {"market_e_btcusdt_trade_ticker", MarketChannel{"btcusdt", ChannelKind::Trades, ""}},
      {"market_e_btcusdt_ticker", MarketChannel{"btcusdt", ChannelKind::Ticker, ""}},
      {"market_e_btcusdt_kline_15min", MarketChannel{"btcusdt", ChannelKind::Kline, "15min"}},
      {"market_btcusdt_depth_step1", std::nullopt},
      {"market_btcusdt_depth", std::nullopt},
      {"market_e_btcusdt_kline_1min_x", std::nullopt},
      {"market_e", std::nullopt},
      {"market_e_btcusdt", std::nullopt},
      {"markets_btcusdt_ticker", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_market_channel(c.name), c.want) << c.name;
}

TEST(BitrueFrames, Decoders) {
  auto depth = *JsonValue::parse(R"({"buys":[["27000.5","1",9]],"asks":[[27000.5,"1.5e3"]]})");
  auto f = decode_futures_market_frame("market_e_btcusdt_depth_step0", depth);
  ASSERT_TRUE(f && *f);
  const auto& d = std::get<DepthEvent>(**f);
  EXPECT_EQ(d.symbol, "btcusdt");
  EXPECT_EQ(d.depth.buys[0].price, Decimal::parse_or_panic("27000.5"));
  EXPECT_EQ(d.depth.asks[0].qty, Decimal(1500));
  auto s = decode_spot_market_frame("market_btcusdt_simple_depth_step0", depth);
  ASSERT_TRUE(s && *s);

  auto ticker = *JsonValue::parse(R"({"high":1,"low":1,"open":1,"close":1,"vol":1,"amount":1})");
  EXPECT_EQ(*decode_spot_market_frame("market_btcusdt_ticker", ticker), std::nullopt);
  EXPECT_TRUE(std::holds_alternative<TickerEvent>(
      **decode_futures_market_frame("market_e_btcusdt_ticker", ticker)));
  EXPECT_EQ(*decode_futures_market_frame(std::nullopt, ticker), std::nullopt);
  EXPECT_EQ(*decode_futures_market_frame("market_e_btcusdt_ticker", std::nullopt), std::nullopt);
  EXPECT_EQ(*decode_futures_market_frame("market_btcusdt_depth_step1", depth), std::nullopt);
  EXPECT_EQ(decode_futures_market_frame("market_e_btcusdt_ticker", JsonValue::string("x"))
                .error()
                .to_string(),
            "invalid type: string \"x\", expected struct WsTicker");

  auto kline = decode_futures_market_frame(
      "market_e_btcusdt_kline_1min",
      *JsonValue::parse(
          R"({"id":1,"open":" 27000.5 ","high":null,"low":true,"close":"abc","vol":"","amount":1e-7})"));
  ASSERT_TRUE(kline && *kline) << kline.error().to_string();
  const auto& k = std::get<KlineEvent>(**kline);
  EXPECT_EQ(k.period, "1min");
  EXPECT_EQ(k.kline.open, Decimal::parse_or_panic("27000.5"));
  EXPECT_TRUE(k.kline.high.is_zero() && k.kline.low.is_zero() && k.kline.close.is_zero() &&
              k.kline.vol.is_zero());
  EXPECT_EQ(k.kline.amount.to_string(), "0.0000001");

  auto trades = decode_futures_market_frame("market_e_btcusdt_trade_ticker",
                                            *JsonValue::parse(R"({"data":[]})"));
  ASSERT_TRUE(trades && *trades);
  EXPECT_TRUE(std::get<TradesEvent>(**trades).trades.empty());
}

TEST(BitrueRecords, Refusals) {
  struct Case {
    std::string_view json;
    std::string_view want;
  };
  const Case depth[] = {
      {R"({"buys":[["1"]],"asks":[]})", "invalid length 1, expected [price, qty, ...]"},
      {R"({"buys":["1"],"asks":[]})", "invalid type: string \"1\", expected [price, qty, ...]"},
      {R"({"buys":{},"asks":[]})",
       "invalid type: map, expected a sequence of [price, qty, ...] arrays"},
      {R"({"buys":[["x","1"]],"asks":[]})",
       "invalid value: string \"x\", expected a Decimal type representing a fixed-point number"},
      {R"({"buys":[]})", "missing field `asks`"},
      {R"([[]])", "invalid length 1, expected struct WsDepth with 2 elements"},
      {R"([[],[],[]])", "invalid length 3, expected fewer elements in array"},
  };
  for (const auto& c : depth) EXPECT_EQ(tree_result<WsDepth>(c.json), c.want) << c.json;
  const Case trade[] = {
      {R"({"price":"1","vol":"1","side":"sideways","ts":"1700000000000"})", "ok"},
      {R"({"price":"1","vol":"1","side":"BUY","ts":1700000000000})", "ok"},
      {R"({"price":"1","vol":"1","side":"BUY","ts":1.5})",
       "invalid type: floating point `1.5`, expected i64"},
      {R"({"price":"1","vol":"1","side":"BUY","ts":null})", "expected string or number"},
      {R"({"price":"1","vol":"1","side":"BUY","ts":"1x"})", "invalid digit found in string"},
  };
  for (const auto& c : trade) EXPECT_EQ(tree_result<WsTrade>(c.json), c.want) << c.json;
  EXPECT_EQ(tree_result<WsTicker>(R"({"high":1,"low":1,"open":1,"close":1,"vol":1,"amount":null})"),
            "invalid type: null, expected a Decimal type representing a fixed-point number");
  EXPECT_EQ(tree_result<WsKline>(R"({"id":1,"high":1,"low":1,"close":1,"vol":1,"amount":1})"),
            "missing field `open`");
  EXPECT_EQ(
      tree_result<WsKline>(
          R"({"id":9223372036854775808,"open":1,"high":1,"low":1,"close":1,"vol":1,"amount":1})"),
      "invalid value: integer `9223372036854775808`, expected i64");
  EXPECT_EQ(tree_result<WsTradeWrapper>("{}"), "missing field `data`");
}

TEST(BitrueFrames, Envelope) {
  auto e = read_bitrue_envelope(R"({"channel":"market_e_x_ticker","ts":1,"tick":{"a":[1]}})");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->channel, "market_e_x_ticker");
  EXPECT_TRUE(e->tick->is_object());
  EXPECT_FALSE(read_bitrue_envelope(R"({"ping":1})")->tick);
  EXPECT_EQ(read_bitrue_envelope(R"({"channel":"a","channel":"b"})").error().message(),
            "duplicate field `channel`");
}

}  // namespace
