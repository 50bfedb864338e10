#include "core/exchanges/common/unconfirmed_orders.h"
#include "tests/support/books.h"

#include <gtest/gtest.h>

namespace vantrell::core::exchanges::common {
namespace {

Decimal d(std::string_view t) { return Decimal::parse_or_panic(t); }

class UnconfirmedOrdersTest : public ::testing::Test {
 protected:
  UnconfirmedOrdersTest() { placed = test::place_book(*handle.registry, "BTCUSDT", "key"); }
  order_book::OrderBookState& book() { return test::unlocked_book(placed); }
  trading::PlaceOrder limit() {
    trading::PlaceOrder o;
    o.pair = {"BTC", "USDT"};
    o.price = d("100");
    o.qty = d("1");
    return o;
  }

  account::RegistryHandle handle;

  account::BookControl placed;
  std::shared_ptr<PendingAccountEvents> events = std::make_shared<PendingAccountEvents>();
  UnconfirmedOrders orders{handle, "key", events};
};

TEST_F(UnconfirmedOrdersTest, AcceptedTakesTheExchangeId) {
  const Uuid id = orders.begin(limit());
  ASSERT_EQ(book().unconfirmed.size(), 1u);
  EXPECT_EQ(book().unconfirmed[0].order.order_id, id.to_string());
  orders.settle("BTCUSDT", id.to_string(), placement::Accepted{"8899", "BTCUSDT"});
  ASSERT_EQ(book().unconfirmed.size(), 1u);
  EXPECT_EQ(book().unconfirmed[0].order.order_id, "8899");
  EXPECT_TRUE(events->take().empty());
}

TEST_F(UnconfirmedOrdersTest, RejectedAndNotSentTellTheUserUnknownWaits) {
  const Uuid rejected = orders.begin(limit());
  orders.settle("BTCUSDT", rejected.to_string(), placement::Rejected{"Binance Error: -1. Msg: x"});
  const Uuid unsent = orders.begin(limit());
  orders.settle("BTCUSDT", unsent.to_string(), placement::NotSent{order_channel_down_text("X")});
  const Uuid unknown = orders.begin(limit());
  orders.settle("BTCUSDT", unknown.to_string(), placement::Unknown{});

  ASSERT_EQ(book().unconfirmed.size(), 1u);
  EXPECT_EQ(book().unconfirmed[0].order.order_id, unknown.to_string());
  const auto taken = events->take();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].message, "Binance Error: -1. Msg: x");
  EXPECT_EQ(taken[0].api_key, "key");
  EXPECT_EQ(taken[1].message, "X: order channel is not connected, the order was not sent");
}

TEST_F(UnconfirmedOrdersTest, CancelCountsOnlyWhenConfirmed) {
  book().orders.push_back(account::AccountOrder{.order_id = "5", .symbol = "BTCUSDT"});
  const std::string ping = orders.begin_cancels("BTCUSDT", {"5"});
  orders.track_cancel("req-1", "BTCUSDT", "5", ping);
  EXPECT_EQ(orders.cancels_in_flight(), 1u);
  EXPECT_EQ(book().unconfirmed.size(), 1u);  // the cancel record hides the order

  EXPECT_TRUE(orders.settle_cancel("req-1", account::CancelAnswer::Failed, "boom"));
  EXPECT_TRUE(book().unconfirmed.empty());  // shown again
  EXPECT_EQ(events->take().at(0).message, "boom");
  EXPECT_FALSE(orders.settle_cancel("req-1", account::CancelAnswer::Cancelled));

  const std::string ping2 = orders.begin_cancels("BTCUSDT", {"5"});
  orders.track_cancel("req-2", "BTCUSDT", "5", ping2);
  EXPECT_TRUE(orders.settle_cancel("req-2", account::CancelAnswer::Cancelled));
  EXPECT_EQ(book().unconfirmed.size(), 1u);  // kept until the exchange stops listing it
  EXPECT_TRUE(events->take().empty());
}

}  // namespace
}  // namespace vantrell::core::exchanges::common
