#include "core/market/exchange.h"

#include <gtest/gtest.h>

#include <map>

#include "base/debug/debug.h"

namespace vantrell::core::market {
namespace {

TEST(ExchangeNames, DeclaredOrderAndNamesRoundTrip) {
  const auto all = all_exchange_names();
  ASSERT_EQ(all.size(), 25u);
  EXPECT_EQ(all.front(), ExchangeName::Alor);
  EXPECT_EQ(all.back(), ExchangeName::Xt);
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(static_cast<std::size_t>(all[i]), i);
    EXPECT_EQ(exchange_name_from_str(to_string(all[i])), all[i]);
  }
  EXPECT_EQ(to_string(ExchangeName::BingX), "BingX");
  EXPECT_EQ(to_string(ExchangeName::EdgeX), "EdgeX");
  EXPECT_FALSE(exchange_name_from_str("bingx"));
  EXPECT_FALSE(exchange_name_from_str("Bing"));
  EXPECT_FALSE(exchange_name_from_str(""));
  EXPECT_EQ(market_type_from_str("Moex"), MarketType::Moex);
  EXPECT_EQ(fmt::format("{}/{}", ExchangeName::Okx, MarketType::Futures), "Okx/Futures");
}

TEST(ExchangeKey, OrdersByNameThenMarketAndPrintsItsFields) {
  std::map<Exchange, int> m;
  m[{ExchangeName::Okx, MarketType::Spot}] = 3;
  m[{ExchangeName::Binance, MarketType::Spot}] = 2;
  m[{ExchangeName::Binance, MarketType::Futures}] = 1;
  std::vector<int> order;
  for (const auto& [k, v] : m) order.push_back(v);
  EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(debug_text(Exchange{ExchangeName::Bybit, MarketType::Futures}),
            "Exchange { name: Bybit, market_type: Futures }");
}

}  // namespace
}  // namespace vantrell::core::market
