#include "core/trading/place_order.h"

#include <gtest/gtest.h>

namespace vantrell::core::trading {
namespace {

Decimal d(std::string_view text) {
  return Decimal::parse_or_panic(text);
}

PlaceOrder order(OrderType type, std::string_view qty, std::optional<std::string_view> price,
                 std::optional<std::string_view> trigger,
                 std::optional<TrailOffset> trail = std::nullopt) {
  PlaceOrder o;
  o.order_type = type;
  o.qty = d(qty);
  if (price) o.price = d(*price);
  if (trigger) o.trigger_price = d(*trigger);
  o.trail_offset = trail;
  return o;
}

struct ValidationCase {
  const char* name;
  PlaceOrder order;
  const char* error;  // nullptr: accepted
};

TEST(OrderValidation, ChecksInOrderAndStopsAtTheFirstFailure) {
  using enum OrderType;
  const auto pct = TrailOffset::percent(d("1.5"));
  const ValidationCase cases[] = {
      {"zero qty wins over everything", order(StopLimit, "0", "-1", "-1"),
       "Quantity must be positive"},
      {"negative qty", order(Limit, "-2", "10", std::nullopt), "Quantity must be positive"},
      {"market with zero price", order(Market, "1", "0", std::nullopt), "Price must be positive"},
      {"market with trigger, no trail", order(Market, "1", std::nullopt, "5"), nullptr},
      {"limit without price", order(Limit, "1", std::nullopt, std::nullopt), nullptr},
      {"negative trigger before type rules", order(StopMarket, "1", std::nullopt, "-3"),
       "Trigger price must be positive"},
      {"stop market without trigger", order(StopMarket, "1", std::nullopt, std::nullopt),
       "StopMarket order requires trigger_price"},
      {"stop market with trigger", order(StopMarket, "1", std::nullopt, "99"), nullptr},
      {"stop limit with nothing", order(StopLimit, "1", std::nullopt, std::nullopt),
       "StopLimit order requires trigger_price"},
      {"stop limit without limit", order(StopLimit, "1", std::nullopt, "99"),
       "StopLimit order requires limit price"},
      {"stop limit complete", order(StopLimit, "1", "98", "99"), nullptr},
      {"trailing with offset only", order(TrailingStop, "1", std::nullopt, std::nullopt, pct),
       nullptr},
      {"trailing without offset", order(TrailingStop, "1", std::nullopt, std::nullopt),
       "TrailingStop order requires trail_offset"},
      {"trailing with trigger, no offset", order(TrailingStop, "1", std::nullopt, "5"),
       "TrailingStop order requires trail_offset"},
      {"trailing offset sign is not checked",
       order(TrailingStop, "0.1", std::nullopt, std::nullopt, TrailOffset::abs(d("-4"))), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = validate_order_request(c.order);
    if (c.error == nullptr) {
      EXPECT_TRUE(r.has_value()) << r.error().to_string();
    } else {
      ASSERT_FALSE(r.has_value());
      EXPECT_EQ(r.error().to_string(), c.error);
    }
  }
}

TEST(OrderTypeName, IsTheVariantName) {
  EXPECT_EQ(order_type_name(OrderType::Limit), "Limit");
  EXPECT_EQ(order_type_name(OrderType::Market), "Market");
  EXPECT_EQ(order_type_name(OrderType::StopMarket), "StopMarket");
  EXPECT_EQ(order_type_name(OrderType::StopLimit), "StopLimit");
  EXPECT_EQ(order_type_name(OrderType::TrailingStop), "TrailingStop");
}

TEST(OrderIdPrefix, ClassifiesTheFirstThreeBytesExactly) {
  struct Case {
    std::optional<std::string> client_id;
    std::optional<OrderIdKind> kind;
  };
  const Case cases[] = {
      {"sl-67e5504410b1426f9247bb680e5fe0c8", OrderIdKind::StopLoss},
      {"tp-", OrderIdKind::TakeProfit},
      {"tr-x", OrderIdKind::Trailing},
      {"lb-1", OrderIdKind::LimitBuy},
      {"ls-", OrderIdKind::LimitSell},
      {"SL-1", std::nullopt},
      {"sl_1", std::nullopt},
      {"sl", std::nullopt},
      {"", std::nullopt},
      {"xsl-", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.client_id.value_or("<none>"));
    AccountOrder o;
    o.client_id = c.client_id;
    EXPECT_EQ(classify_order_id_prefix(o), c.kind);
    EXPECT_EQ(has_conditional_prefix(c.client_id), c.kind.has_value());
  }
}

TEST(OrderIdPrefix, NewClientIdsCarryTheKindAndAreUnique) {
  const std::string sl = new_client_id(OrderIdKind::StopLoss);
  EXPECT_TRUE(sl.starts_with("sl-"));
  EXPECT_EQ(sl.size(), 35u);
  EXPECT_EQ(order_id_kind_of(sl), OrderIdKind::StopLoss);
  for (auto kind : {OrderIdKind::TakeProfit, OrderIdKind::Trailing, OrderIdKind::LimitBuy,
                    OrderIdKind::LimitSell}) {
    EXPECT_EQ(order_id_kind_of(new_client_id(kind)), kind);
  }
  const std::string plain = new_client_id();
  EXPECT_EQ(plain.size(), 32u);
  EXPECT_FALSE(order_id_kind_of(plain).has_value());
  EXPECT_NE(new_client_id(), new_client_id());
}

}  // namespace
}  // namespace vantrell::core::trading

namespace vantrell::core::trading {
namespace {

// The one-line forms logs and error texts carry.
TEST(DiagnosticForm, ExchangePairAndOrderRequest) {
  EXPECT_EQ(debug_text(market::Exchange{market::ExchangeName::Binance, market::MarketType::Futures}),
            "Exchange { name: Binance, market_type: Futures }");
  EXPECT_EQ(debug_text(std::optional<market::Exchange>{}), "None");
  EXPECT_EQ(debug_text(market::SymbolPair{"BTC", "USDT"}),
            R"(SymbolPair { base: "BTC", quote: "USDT" })");
  EXPECT_EQ(debug_text(market::SymbolPair{"A\"B", "U\\S\n"}),
            R"(SymbolPair { base: "A\"B", quote: "U\\S\n" })");

