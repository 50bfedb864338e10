// One private message applied to the account record: the status rules of orders, positions
// below the notional threshold, pushes without a category, fills and wallets.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "base/serde/serde.h"
#include "core/exchanges/bybit_api/sessions.h"

namespace vantrell::core::exchanges::bybit_api {
namespace {

Decimal d(std::string_view t) { return Decimal::parse_or_panic(t); }

records::PrivateData read(std::string_view text) {
  auto r = from_json<records::PrivateData>(text);
  EXPECT_TRUE(r) << text << ": " << (r ? "" : r.error().to_string());
  return r ? std::move(*r) : records::PrivateData();
}

std::string order(std::string_view status, std::string_view cum, std::string_view category = R"("category":"linear",)",
                  std::string_view trigger = "") {
  return fmt::format(
      R"({{{}"symbol":"BTCUSDT","orderId":"1","side":"Buy","orderType":"Market","price":"0","qty":"2","cumExecQty":"{}","orderStatus":"{}","reduceOnly":true,"createdTime":"1","triggerPrice":"{}"}})",
      category, cum, status, trigger);
}

TEST(BybitPrivateData, OrderStatusesAndCategories) {
  common::AccountSnapshot state;
  struct Case {
    std::string status;
    std::string cum;
    bool stays;
  };
  for (const Case& c : std::vector<Case>{{"New", "0", true},
                                         {"PartiallyFilled", "1", true},
                                         {"Untriggered", "0", true},
                                         {"Triggered", "0", true},
                                         {"New", "2", false},
                                         {"Filled", "2", false},
                                         {"Cancelled", "0", false},
                                         {"Rejected", "0", false},
                                         {"Deactivated", "0", false},
                                         {"PartiallyFilledCanceled", "1", false}}) {
    state = {};
    apply_private_data(state, read(R"({"topic":"order","data":[)" + order(c.status, c.cum, R"("category":"linear",)", "90") + "]}"),
                       MarketType::Futures);
    EXPECT_EQ(state.orders["BTCUSDT"].size(), c.stays ? 1u : 0u) << c.status << " " << c.cum;
    if (c.stays) {
      const auto& o = state.orders["BTCUSDT"]["1"];
      EXPECT_EQ(o.order_type, OrderType::StopMarket);
      EXPECT_EQ(o.trigger_price, d("90"));
    }
  }
  state = {};
  EXPECT_FALSE(apply_private_data(state, read(R"({"topic":"order","data":[)" + order("New", "0", "") + "]}"),
                                  MarketType::Futures));
  EXPECT_TRUE(state.orders.empty()) << "a push without a category is dropped";
  EXPECT_FALSE(apply_private_data(state, read(R"({"topic":"order","data":[)" + order("New", "0", R"("category":"spot",)") + "]}"),
                                  MarketType::Futures));
}

TEST(BybitPrivateData, PositionsBelowTheNotionalThresholdGo) {
  common::AccountSnapshot state;
  auto position = [](std::string_view side, std::string_view size, std::string_view entry) {
    return fmt::format(
        R"({{"topic":"position","data":[{{"symbol":"BTCUSDT","side":"{}","size":"{}","positionValue":"1","entryPrice":"{}","unrealisedPnl":"0"}}]}})",
        side, size, entry);
  };
  apply_private_data(state, read(position("Sell", "0.5", "100")), MarketType::Futures);
  ASSERT_EQ(state.positions.size(), 1u);
  EXPECT_EQ(state.positions.begin()->second.size, d("-0.5"));
  apply_private_data(state, read(position("Sell", "0.000009", "100")), MarketType::Futures);
  EXPECT_TRUE(state.positions.empty()) << "notional 0.0009";
  apply_private_data(state, read(position("Buy", "1", "100")), MarketType::Futures);
  apply_private_data(state, read(position("", "0", "0")), MarketType::Futures);
  EXPECT_TRUE(state.positions.empty());
  EXPECT_FALSE(apply_private_data(state, read(position("Buy", "1", "100")), MarketType::Spot));
}

}  // namespace
}  // namespace vantrell::core::exchanges::bybit_api
