#include "src/gui/labels/notifications.h"

#include <gtest/gtest.h>

namespace vantrell::gui::labels {
namespace {

DateTime at(std::int64_t secs) {
  return *DateTime::from_timestamp(secs);
}

TEST(NotificationHistory, NewestFirstCappedAt200) {
  NotificationHistory h;
  std::uint64_t first = 0;
  for (int i = 0; i < 200; ++i) {
    auto id = h.post("n" + std::to_string(i), "", NotificationCategory::System, 0, at(i));
    if (i == 0) first = id;
  }
  auto last = h.post("newest", "", NotificationCategory::Trading, 1, at(500));
  EXPECT_EQ(last, first + 200);  // one sequence, one higher for each post
  auto all = h.snapshot();
  ASSERT_EQ(all.size(), 200u);
  EXPECT_EQ(all.front().title, "newest");
  EXPECT_EQ(all.back().title, "n1");  // n0, the oldest, was dropped
  EXPECT_EQ(h.unread(), 200u);
  h.post("more", "", NotificationCategory::System, 0, at(501));
  EXPECT_EQ(h.unread(), 200u);
  h.mark_read();
  EXPECT_EQ(h.unread(), 0u);
  EXPECT_EQ(h.snapshot().size(), 200u);
}

TEST(NotificationHistory, ClearRemovesEveryCategory) {
  NotificationHistory h;
  h.post("a", "", NotificationCategory::System, 0, at(1));
  h.post("b", "", NotificationCategory::Screener, 2, at(2));
  h.clear();
  EXPECT_TRUE(h.snapshot().empty());
  EXPECT_EQ(h.unread(), 0u);
}

TEST(NotificationsPanel, CategoryFilterKeepsStoredOrder) {
  NotificationHistory h;
  h.post("s1", "", NotificationCategory::System, 0, at(1));
  h.post("t1", "details", NotificationCategory::Trading, 1, at(2));
  h.post("s2", "", NotificationCategory::System, 2, at(3));
  const auto all = h.snapshot();
  auto system = notifications_in_category(all, NotificationCategory::System);
  ASSERT_EQ(system.size(), 2u);
  EXPECT_EQ(system[0].title, "s2");
  EXPECT_EQ(system[1].title, "s1");
  EXPECT_TRUE(notifications_in_category(all, NotificationCategory::Screener).empty());
}

TEST(NotificationsPanel, MarksTextsAndLocalTime) {
  EXPECT_EQ(notification_level_mark(0), "●");
  EXPECT_EQ(notification_level_mark(1), "▲");
  EXPECT_EQ(notification_level_mark(2), "■");
  // The tests run with TZ=Etc/GMT-3 (UTC+3): 23:59:59 UTC shows 02:59:59.
  EXPECT_EQ(notification_time_text(*DateTime::from_ymd_hms(2024, 5, 1, 23, 59, 59)), "02:59:59");

  auto en = notifications_panel_texts(text::Language::English);
  EXPECT_EQ(en.title, "Notifications");
  EXPECT_EQ(en.tabs[0], "System");
  EXPECT_EQ(en.tabs[2], "Screener");
  EXPECT_EQ(en.empty, "No notifications");
  EXPECT_EQ(en.clear_all, "Clear all");
  auto ru = notifications_panel_texts(text::Language::Russian);
  EXPECT_EQ(ru.title, "Уведомления");
  EXPECT_EQ(ru.tabs[1], "Торговые");
  EXPECT_EQ(ru.clear_all, "Очистить");
}

TEST(NotificationsPanel, PlacementMarginsAndSizes) {
  auto p = notifications_panel_placement({}, std::nullopt);
  EXPECT_EQ(p.top_margin, 40.0f);
  EXPECT_EQ(p.right_margin, 75.0f);
  EXPECT_EQ(p.size.width, 360.0f);
  EXPECT_EQ(p.size.height, 600.0f);
  p = notifications_panel_placement({.dx = 100, .dy = -50}, PanelSize{100, 500});
  EXPECT_EQ(p.top_margin, 0.0f);
  EXPECT_EQ(p.right_margin, 0.0f);
  EXPECT_EQ(p.size.width, 280.0f);
  EXPECT_EQ(p.size.height, 500.0f);
}

}  // namespace
}  // namespace vantrell::gui::labels
