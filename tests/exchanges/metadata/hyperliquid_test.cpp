#include <gtest/gtest.h>

#include "base/serde/serde.h"
#include "exchanges/hyperliquid/records/exchange_request.h"
#include "exchanges/hyperliquid/records/info.h"
#include "tests/exchanges/metadata/helpers.h"

namespace vantrell::exchanges::hyperliquid::records {
namespace {

using test_metadata::error_of;

ActionSignature signature() {
  return {"0xr", "0xs", 27};
}

TEST(HyperliquidExchangeRequest, CancelBody) {
  ExchangeRequest request{CancelAction{{CancelWire{4, 123}}}, 1700000000000, signature(),
                          std::nullopt};
  EXPECT_EQ(exchange_request_body(request),
            R"({"action":{"type":"cancel","cancels":[{"a":4,"o":123}]},"nonce":1700000000000,)"
            R"("signature":{"r":"0xr","s":"0xs","v":27},"vaultAddress":null})");
  request.action = CancelAction{};
  request.vault_address = "0xvault";
  EXPECT_EQ(exchange_request_body(request),
            R"({"action":{"type":"cancel","cancels":[]},"nonce":1700000000000,)"
            R"("signature":{"r":"0xr","s":"0xs","v":27},"vaultAddress":"0xvault"})");
}

TEST(HyperliquidExchangeRequest, OrderBodies) {
  OrderWire limit{0, true, "65000.5", "0.001", false, LimitOrder{"Gtc"}, std::nullopt};
  OrderWire trigger{3,
                    false,
                    "100",
                    "2",
                    true,
                    TriggerOrder{true, "99.5", "sl"},
                    std::string("0x00000000000000000000000000000001")};
  ExchangeRequest request{OrderAction{{limit, trigger}, "na"}, 5, signature(), std::nullopt};
  EXPECT_EQ(exchange_request_body(request),
            R"({"action":{"type":"order","orders":[)"
            R"({"a":0,"b":true,"p":"65000.5","s":"0.001","r":false,"t":{"limit":{"tif":"Gtc"}}},)"
            R"({"a":3,"b":false,"p":"100","s":"2","r":true,)"
            R"("t":{"trigger":{"isMarket":true,"triggerPx":"99.5","tpsl":"sl"}},)"
            R"("c":"0x00000000000000000000000000000001"}],"grouping":"na"},)"
            R"("nonce":5,"signature":{"r":"0xr","s":"0xs","v":27},"vaultAddress":null})");
  request.action = OrderAction{{}, "normalTpsl"};
  EXPECT_EQ(exchange_request_body(request),
            R"({"action":{"type":"order","orders":[],"grouping":"normalTpsl"},)"
            R"("nonce":5,"signature":{"r":"0xr","s":"0xs","v":27},"vaultAddress":null})");
}

TEST(HyperliquidExchangeRequest, UpdateLeverageBody) {
  ExchangeRequest request{UpdateLeverageAction{7, true, 20}, 18446744073709551615ull, signature(),
                          std::nullopt};
  EXPECT_EQ(
      exchange_request_body(request),
      R"({"action":{"type":"updateLeverage","asset":7,"isCross":true,"leverage":20},)"
      R"("nonce":18446744073709551615,"signature":{"r":"0xr","s":"0xs","v":27},"vaultAddress":null})");
}

TEST(HyperliquidExchangeResponse, Reading) {
  auto a = read_exchange_response(
      R"({"response":{"type":"cancel","data":{"statuses":["success"]}},"status":"ok"})");
  ASSERT_TRUE(a) << a.error().to_string();
  EXPECT_EQ(a->status, "ok");
  auto b = read_exchange_response(R"(["err","bad nonce"])");
  ASSERT_TRUE(b) << b.error().to_string();
  EXPECT_EQ(b->status, "err");
  EXPECT_EQ(error_of(read_exchange_response(R"({"status":"ok"})")), "missing field `response`");
  EXPECT_EQ(error_of(read_exchange_response(R"({"status":"ok","status":"ok","response":1})")),
            "duplicate field `status`");
  EXPECT_EQ(error_of(read_exchange_response(R"(["ok"])")),
            "invalid length 1, expected struct ExchangeResponseEnvelope with 2 elements");
}

TEST(HyperliquidCachedMetadata, PerpAndSpot) {
  auto perp = from_json<HyperliquidCachedMetadata>(R"({"Perp":{"universe":[]}})");
  ASSERT_TRUE(perp) << perp.error().to_string();
  EXPECT_TRUE(std::holds_alternative<PerpMetadata>(*perp));
  EXPECT_NE(error_of(from_json<HyperliquidCachedMetadata>(R"({"Spot":{"universe":[]}})")), "ok");

  SpotMetaResponse spot{
      {SpotPair{{1, 0}, "PURR/USDC", 0, true}},
      {SpotToken{"USDC", 8, 8, 0, "0x6d1e", true}, SpotToken{"PURR", 0, 5, 1, "", false}}};
  HyperliquidCachedMetadata cached{SpotMetadata{spot}};
  auto back = from_json<HyperliquidCachedMetadata>(to_json(cached));
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(*back, cached);

  auto assets = deserialize_asset_metas(R"([{"name":"BTC","szDecimals":5,"maxLeverage":50}])");
  ASSERT_TRUE(assets) << assets.error().to_string();
  EXPECT_FALSE((*assets)[0].is_delisted);
  EXPECT_EQ(error_of(deserialize_asset_metas(R"([{"name":"BTC","szDecimals":5}])")),
            "missing field `maxLeverage`");
  EXPECT_EQ(error_of(deserialize_spot_tokens(R"([{"name":"U","szDecimals":1,"weiDecimals":2}])")),
            "missing field `index`");
}

}  // namespace
}  // namespace vantrell::exchanges::hyperliquid::records
