#include <gtest/gtest.h>

#include "base/serde/serde.h"
#include "exchanges/edgex/records/metadata.h"
#include "exchanges/gate/records/metadata.h"
#include "tests/exchanges/metadata/helpers.h"

namespace vantrell::exchanges {
namespace {

using test_metadata::dec;
using test_metadata::error_of;

TEST(EdgeXRecords, GlobalContractsCoins) {
  auto none = edgex::records::deserialize_edgex_global("null");
  ASSERT_TRUE(none);
  EXPECT_EQ(*none, std::nullopt);
  auto empty = edgex::records::deserialize_edgex_global("{}");
  ASSERT_TRUE(empty && *empty);
  EXPECT_EQ(**empty, edgex::records::Global{});
  EXPECT_EQ(error_of(edgex::records::deserialize_edgex_global("[]")), "ok");

  const std::string base =
      R"({"contractId":"1","contractName":"BTCUSD","baseCoinId":"2","quoteCoinId":"3","tickSize":"0.1","stepSize":0.001)";
  auto list = edgex::records::deserialize_edgex_contracts("[" + base + "}]");
  ASSERT_TRUE(list) << list.error().to_string();
  EXPECT_FALSE((*list)[0].enable_trade);
  EXPECT_EQ((*list)[0].step_size, dec("0.001"));
  EXPECT_EQ((*list)[0].min_order_size, std::nullopt);
  EXPECT_NE(error_of(edgex::records::deserialize_edgex_contracts(
                "[" + base + R"(,"enableTrade":"true"})" + "]")),
            "ok");
  EXPECT_EQ(error_of(edgex::records::deserialize_edgex_contracts(R"([["1","n","2","3","0.1"]])")),
            "invalid length 5, expected struct Contract with 12 elements");

  auto coins = edgex::records::deserialize_edgex_coins(
      R"([{"coinId":"1","coinName":"USDT","stepSize":null}])");
  ASSERT_TRUE(coins) << coins.error().to_string();
  EXPECT_EQ(error_of(edgex::records::deserialize_edgex_coins(R"([["1"]])")),
            "invalid length 1, expected struct Coin with 5 elements");
  EXPECT_EQ(error_of(edgex::records::deserialize_edgex_coins(R"(["x"])")),
            "invalid type: string \"x\", expected struct Coin");
}

TEST(EdgeXCachedMetadata, GlobalAbsentOrNull) {
  for (const char* json :
       {R"({"contracts":[],"coins":[]})", R"({"global":null,"contracts":[],"coins":[]})"}) {
    auto m = from_json<edgex::records::EdgeXCachedMetadata>(json);
    ASSERT_TRUE(m) << json << ": " << m.error().to_string();
    EXPECT_EQ(m->global, std::nullopt);
  }
  EXPECT_EQ(error_of(from_json<edgex::records::EdgeXCachedMetadata>(R"({"contracts":[]})")),
            "missing field `coins`");
  edgex::records::EdgeXCachedMetadata m;
  m.global = edgex::records::Global{"1", std::nullopt, "0xabc"};
  m.coins.push_back({"1", "USDT", dec("0.000001"), std::string("1000000"), std::nullopt});
  auto back = from_json<edgex::records::EdgeXCachedMetadata>(to_json(m));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, m);
}

TEST(GateCurrencyPairs, FieldsAndTradeStatus) {
  const std::string base =
      R"({"id":"BTC_USDT","base":"BTC","quote":"USDT","fee":"0.2","amount_precision":4,"precision":2,"min_base_amount":null)";
  auto list = gate::records::deserialize_gate_currency_pairs(
      "[" + base + R"(,"trade_status":"sellable"})" + "]");
  ASSERT_TRUE(list) << list.error().to_string();
  EXPECT_EQ((*list)[0].trade_status, gate::records::TradeStatus::Sellable);
  EXPECT_EQ((*list)[0].sell_start, 0);
  EXPECT_EQ((*list)[0].buy_start, 0);
  EXPECT_EQ((*list)[0].min_base_amount, std::nullopt);
  EXPECT_EQ(error_of(gate::records::deserialize_gate_currency_pairs(
                "[" + base + R"(,"trade_status":"delisted"})" + "]")),
            "unknown variant `delisted`, expected one of `tradable`, `untradable`, `buyable`, "
            "`sellable`");
  EXPECT_EQ(error_of(gate::records::deserialize_gate_currency_pairs("[1]")),
            "invalid type: integer `1`, expected struct CurrencyPair");

  gate::records::GateCachedMetadata cached{gate::records::SpotMetadata{*list}};
  auto back = from_json<gate::records::GateCachedMetadata>(to_json(cached));
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(*back, cached);
}

TEST(GateContracts, NameRequiredRestDefaulted) {
  auto list = gate::records::deserialize_gate_contracts(
      R"([{"name":"BTC_USDT","quanto_multiplier":"0.0001","leverage_max":"100","funding_interval":28800,"order_size_min":1,"in_delisting":false}])");
  ASSERT_TRUE(list) << list.error().to_string();
  EXPECT_EQ((*list)[0].quanto_multiplier, dec("0.0001"));
  EXPECT_EQ((*list)[0].funding_interval, 28800);
  EXPECT_EQ(error_of(gate::records::deserialize_gate_contracts(R"([{"type":"direct"}])")),
            "missing field `name`");
}

}  // namespace
}  // namespace vantrell::exchanges
