// The rows the table panes keep under their stored filters.
#include <gtest/gtest.h>

#include "core/storage/settings/panes/table_filters.h"

namespace {

using namespace vantrell::core::storage::settings::panes;
using namespace vantrell::core::records;
using vantrell::Decimal;

Decimal dec(const char* text) {
  return *Decimal::parse(text);
}

TEST(TableFilters, HideBelowText) {
  EXPECT_EQ(hide_below_value(" 25 "), dec("25"));
  EXPECT_EQ(hide_below_value("1e2"), dec("100"));
  EXPECT_EQ(hide_below_value("-5"), dec("-5"));
  EXPECT_FALSE(hide_below_value(""));
  EXPECT_FALSE(hide_below_value("   "));
  EXPECT_FALSE(hide_below_value("abc"));
}

TEST(TableFilters, Trades) {
  TradesFilter f;
  const SymbolPair btc{"BTC", "USDT"};
  EXPECT_TRUE(trades_filter_keeps(f, ExchangeName::Okx, MarketType::Spot, "main", btc));
  f.symbol = SymbolPair{"BTC", "USDC"};
  EXPECT_FALSE(trades_filter_keeps(f, ExchangeName::Okx, MarketType::Spot, "main", btc));
  EXPECT_TRUE(trades_filter_keeps(f, ExchangeName::Okx, MarketType::Spot, "main",
                                  SymbolPair{"BTC", "USDC"}));
  f.symbol.reset();
  f.market_type = MarketType::Futures;
  EXPECT_FALSE(trades_filter_keeps(f, ExchangeName::Okx, MarketType::Spot, "main", btc));
  f.market_type.reset();
  f.connection = "Main";
  EXPECT_FALSE(trades_filter_keeps(f, ExchangeName::Okx, MarketType::Spot, "main", btc));
  f.connection.reset();
  f.exchange = ExchangeName::Bybit;
  EXPECT_FALSE(trades_filter_keeps(f, ExchangeName::Okx, MarketType::Spot, "main", btc));
}

TEST(TableFilters, PositionsHideBelowByMagnitude) {
  PositionsFilter f;
  const SymbolPair s{"ETH", "USDT"};
  f.hide_below = " 25 ";
  EXPECT_FALSE(positions_filter_keeps(f, ExchangeName::Okx, "c", s, dec("24.99")));
  EXPECT_FALSE(positions_filter_keeps(f, ExchangeName::Okx, "c", s, dec("-24.99")));
  EXPECT_TRUE(positions_filter_keeps(f, ExchangeName::Okx, "c", s, dec("25")));
  EXPECT_TRUE(positions_filter_keeps(f, ExchangeName::Okx, "c", s, dec("-30")));
  for (const char* nothing : {"-5", "0", "", "abc"}) {
    f.hide_below = nothing;
    EXPECT_TRUE(positions_filter_keeps(f, ExchangeName::Okx, "c", s, dec("0"))) << nothing;
  }
  f.hide_below.clear();
  f.exchange = ExchangeName::Bybit;
  EXPECT_FALSE(positions_filter_keeps(f, ExchangeName::Okx, "c", s, dec("100")));
}

TEST(TableFilters, BalancesHideBelowWithSign) {
  BalancesFilter f;
  f.hide_below = "-5";
  EXPECT_FALSE(
      balances_filter_keeps(f, ExchangeName::Okx, MarketType::Spot, "c", "USDT", dec("-10")));
  EXPECT_TRUE(balances_filter_keeps(f, ExchangeName::Okx, MarketType::Spot, "c", "USDT", dec("0")));
  f.hide_below = "0";
  EXPECT_TRUE(
      balances_filter_keeps(f, ExchangeName::Okx, MarketType::Spot, "c", "USDT", dec("-10")));
  f.hide_below = "10";
  EXPECT_FALSE(
      balances_filter_keeps(f, ExchangeName::Okx, MarketType::Spot, "c", "USDT", dec("9")));
  f.hide_below.clear();
  f.asset = "BTC";
  EXPECT_FALSE(
      balances_filter_keeps(f, ExchangeName::Okx, MarketType::Spot, "c", "USDT", dec("100")));
  EXPECT_TRUE(balances_filter_keeps(f, ExchangeName::Okx, MarketType::Spot, "c", "BTC", dec("1")));
}

}  // namespace
