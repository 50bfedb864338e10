#include "core/exchanges/common/simple_ops/wallet_sessions.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/exchanges/hyperliquid_api/simple_ops.h"

namespace vantrell::core::exchanges::common::simple_ops {
namespace {

struct Creds {
  std::string wallet;
};

WalletSession<Creds> session(std::string key) {
  return {std::move(key), {"w"}, {}};
}

TEST(WalletSessions, AccountStateIsReportedToOneTaker) {
  WalletSessions<Creds> list;
  list.sessions = {session("a"), session("b")};
  auto& b = list.sessions[1].handles;
  EXPECT_FALSE(take_wallet_account_state(list, "b"));  // flag clear
  b.account_changed->store(true);
  EXPECT_FALSE(take_wallet_account_state(list, "b"));  // no state yet: flag cleared
  EXPECT_FALSE(b.account_changed->load());

  b.account->snapshot.emplace();
  b.account->snapshot->status = true;
  b.account_changed->store(true);
  auto first = take_wallet_account_state(list, "b");
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->status);
  EXPECT_FALSE(take_wallet_account_state(list, "b"));
  EXPECT_FALSE(take_wallet_account_state(list, "missing"));
}

TEST(WalletSessions, LockedCellLeavesTheFlagForTheNextTake) {
  WalletSessions<Creds> list;
  list.sessions = {session("a")};
  auto& h = list.sessions[0].handles;
  h.account->snapshot.emplace();
  h.account_changed->store(true);
  {
    std::unique_lock writer(h.account->mutex);
    std::optional<account::AccountSnapshot> during;
    std::thread([&] { during = take_wallet_account_state(list, "a"); }).join();
    EXPECT_FALSE(during);
    EXPECT_TRUE(h.account_changed->load());
  }
  EXPECT_TRUE(take_wallet_account_state(list, "a"));
}

TEST(WalletSessions, AuthChangesClearEveryFlag) {
  WalletSessions<Creds> list;
  list.sessions = {session("a"), session("b"), session("c")};
  std::atomic<bool> adapter{false};
  list.sessions[0].handles.auth_changed->store(true);
  list.sessions[2].handles.auth_changed->store(true);
  EXPECT_TRUE(take_wallet_auth_changes(adapter, list));
  for (const auto& s : list.sessions) EXPECT_FALSE(s.handles.auth_changed->load());
  EXPECT_FALSE(take_wallet_auth_changes(adapter, list));
  adapter.store(true);
  EXPECT_TRUE(take_wallet_auth_changes(adapter, list));
  EXPECT_FALSE(adapter.load());
}

TEST(WalletSessions, KeysStatesAndHandles) {
  WalletSessions<Creds> list;
  list.sessions = {session("a"), session("b")};
  list.sessions[1].handles.account->snapshot.emplace();
  EXPECT_EQ(wallet_api_keys(list), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(wallet_connection_states(list),
            (std::vector<std::pair<std::string, bool>>{{"a", false}, {"b", true}}));
  auto handles = wallet_account_session(list, "b");
  ASSERT_TRUE(handles);
  EXPECT_EQ(handles->account, list.sessions[1].handles.account);
  EXPECT_FALSE(wallet_account_session(list, "z"));
}

TEST(WalletSessions, HistoryWindowRoundsDown) {
  const DateTime since = *DateTime::from_timestamp(1'700'000'000, 999'999);
  const DateTime now = *DateTime::from_timestamp(1'700'000'100, 1'500'000);
  EXPECT_EQ(history_window(since, now), (MillisWindow{1'700'000'000'000, 1'700'000'100'001}));
  const DateTime before_epoch = *DateTime::from_timestamp(-1, 500'000);
  EXPECT_EQ(history_window(before_epoch, now).start_ms, -1000);
}

TEST(HyperliquidOps, TimeFramesAndCoinLookups) {
  using namespace hyperliquid_api;
  auto frames = hyperliquid_supported_timeframes();
  ASSERT_EQ(frames.size(), 13u);
  EXPECT_EQ(frames.front().to_string(), "1m");
  EXPECT_EQ(frames.back().to_string(), "1w");
  SymbolIndex index;
  index.insert("BTCUSDC", "BTC");
  EXPECT_EQ(index.coin_for("BTCUSDC"), std::optional<std::string>("BTC"));
  EXPECT_EQ(index.coin_to_symbol.at("BTC"), "BTCUSDC");
  EXPECT_FALSE(funding_rate_coin(market::MarketType::Spot, index, "BTCUSDC"));
  EXPECT_FALSE(funding_rate_coin(market::MarketType::Futures, index, "ETHUSDC"));
  EXPECT_EQ(funding_rate_coin(market::MarketType::Futures, index, "BTCUSDC"),
            std::optional<std::string>("BTC"));
}

}  // namespace
}  // namespace vantrell::core::exchanges::common::simple_ops
