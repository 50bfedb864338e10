#include "core/alerts/after_change_hook.h"

#include <gtest/gtest.h>

#include "book_support.h"
#include "core/order_book/merge.h"

namespace vantrell::core::alerts {
namespace {

using order_book::LargeVolumeEvent;
using testing::dec;
using testing::events_of;
using testing::make_book;

class AfterChangeHook : public ::testing::Test {
 protected:
  void SetUp() override { install_book_change_alerts(); }
  void TearDown() override { order_book::set_after_change_hook(nullptr); }
};

TEST_F(AfterChangeHook, AppliedMessagesAndMergesRunTheBookChangeAlerts) {
  ASSERT_NE(order_book::after_change_hook(), nullptr);
  order_book::OrderBookSettings settings;
  settings.display.large_volume_1 = dec("5");
  settings.display.large_volume_1_alert = true;
  auto book = make_book(settings);
  book.trailing_stops["t1"] = order_book::TrailingStop{dec("1"), dec("0"), 1};

  order_book::DepthMessage m;
  m.sequence = order_book::seq::Single{1};
  m.is_snapshot = true;
  m.bids = {{dec("100"), dec("10")}};
  m.asks = {{dec("101"), dec("1")}};
  ASSERT_TRUE(order_book::order_book_apply_snapshot(book, m));
  EXPECT_EQ(events_of<LargeVolumeEvent>(book).size(), 1u);
  EXPECT_EQ(book.last_spread, dec("1"));
  EXPECT_EQ(book.trailing_stops.at("t1").extreme, dec("100.5"));

  // The account merge ends with the same step.
  book.trailing_stops["t2"] = order_book::TrailingStop{dec("1"), dec("0"), 0};
  book.changed = false;
  order_book::merge_account_orders(book, order_book::AccountSnapshot{});
  EXPECT_EQ(book.trailing_stops.at("t2").extreme, dec("100.5"));
  EXPECT_TRUE(book.changed);
}

}  // namespace
}  // namespace vantrell::core::alerts
