#include "core/account/snapshot.h"

#include <gtest/gtest.h>

#include "base/log/capture.h"
#include "tests/core/account/fixture.h"

namespace vantrell::core::account {
namespace {

using testing::d;

TEST(AccountStore, SnapshotIsACopyAndTakeReportsEachChangeOnce) {
  AccountStore store;
  EXPECT_FALSE(account_state_snapshot(store).has_value());
  store.changed = true;
  EXPECT_FALSE(take_account_state(store).has_value());  // not initialised yet
  {
    std::lock_guard lock(store.mutex);
    store.snapshot.emplace().balances["USDT"] = Balance{"USDT", d("10"), d("0")};
  }
  store.changed = true;
  auto taken = take_account_state(store);
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(taken->balances.at("USDT").available, d("10"));
  EXPECT_FALSE(take_account_state(store).has_value());
  EXPECT_TRUE(account_state_snapshot(store).has_value());
}

TEST(AccountPositions, UpsertJudgesTheSizeAgainstTheQuantityStep) {
  struct Case {
    const char* name;
    const char* size;
    const char* entry;
    std::optional<const char*> step;
    bool kept;
  };
  const Case cases[] = {
      {"tiny notional but whole steps", "0.01", "0.05", "0.001", true},
      {"entry price zero", "3", "0", "0.1", true},
      {"below one step", "0.0005", "100", "0.001", false},
      {"exactly one step", "0.001", "100", "0.001", true},
      {"short judged by size", "-0.002", "100", "0.001", true},
      {"short below a step", "-0.0001", "100", "0.001", false},
      {"no step: any non-zero size", "0.00000001", "5", std::nullopt, true},
      {"no step: zero", "0", "5", std::nullopt, false},
      {"zero step counts as no step", "0.0001", "5", "0", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AccountSnapshot s;
    s.positions["BTCUSDT"] = Position{.symbol = "BTCUSDT", .size = d("9")};
    std::optional<Decimal> step;
    if (c.step) step = d(*c.step);
    upsert_position(s, Position{.symbol = "BTCUSDT", .entry_price = d(c.entry), .size = d(c.size)},
                    step);
    if (c.kept) {
      ASSERT_TRUE(s.positions.contains("BTCUSDT"));
      EXPECT_EQ(s.positions.at("BTCUSDT").size, d(c.size));
    } else {
      EXPECT_FALSE(s.positions.contains("BTCUSDT"));
    }
  }
}

TEST(AccountPositions, PairCacheStoresOnlyNonZeroSeconds) {
  std::map<std::string, std::pair<Decimal, Decimal>> pairs;
  set_or_remove_pair(pairs, "XBTUSDTM", d("1"), d("2"));
  set_or_remove_pair(pairs, "XBTUSDTM", d("3"), d("4"));
  EXPECT_EQ(pairs.at("XBTUSDTM"), (std::pair{d("3"), d("4")}));
  set_or_remove_pair(pairs, "XBTUSDTM", d("3"), d("0"));
  EXPECT_TRUE(pairs.empty());
}

TEST(AccountRecords, ContractSizeLooksTheSymbolUpWithoutUnderscores) {
  struct Contract {
    Decimal contract_size;
  };
  const std::map<std::string, Contract, std::less<>> table = {{"BTCUSDT", {d("0.0001")}}};
  EXPECT_EQ(contract_size_for_symbol(table, "BTC_USDT"), d("0.0001"));
  EXPECT_EQ(contract_size_for_symbol(table, "ETH_USDT"), d("1"));
}

TEST(AccountRecords, RegularOrdersHaveNoConditionalPrefix) {
  AccountOrder o;
  EXPECT_TRUE(is_regular_order(o));
  o.client_id = "sl";
  EXPECT_TRUE(is_regular_order(o));
  o.client_id = "web_123";
  EXPECT_TRUE(is_regular_order(o));
  o.client_id = "ls-1";
  EXPECT_FALSE(is_regular_order(o));
}

TEST(AccountRecords, AccountKeyTextCopiesEitherForm) {
  EXPECT_EQ(account_key_text(std::string("k1")), "k1");
  EXPECT_EQ(account_key_text(std::make_shared<const std::string>("k2")), "k2");
}

AsterOrderUpdate aster(std::string type) {
  AsterOrderUpdate u;
  u.symbol = "BTCUSDT";
  u.client_id = "tp-1";
  u.side = Side::Sell;
  u.order_id = 987654321;
  u.price = d("101");
  u.orig_qty = d("5");
  u.executed_qty = d("2");
  u.order_type = std::move(type);
  u.reduce_only = true;
  return u;
}

TEST(AsterOrders, ConvertsTheUpdate) {
  auto o = account_order_from_aster(aster("LIMIT"));
  ASSERT_TRUE(o.has_value());
  EXPECT_EQ(o->order_id, "987654321");
  EXPECT_EQ(o->client_id, "tp-1");
  EXPECT_EQ(o->qty, d("3"));
  EXPECT_EQ(o->price, d("101"));
  EXPECT_TRUE(o->reduce_only);
  EXPECT_FALSE(o->trigger_price.has_value());

  auto over = aster("MARKET");
  over.executed_qty = d("6");
  over.price = d("0");
  over.avg_price = d("101.5");
  over.stop_price = d("0");
  o = account_order_from_aster(over);
  ASSERT_TRUE(o.has_value());
  EXPECT_EQ(o->qty, d("0"));
  EXPECT_EQ(o->price, d("101.5"));
  EXPECT_FALSE(o->trigger_price.has_value());

  auto stop = aster("STOP_MARKET");
  stop.stop_price = d("95");
  o = account_order_from_aster(stop);
  ASSERT_TRUE(o.has_value());
  EXPECT_EQ(o->trigger_price, d("95"));
}

TEST(AsterOrders, MapsEveryKnownTypeAndSkipsOthersWithALogLine) {
  const std::pair<const char*, OrderType> known[] = {
      {"LIMIT", OrderType::Limit},
      {"MARKET", OrderType::Market},
      {"STOP_MARKET", OrderType::StopMarket},
      {"STOP", OrderType::StopLimit},
      {"TAKE_PROFIT_MARKET", OrderType::StopMarket},
      {"TAKE_PROFIT", OrderType::StopLimit},
      {"TRAILING_STOP_MARKET", OrderType::TrailingStop},
  };
  for (const auto& [text, type] : known) {
    SCOPED_TRACE(text);
    auto o = account_order_from_aster(aster(text));
    ASSERT_TRUE(o.has_value());
    EXPECT_EQ(o->order_type, type);
  }
  log::LogCapture logs;
  EXPECT_FALSE(account_order_from_aster(aster("LIQUIDATION")).has_value());
  auto e = logs.find("Skipping Aster order of unknown type");
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->level, LogLevel::Warn);
  EXPECT_EQ(e->target, "vantrell_core::exchanges::types::account");
  EXPECT_EQ(e->field_text("type"), "LIQUIDATION");
  EXPECT_EQ(e->field_text("order_id"), "987654321");
}

TEST(AsterOrders, OverflowingQuantityDropsTheRecord) {
  auto u = aster("LIMIT");
  u.orig_qty = Decimal::max_value();
  u.executed_qty = d("-1");
  log::LogCapture logs;
  EXPECT_FALSE(account_order_from_aster(u).has_value());
  EXPECT_TRUE(logs.contains(LogLevel::Warn, "Skipping Aster order: remaining quantity overflowed"));
}

}  // namespace
}  // namespace vantrell::core::account
