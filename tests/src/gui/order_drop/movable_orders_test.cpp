#include "src/gui/order_drop/movable_orders.h"

namespace vantrell::gui::order_drop {
namespace {

using core::order_book::AccountOrder;
using core::order_book::OrderType;

AccountOrder order(std::string id, std::optional<std::string> client, OrderType type,
                   std::optional<Decimal> trigger) {
  AccountOrder o;
  o.order_id = std::move(id);
  o.client_id = std::move(client);
  o.order_type = type;
  o.trigger_price = trigger;
  return o;
}

TEST(MovableOrderLines, ListsOnlyConditionalOrdersInOrder) {
  const std::vector<AccountOrder> orders = {
      order("1", "tp-abc", OrderType::StopMarket, Decimal::parse("101.50").value()),
      order("2", "tp", OrderType::StopMarket, std::nullopt),      // too short
      order("3", "TP-abc", OrderType::StopMarket, std::nullopt),  // case matters
      order("4", std::nullopt, OrderType::Limit, std::nullopt),
      order("5", "sl-x", OrderType::StopLimit, std::nullopt),
      order("6", "xx-1", OrderType::Limit, std::nullopt),
  };
  const std::vector<std::string> want = {
      R"(1 Some("tp-abc") StopMarket trigger=Some(101.50))",
      R"(5 Some("sl-x") StopLimit trigger=None)",
  };
  EXPECT_EQ(movable_order_lines(orders), want);
  EXPECT_TRUE(movable_order_lines({}).empty());
}

}  // namespace
}  // namespace vantrell::gui::order_drop
