#include "core/exchanges/binance_api/order_params.h"

#include <gtest/gtest.h>

#include "base/serde/codecs/json_value.h"
#include "base/serde/serde.h"

namespace vantrell::core::exchanges::binance_api {
namespace {

using trading::OrderType;
using trading::Side;

Decimal d(std::string_view t) { return Decimal::parse_or_panic(t); }

trading::PlaceOrder order(OrderType type, Side side, market::MarketType market,
                          std::optional<std::string> client_id, bool trigger_above = false) {
  trading::PlaceOrder o;
  o.pair = {"BTC", "USDT"};
  o.order_type = type;
  o.side = side;
  o.market_type = market;
  o.client_id = std::move(client_id);
  o.trigger_above = trigger_above;
  o.qty = d("0.5");
  o.trigger_price = d("90");
  return o;
}

TEST(BinanceOrderParams, TypeChoiceTable) {
  using M = market::MarketType;
  struct Case {
    OrderType type;
    Side side;
    std::optional<std::string> client_id;
    bool above;
    std::string_view spot;
    std::string_view futures;
  } cases[] = {
      {OrderType::Limit, Side::Buy, std::nullopt, false, "LIMIT", "LIMIT"},
      {OrderType::Market, Side::Sell, std::nullopt, false, "MARKET", "MARKET"},
      {OrderType::TrailingStop, Side::Sell, "tr-x", false, "TRAILING_STOP_MARKET",
       "TRAILING_STOP_MARKET"},
      {OrderType::StopMarket, Side::Sell, "tp-x", false, "TAKE_PROFIT", "TAKE_PROFIT_MARKET"},
      {OrderType::StopMarket, Side::Sell, "ls-x", true, "TAKE_PROFIT", "TAKE_PROFIT_MARKET"},
      {OrderType::StopMarket, Side::Sell, "ls-x", false, "STOP_LOSS", "STOP_MARKET"},
      {OrderType::StopMarket, Side::Buy, "lb-x", false, "TAKE_PROFIT", "TAKE_PROFIT_MARKET"},
      {OrderType::StopMarket, Side::Buy, "lb-x", true, "STOP_LOSS", "STOP_MARKET"},
      {OrderType::StopMarket, Side::Sell, "sl-x", false, "STOP_LOSS", "STOP_MARKET"},
      // Spot has no STOP_MARKET or STOP: a stop without a kind takes spot's own stop types.
      {OrderType::StopMarket, Side::Sell, std::nullopt, false, "STOP_LOSS", "STOP_MARKET"},
      {OrderType::StopLimit, Side::Sell, "tp-x", false, "TAKE_PROFIT_LIMIT", "TAKE_PROFIT"},
      {OrderType::StopLimit, Side::Sell, "ls-x", true, "TAKE_PROFIT_LIMIT", "TAKE_PROFIT"},
      {OrderType::StopLimit, Side::Sell, "sl-x", false, "STOP_LOSS_LIMIT", "STOP"},
      {OrderType::StopLimit, Side::Buy, std::nullopt, false, "STOP_LOSS_LIMIT", "STOP"},
  };
  for (const auto& c : cases) {
    const auto s = binance_order_params(order(c.type, c.side, M::Spot, c.client_id, c.above));
    const auto f = binance_order_params(order(c.type, c.side, M::Futures, c.client_id, c.above));
    EXPECT_EQ(s.type, c.spot) << c.client_id.value_or("-") << " " << static_cast<int>(c.type);
    EXPECT_EQ(f.type, c.futures) << c.client_id.value_or("-") << " " << static_cast<int>(c.type);
  }
}

TEST(BinanceOrderParams, MarketDependentFieldsAndWireForm) {
  auto tp = order(OrderType::StopMarket, Side::Sell, market::MarketType::Futures, "tp-1");
  tp.reduce_only = true;
  EXPECT_EQ(to_json(order_params_json(binance_order_params(tp))),
            R"({"algoType":"CONDITIONAL","newClientOrderId":"tp-1","quantity":"0.5",)"
            R"("reduceOnly":true,"side":"SELL","stopPrice":"90","symbol":"BTCUSDT",)"
            R"("type":"TAKE_PROFIT_MARKET"})");
  tp.market_type = market::MarketType::Spot;
  const auto spot = binance_order_params(tp);
  EXPECT_FALSE(spot.algo_type.has_value());
  EXPECT_FALSE(spot.reduce_only.has_value());

  auto stop_limit = order(OrderType::StopLimit, Side::Buy, market::MarketType::Spot, std::nullopt);
  stop_limit.price = d("91");
  EXPECT_EQ(binance_order_params(stop_limit).time_in_force, "GTC");
  auto market = order(OrderType::Market, Side::Buy, market::MarketType::Spot, std::nullopt);
  market.trigger_price.reset();
  const auto m = binance_order_params(market);
  EXPECT_FALSE(m.time_in_force || m.price || m.reduce_only);
}

// A hedge-mode account's futures orders name the position they act on instead of saying
// reduce-only; one-way accounts and spot orders are left as they are.
TEST(BinanceOrderParams, HedgeModeNamesThePositionSide) {
  struct Case {
    Side side;
    bool reduce_only;
    market::MarketType market;
    bool hedge;
    std::optional<std::string> position_side;
    std::optional<bool> reduce_only_sent;
  };
  using M = market::MarketType;
  const Case cases[] = {
      {Side::Buy, false, M::Futures, true, "LONG", std::nullopt},    // opens a long
      {Side::Sell, false, M::Futures, true, "SHORT", std::nullopt},  // opens a short
      {Side::Sell, true, M::Futures, true, "LONG", std::nullopt},    // closes the long
      {Side::Buy, true, M::Futures, true, "SHORT", std::nullopt},    // closes the short
      {Side::Sell, true, M::Futures, false, std::nullopt, true},     // one-way
      {Side::Buy, false, M::Spot, true, std::nullopt, std::nullopt}, // spot
  };
  for (const Case& c : cases) {
    auto o = order(OrderType::Market, c.side, c.market, std::nullopt);
    o.trigger_price.reset();
    o.reduce_only = c.reduce_only;
    auto p = binance_order_params(o);
    apply_position_mode(p, c.hedge);
    EXPECT_EQ(p.position_side, c.position_side);
    EXPECT_EQ(p.reduce_only, c.reduce_only_sent);
  }
  auto sl = order(OrderType::StopMarket, Side::Sell, market::MarketType::Futures, "sl-1");
  sl.reduce_only = true;
  auto p = binance_order_params(sl);
  apply_position_mode(p, true);
  EXPECT_EQ(to_json(order_params_json(p)),
            R"({"algoType":"CONDITIONAL","newClientOrderId":"sl-1","positionSide":"LONG",)"
            R"("quantity":"0.5","side":"SELL","stopPrice":"90","symbol":"BTCUSDT",)"
            R"("type":"STOP_MARKET"})");
}

TEST(BinanceOrderParams, CallbackRateClampedAndRoundedToEven) {
  struct Case {
    std::string_view offset, rate;
  } cases[] = {{"0.04", "0.1"}, {"7", "5.0"}, {"1.25", "1.2"}, {"0.35", "0.4"}, {"0.25", "0.2"}};
  for (const auto& c : cases) {
    auto t = order(OrderType::TrailingStop, Side::Sell, market::MarketType::Futures, "tr-1");
    t.price = d("100");
    t.trail_offset = trading::TrailOffset::percent(d(c.offset));
    const auto p = binance_order_params(t);
    ASSERT_TRUE(p.callback_rate.has_value());
    EXPECT_EQ(*p.callback_rate, d(c.rate)) << c.offset;
    EXPECT_FALSE(p.price || p.stop_price);  // a trailing stop sends neither
  }
}

TEST(BinanceOrderParams, NumericIdsAndBenignCancelTexts) {
  EXPECT_EQ(numeric_order_id("123"), 123u);
  EXPECT_EQ(numeric_order_id("+45"), 45u);
  EXPECT_EQ(numeric_order_id("18446744073709551615"), UINT64_MAX);
  for (std::string_view bad : {"", "+", "-7", "abc", "12a", "18446744073709551616",
                               "3f2504e0-4f89-41d3-9a0c-0305e82c3301"}) {
    EXPECT_FALSE(numeric_order_id(bad).has_value()) << bad;
  }
  EXPECT_TRUE(is_benign_cancel_race("Binance Error: -2011. Msg: Unknown order sent."));
  EXPECT_TRUE(is_benign_cancel_race("Binance Error: -2013. Msg: x"));
  EXPECT_TRUE(is_benign_cancel_race("the Order Does Not Exist"));
  EXPECT_FALSE(is_benign_cancel_race("Binance Error: -1013. Msg: Filter failure"));
}

}  // namespace
}  // namespace vantrell::core::exchanges::binance_api