  PlaceOrder market_order = order(OrderType::Market, "0.010", std::nullopt, std::nullopt);
  market_order.pair = {"BTC", "USDT"};
  market_order.side = Side::Sell;
  EXPECT_EQ(debug_text(market_order),
            R"(PlaceOrder { client_id: None, pair: SymbolPair { base: "BTC", quote: "USDT" }, )"
            R"(price: None, qty: 0.010, side: Sell, order_type: Market, reduce_only: None, )"
            R"(market_type: Futures, trigger_price: None, trigger_above: None, trail_offset: None })");

  PlaceOrder trailing =
      order(OrderType::TrailingStop, "2", "100.5", "99", TrailOffset::percent(d("0.5")));
  trailing.client_id = "tr-1";
  trailing.pair = {"ETH", "USDT"};
  trailing.reduce_only = true;
  trailing.trigger_above = true;
  trailing.market_type = market::MarketType::Spot;
  EXPECT_EQ(debug_text(trailing),
            R"(PlaceOrder { client_id: Some("tr-1"), pair: SymbolPair { base: "ETH", quote: "USDT" }, )"
            R"(price: Some(100.5), qty: 2, side: Buy, order_type: TrailingStop, reduce_only: Some(true), )"
            R"(market_type: Spot, trigger_price: Some(99), trigger_above: Some(true), )"
            R"(trail_offset: Some(Percent(0.5)) })");
  trailing.trail_offset = TrailOffset::abs(d("25"));
  EXPECT_NE(debug_text(trailing).find("trail_offset: Some(Abs(25)) }"), std::string::npos);
}

}  // namespace
}  // namespace vantrell::core::trading
