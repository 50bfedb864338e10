#include "core/trading/stop_move.h"

#include <gtest/gtest.h>

namespace vantrell::core::trading {
namespace {

ConditionalMove move(std::string old_id, std::string new_client) {
  ConditionalMove m;
  m.old_order_id = std::move(old_id);
  m.order.client_id = std::move(new_client);
  return m;
}

AccountOrder listed(std::string client_id) {
  AccountOrder o;
  o.client_id = std::move(client_id);
  o.order_id = "x";
  return o;
}

TEST(StopMove, OldStopIsCancelledOnlyOnceTheNewOneIsListed) {
  StopMoveTracker t;
  const MonotonicInstant t0{};
  t.placed(move("old-1", "sl-new1"), t0);
  t.placed(move("old-2", "sl-new2"), t0);
  EXPECT_TRUE(t.moving("old-1"));

  // Nothing listed yet: both old stops stay.
  auto step = t.update({}, t0 + std::chrono::seconds(1));
  EXPECT_TRUE(step.cancel.empty());
  EXPECT_TRUE(step.failed.empty());

  const std::vector<AccountOrder> open{listed("sl-other"), listed("sl-new2")};
  step = t.update(open, t0 + std::chrono::seconds(2));
  EXPECT_EQ(step.cancel, std::vector<std::string>{"old-2"});
  EXPECT_FALSE(t.moving("old-2"));
  EXPECT_TRUE(t.moving("old-1"));
  // Cancelled once only.
  EXPECT_TRUE(t.update(open, t0 + std::chrono::seconds(3)).cancel.empty());
}

TEST(StopMove, ARefusedOrLateReplacementLeavesTheOldStopAndIsShown) {
  StopMoveTracker t;
  const MonotonicInstant t0{};
  t.placed(move("old-1", "sl-a"), t0);
  t.placed(move("old-2", "sl-b"), t0);
  t.refused("sl-a", "Order would immediately trigger.");
  t.refused("sl-unknown", "ignored");
  auto step = t.update({}, t0 + std::chrono::seconds(9));
  EXPECT_TRUE(step.cancel.empty());
  ASSERT_EQ(step.failed.size(), 1u);
  EXPECT_EQ(step.failed[0].old_order_id, "old-1");
  EXPECT_NE(step.failed[0].text.find("Order would immediately trigger."), std::string::npos);

  step = t.update({}, t0 + kStopMoveConfirmTimeout);
  EXPECT_TRUE(step.cancel.empty());
  ASSERT_EQ(step.failed.size(), 1u);
  EXPECT_EQ(step.failed[0].old_order_id, "old-2");
  EXPECT_TRUE(t.empty());
}

}  // namespace
}  // namespace vantrell::core::trading
