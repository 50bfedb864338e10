#include "src/gui/labels/exchange_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrell::gui::labels {
namespace {

using core::market::Exchange;
using core::market::ExchangeName;
using core::market::MarketType;

TEST(ExchangeDisplayOrder, MarketFirstThenRankStable) {
  struct Rec {
    Exchange exchange;
    int tag;
  };
  std::vector<Rec> recs = {
      {{ExchangeName::Alor, MarketType::Spot}, 0},
      {{ExchangeName::Binance, MarketType::Futures}, 1},
      {{ExchangeName::Aster, MarketType::Spot}, 2},
      {{ExchangeName::Binance, MarketType::Spot}, 3},
      {{ExchangeName::Hotcoin, MarketType::Spot}, 4},
      {{ExchangeName::Aster, MarketType::Spot}, 5},
  };
  sort_by_exchange_display_order(recs, [](const Rec& r) { return r.exchange; });
  std::vector<int> tags;
  for (const Rec& r : recs) tags.push_back(r.tag);
  // Spot: Binance (0), Hotcoin (20), Aster (14)... ranks: Binance 0, Aster 14, Hotcoin 20, Alor 51.
  EXPECT_EQ(tags, (std::vector<int>{3, 2, 5, 4, 0, 1}));
  EXPECT_EQ(exchange_rank(ExchangeName::Alor), 51);
  EXPECT_EQ(exchange_rank(ExchangeName::Polymarket), 23);
  // Every rank below Alor's is given once.
  std::vector<int> seen(52, 0);
  for (ExchangeName n : core::market::all_exchange_names()) ++seen[exchange_rank(n)];
  for (int r = 0; r <= 23; ++r) EXPECT_EQ(seen[r], 1) << r;
}

TEST(ExchangeDisplayOrder, ReferenceListUsesTheLastOccurrence) {
  const std::vector<ReferenceKey> reference = {
      {ExchangeName::Bybit, "BTCUSDT"}, {ExchangeName::Binance, "ETHUSDT"}, {ExchangeName::Bybit, "BTCUSDT"}};
  std::vector<ReferenceKey> recs = {{ExchangeName::Okx, "X"},
                                    {ExchangeName::Bybit, "BTCUSDT"},
                                    {ExchangeName::Binance, "ETHUSDT"},
                                    {ExchangeName::Gate, "Y"}};
  sort_by_reference(recs, reference, [](const ReferenceKey& k) { return k; });
  EXPECT_EQ(recs, (std::vector<ReferenceKey>{{ExchangeName::Binance, "ETHUSDT"},
                                             {ExchangeName::Bybit, "BTCUSDT"},
                                             {ExchangeName::Okx, "X"},
                                             {ExchangeName::Gate, "Y"}}));
}

TEST(ConnectionsList, GroupsByCategoryThenMarketThenExchange) {
  EXPECT_TRUE(group_connections({}).empty());
  const std::vector<ConnectionEntry> entries = {
      {"k1", {ExchangeName::Binance, MarketType::Futures}, true},
      {"k2", {ExchangeName::Alor, MarketType::Moex}, false},
      {"k3", {ExchangeName::Bybit, MarketType::Spot}, true},
      {"k4", {ExchangeName::Hyperliquid, MarketType::Futures}, false},
      {"k5", {ExchangeName::Binance, MarketType::Futures}, false},
  };
  const auto groups = group_connections(entries);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].first, ConnectionCategory::Cex);
  ASSERT_EQ(groups[0].second.size(), 3u);
  EXPECT_EQ(groups[0].second[0].api_key, "k3");  // spot before futures
  EXPECT_EQ(groups[0].second[1].api_key, "k1");  // equal entries keep their order
  EXPECT_EQ(groups[0].second[2].api_key, "k5");
  EXPECT_EQ(groups[1].first, ConnectionCategory::Dex);
  EXPECT_EQ(groups[2].first, ConnectionCategory::Moex);
  EXPECT_EQ(connection_category_label(ConnectionCategory::Forex), "Forex");
  EXPECT_EQ(connection_category(ExchangeName::Xpbee), ConnectionCategory::Forex);
}

}  // namespace
}  // namespace vantrell::gui::labels
