#include "src/gui/tables/valuation.h"

#include <gtest/gtest.h>

#include "tests/src/gui/tables/support.h"

namespace vantrell::gui::tables {
namespace {

using core::market::ExchangeName;
using testing::dec;

TEST(StableQuoteAsset, DollarStableCoinsInAnyCase) {
  for (const char* a : {"USDT", "usdc", "Usd", "RUSD", "pusd"})
    EXPECT_TRUE(is_stable_quote_asset(a)) << a;
  for (const char* a : {"USDE", "FDUSD", "RUB", "US", "USDTT", "BTC", ""}) {
    EXPECT_FALSE(is_stable_quote_asset(a)) << a;
  }
}

TradeLogEntry log_entry(MarketType market, Side side, const char* price, const char* qty,
                        const char* quote = "USDT") {
  TradeLogEntry e;
  e.exchange = {ExchangeName::Binance, market};
  e.symbol = "BTCUSDT";
  e.quote_asset = quote;
  e.price = dec(price);
  e.qty = dec(qty);
  e.fee = dec("0.1");
  e.side = side;
  return e;
}

TEST(TradeResults, SpotAverageCostFold) {
  TradeResults r;
  accumulate_trade_result(r, log_entry(MarketType::Spot, Side::Buy, "100", "1"));
  accumulate_trade_result(r, log_entry(MarketType::Spot, Side::Buy, "200", "1"));
  accumulate_trade_result(r, log_entry(MarketType::Spot, Side::Sell, "180", "1"));
  EXPECT_EQ(r.realized, dec("30"));
  EXPECT_EQ(r.holdings["BTCUSDT"], (Holding{dec("150"), dec("1")}));
  EXPECT_EQ(r.trades, 1u);
  accumulate_trade_result(r, log_entry(MarketType::Spot, Side::Sell, "100", "3"));
  EXPECT_EQ(r.realized, dec("-20"));
  EXPECT_EQ(r.holdings["BTCUSDT"], Holding{});
  EXPECT_EQ(r.trades, 2u);
  EXPECT_EQ(r.fees, dec("0.4"));
}

TEST(TradeResults, SellWithoutHoldingFuturesAndForeignQuote) {
  TradeResults r;
  accumulate_trade_result(r, log_entry(MarketType::Spot, Side::Sell, "100", "1"));
  EXPECT_EQ(r.realized, Decimal());
  EXPECT_EQ(r.trades, 0u);
  EXPECT_EQ(r.fees, dec("0.1"));

  TradeLogEntry futures = log_entry(MarketType::Futures, Side::Sell, "100", "1");
  futures.pnl = dec("7");
  accumulate_trade_result(r, futures);
  EXPECT_EQ(r.realized, dec("7"));
  EXPECT_EQ(r.trades, 1u);

  TradeLogEntry btc = futures;
  btc.quote_asset = "BTC";
  accumulate_trade_result(r, btc);
  EXPECT_EQ(r.realized, dec("7"));
  EXPECT_EQ(r.fees, dec("0.2"));
  EXPECT_EQ(r.trades, 1u);
}

TEST(TradeResults, OverflowDropsTheEntry) {
  TradeResults r;
  TradeLogEntry big = log_entry(MarketType::Spot, Side::Buy, "1", "1");
  big.price = Decimal::max_value();
  big.qty = dec("2");
  accumulate_trade_result(r, big);
  EXPECT_TRUE(r.holdings.empty());
  EXPECT_EQ(r.fees, Decimal());
}

TEST(TickerMidPrice, BothOneOrNone) {
  EXPECT_EQ(ticker_mid_price({"X", dec("100"), std::nullopt}), dec("100"));
  EXPECT_EQ(ticker_mid_price({"X", std::nullopt, dec("7")}), dec("7"));
  EXPECT_EQ(ticker_mid_price({"X", dec("100"), dec("101")}), dec("100.5"));
  EXPECT_EQ(ticker_mid_price({"X", std::nullopt, std::nullopt}), std::nullopt);
}

TEST(BalanceInStables, StablesAtParOthersAtMidPrice) {
  ExchangeEntry entry;
  auto row = [](const char* asset, const char* avail, std::optional<const char*> pnl = {}) {
    BalanceRow r{.asset = asset, .available = dec(avail)};
    if (pnl) r.pnl = dec(*pnl);
    return r;
  };
  entry.balance_rows["k"] = {row("USDT", "10", "2"), row("btc", "0.5"), row("ETH", "1"),
                             row("USD", "3"), row("RUB", "1000", "5")};
  entry.book_tickers["BTCUSDT"] = {"BTCUSDT", dec("60000"), dec("60002")};
  EXPECT_EQ(account_balance_in_stables(entry, "k"), dec("30015.5"));

  entry.balance_rows["zero"] = {row("USDT", "0"), row("ETH", "0")};
  EXPECT_EQ(account_balance_in_stables(entry, "zero"), Decimal());
  entry.balance_rows["empty"] = {};
  EXPECT_EQ(account_balance_in_stables(entry, "empty"), std::nullopt);
  EXPECT_EQ(account_balance_in_stables(entry, "missing"), std::nullopt);
}

}  // namespace
}  // namespace vantrell::gui::tables
