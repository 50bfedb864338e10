#include "core/exchanges/hyperliquid_api/account.h"

#include <gtest/gtest.h>

#include "base/log/capture.h"
#include "base/serde/serde.h"

namespace vantrell::core::exchanges::hyperliquid_api {
namespace {

using market::MarketType;
using order_book::OrderType;
using order_book::Side;

const CoinSymbolMap kCoins = {{"BTC", "BTCUSDC"}, {"ETH", "ETHUSDC"}};

OpenOrder order(std::uint64_t oid, std::string side, std::string type,
                std::optional<Decimal> trigger = std::nullopt) {
  OpenOrder o;
  o.coin = "BTC";
  o.side = std::move(side);
  o.oid = oid;
  o.order_type = std::move(type);
  o.limit_px = Decimal(100);
  o.orig_sz = Decimal(2);
  o.sz = *Decimal::from_str("0.5");
  o.timestamp = 1700000000123;
  o.trigger_px = trigger;
  return o;
}

TEST(HyperliquidAccount, OrderTypesSidesAndTriggers) {
  struct Case {
    std::string side;
    std::string type;
    std::optional<Decimal> trigger;
    std::optional<Side> side_out;  // none: skipped
    OrderType type_out;
    std::optional<Decimal> trigger_out;
  };
  const Case cases[] = {
      {"B", "Limit", Decimal(5), Side::Buy, OrderType::Limit, std::nullopt},
      {"A", "Market", std::nullopt, Side::Sell, OrderType::Market, std::nullopt},
      {"B", "Stop Market", Decimal(90), Side::Buy, OrderType::StopMarket, Decimal(90)},
      {"A", "Take Profit Market", Decimal(95), Side::Sell, OrderType::StopMarket, Decimal(95)},
      {"B", "Stop Limit", Decimal(91), Side::Buy, OrderType::StopLimit, Decimal(91)},
      {"B", "Take Profit Limit", Decimal(0), Side::Buy, OrderType::StopLimit, std::nullopt},
      {"B", "take profit limit", Decimal(9), Side::Buy, OrderType::Limit, std::nullopt},
      {"a", "Limit", std::nullopt, std::nullopt, OrderType::Limit, std::nullopt},
      {"Ask", "Limit", std::nullopt, std::nullopt, OrderType::Limit, std::nullopt},
  };
  log::LogCapture capture;
  for (const auto& c : cases) {
    auto parts = hyperliquid_account_parts(std::nullopt, {order(7, c.side, c.type, c.trigger)},
                                           std::nullopt, kCoins, MarketType::Futures);
    if (!c.side_out) {
      EXPECT_TRUE(parts.orders.empty()) << c.side;
      continue;
    }
    ASSERT_EQ(parts.orders.size(), 1u) << c.type;
    const auto& o = parts.orders.at("BTCUSDC").at("7");
    EXPECT_EQ(o.side, *c.side_out) << c.type;
    EXPECT_EQ(o.order_type, c.type_out) << c.type;
    EXPECT_EQ(o.trigger_price, c.trigger_out) << c.type;
    EXPECT_EQ(o.qty, Decimal(2));  // placed size, not the remaining one
    EXPECT_EQ(o.time.timestamp_millis(), 1700000000123);
  }
  std::size_t unknown_side_logs = 0;
  for (const auto& e : capture.events()) {
    if (e.message == "Skipping open order with unknown side") ++unknown_side_logs;
  }
  EXPECT_EQ(unknown_side_logs, 2u);
}

TEST(HyperliquidAccount, OrderDefaultsAndUnknownCoins) {
  OpenOrder bare;
  bare.coin = "ETH";
  bare.side = "B";
  bare.oid = 42;
  bare.cloid = "0xabc";
  OpenOrder unknown = bare;
  unknown.coin = "DOGE";
  auto parts = hyperliquid_account_parts(std::nullopt, {bare, unknown}, std::nullopt, kCoins,
                                         MarketType::Futures);
  ASSERT_EQ(parts.orders.size(), 1u);
  const auto& o = parts.orders.at("ETHUSDC").at("42");
  EXPECT_EQ(o.price, Decimal(0));
  EXPECT_EQ(o.qty, Decimal(0));
  EXPECT_EQ(o.time, DateTime::unix_epoch());
  EXPECT_EQ(o.client_id, std::optional<std::string>("0xabc"));
  EXPECT_TRUE(parts.positions.empty());  // no clearinghouse state
  EXPECT_TRUE(parts.balances.empty());
}

TEST(HyperliquidAccount, PerpetualPositionsAndUsdcBalance) {
  ClearinghouseState ch;
  ch.margin_summary.account_value = Decimal(1000);
  ch.margin_summary.total_margin_used = Decimal(40);
  AssetPosition short_btc{.coin = "BTC", .szi = *Decimal::from_str("-0.5")};
  AssetPosition flat_eth{.coin = "ETH", .szi = Decimal(0), .entry_px = Decimal(3)};
  AssetPosition unknown{.coin = "DOGE", .szi = Decimal(10)};
  short_btc.unrealized_pnl = Decimal(-3);
  ch.asset_positions = {short_btc, flat_eth, unknown};
  auto parts = hyperliquid_account_parts(ch, {}, std::nullopt, kCoins, MarketType::Futures);
  ASSERT_EQ(parts.positions.size(), 1u);
  const auto& p = parts.positions.at("BTCUSDC");
  EXPECT_EQ(p.size.to_string(), "-0.5");
  EXPECT_EQ(p.entry_price, Decimal(0));
  EXPECT_EQ(p.unrealized_pnl, Decimal(-3));
  ASSERT_EQ(parts.balances.size(), 1u);
  EXPECT_EQ(parts.balances.at("USDC").available, Decimal(1000));
  EXPECT_EQ(parts.balances.at("USDC").locked, Decimal(40));

  ch.withdrawable = Decimal(700);
  parts = hyperliquid_account_parts(ch, {}, std::nullopt, kCoins, MarketType::Futures);
  EXPECT_EQ(parts.balances.at("USDC").available, Decimal(700));
}

TEST(HyperliquidAccount, SpotBalancesByCoin) {
  SpotClearinghouseState spot;
  spot.balances = {{.coin = "PURR", .total = Decimal(5), .hold = Decimal(2)},
                   {.coin = "USDC", .total = Decimal(5)}};
  auto parts = hyperliquid_account_parts(std::nullopt, {}, spot, kCoins, MarketType::Spot);
  ASSERT_EQ(parts.balances.size(), 2u);
  EXPECT_EQ(parts.balances.at("PURR").available, Decimal(3));  // coin without symbol kept
  EXPECT_EQ(parts.balances.at("PURR").locked, Decimal(2));
  EXPECT_EQ(parts.balances.at("USDC").available, Decimal(5));
  EXPECT_EQ(parts.balances.at("USDC").locked, Decimal(0));

  // An available amount that overflows is dropped, not a stop.
  const Decimal huge = *Decimal::from_str("79228162514264337593543950335");
  spot.balances = {{.coin = "X", .total = huge, .hold = -huge}};
  log::LogCapture capture;
  parts = hyperliquid_account_parts(std::nullopt, {}, spot, kCoins, MarketType::Spot);
  EXPECT_TRUE(parts.balances.empty());
  ASSERT_FALSE(capture.events().empty());
}

TEST(HyperliquidAccount, StoreIsWrittenOnlyOnceInitialised) {
  common::simple_ops::WalletSessionHandles session;
  account::OrderBookRegistry registry;
  ClearinghouseState ch;
  ch.margin_summary.account_value = Decimal(10);
  apply_hyperliquid_account(ch, {order(1, "B", "Limit")}, std::nullopt, session, kCoins,
                            MarketType::Futures, registry, "0xkey");
  EXPECT_FALSE(session.account->snapshot);
  EXPECT_FALSE(session.account_changed->load());

  session.account->snapshot.emplace();
  session.account->snapshot->positions["OLD"] = account::Position{.symbol = "OLD"};
  apply_hyperliquid_account(ch, {order(1, "B", "Limit")}, std::nullopt, session, kCoins,
                            MarketType::Futures, registry, "0xkey");
  EXPECT_TRUE(session.account_changed->load());
  const auto& snap = *session.account->snapshot;
  EXPECT_EQ(snap.orders.at("BTCUSDC").size(), 1u);
  EXPECT_TRUE(snap.positions.empty());  // rebuilt from scratch
  EXPECT_EQ(snap.balances.at("USDC").available, Decimal(10));
}

TEST(HyperliquidAccount, ReadsStatesFromJson) {
  auto o = from_json<OpenOrder>(
      R"({"coin":"BTC","side":"A","limitPx":"29792.0","sz":"0.0","oid":91490942,)"
      R"("timestamp":1681247412573,"origSz":"5.0","orderType":"Limit","reduceOnly":false,)"
      R"("triggerPx":"0.0","cloid":null})");
  ASSERT_TRUE(o) << o.error().to_string();
  EXPECT_EQ(o->orig_sz, Decimal(5));
  auto ch = from_json<ClearinghouseState>(
      R"({"marginSummary":{"accountValue":"13109.48","totalMarginUsed":"4.9"},)"
      R"("assetPositions":[{"coin":"ETH","szi":"-0.0335","entryPx":"2986.3"}],)"
      R"("withdrawable":"13104.51"})");
  ASSERT_TRUE(ch) << ch.error().to_string();
  EXPECT_EQ(ch->asset_positions.at(0).szi.to_string(), "-0.0335");
}

}  // namespace
}  // namespace vantrell::core::exchanges::hyperliquid_api
