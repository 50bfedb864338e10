#include "core/exchanges/lighter_api/simple_ops.h"

#include <gtest/gtest.h>

#include "core/exchanges/common/simple_ops/wallet_sessions.h"

namespace vantrell::core::exchanges::lighter_api {
namespace {

TEST(LighterOps, TimeFrames) {
  std::vector<std::string> texts;
  for (const auto& f : lighter_supported_timeframes()) texts.push_back(f.to_string());
  EXPECT_EQ(texts, (std::vector<std::string>{"1m", "5m", "15m", "30m", "1h", "4h", "1d"}));
}

TEST(LighterOps, AccountStateTakenOncePerDirtyMark) {
  LighterAccountStates states;
  states.by_key["k"].snapshot.status = true;
  EXPECT_FALSE(take_lighter_account_state(states, "k"));
  states.by_key["k"].dirty = true;
  auto first = take_lighter_account_state(states, "k");
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->status);
  EXPECT_FALSE(take_lighter_account_state(states, "k"));
  EXPECT_FALSE(take_lighter_account_state(states, "other"));
}

TEST(LighterOps, SessionsConnectionStatesAndAuthChanges) {
  std::mutex mutex;
  std::vector<LighterSession> sessions(2);
  sessions[0].api_key = "a";
  sessions[1].api_key = "b";
  sessions[1].connected->store(true);
  sessions[1].auth_changed->store(true);
  EXPECT_EQ(lighter_connection_states(mutex, sessions),
            (std::vector<std::pair<std::string, bool>>{{"a", false}, {"b", true}}));
  std::atomic<bool> adapter{false};
  EXPECT_TRUE(common::simple_ops::take_auth_changes<LighterSession>(adapter, mutex, sessions));
  EXPECT_FALSE(common::simple_ops::take_auth_changes<LighterSession>(adapter, mutex, sessions));
}

TEST(LighterOps, FundingOnlyForKnownFuturesMarkets) {
  const std::unordered_map<std::string, std::uint32_t> markets = {{"ETH", 0}, {"BTC", 1}};
  EXPECT_FALSE(funding_market_index(market::MarketType::Spot, markets, "BTC"));
  EXPECT_FALSE(funding_market_index(market::MarketType::Futures, markets, "SOL"));
  EXPECT_EQ(funding_market_index(market::MarketType::Futures, markets, "BTC"), 1u);

  const DateTime now = *DateTime::from_ymd_hms(2024, 5, 1, 13, 0, 0);
  auto f = lighter_funding(*Decimal::from_str("0.0000012"), now);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->rate.to_string(), "0.00000015");
  EXPECT_EQ(f->next_funding_time, *DateTime::from_ymd_hms(2024, 5, 1, 14, 0, 0));
  // Halves to even at the eighth place: 0.00000020 / 8 = 0.000000025 -> 0.00000002.
  EXPECT_EQ(lighter_funding(*Decimal::from_str("0.0000002"), now)->rate.to_string(), "0.00000002");
}

TEST(LighterOps, JsonValueToDecimal) {
  struct Case {
    std::string_view json;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"0.1", "0.1"},
      {"\"0.1000\"", "0.1000"},
      {"\"abc\"", std::nullopt},
      {"null", std::nullopt},
      {"true", std::nullopt},
      {"[1]", std::nullopt},
      {"42", "42"},
      {"9007199254740993", "9007199254740993"},
      {"1e-7", "0.0000001"},
      {"\"1e-7\"", std::nullopt},
  };
  for (const auto& c : cases) {
    auto value = JsonValue::parse(c.json);
    ASSERT_TRUE(value) << c.json;
    auto d = json_value_to_decimal(*value);
    if (!c.text) {
      EXPECT_FALSE(d) << c.json;
    } else {
      ASSERT_TRUE(d) << c.json;
      EXPECT_EQ(d->to_string(), *c.text) << c.json;
    }
  }
}

}  // namespace
}  // namespace vantrell::core::exchanges::lighter_api
