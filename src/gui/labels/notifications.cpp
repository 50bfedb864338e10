#include "src/gui/labels/notifications.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "base/time/local.h"

namespace vantrell::gui::labels {

namespace {
std::atomic<std::uint64_t> g_next_id{1};
}  // namespace

std::uint64_t NotificationHistory::post(std::string title, std::string message,
                                        NotificationCategory category, std::uint8_t level,
                                        DateTime time) {
  const std::uint64_t id = g_next_id.fetch_add(1, std::memory_order_relaxed);
  std::unique_lock lock(mutex_);
  records_.push_front(
      Notification{std::move(title), std::move(message), id, time, category, level});
  if (records_.size() > kCapacity) records_.pop_back();
  unread_ = std::min(unread_ + 1, kCapacity);
  return id;
}

std::vector<Notification> NotificationHistory::snapshot() const {
  std::shared_lock lock(mutex_);
  return {records_.begin(), records_.end()};
}

std::size_t NotificationHistory::unread() const {
  std::shared_lock lock(mutex_);
  return unread_;
}

void NotificationHistory::mark_read() {
  std::unique_lock lock(mutex_);
  unread_ = 0;
}

void NotificationHistory::clear() {
  std::unique_lock lock(mutex_);
  records_.clear();
  unread_ = 0;
}

NotificationHistory& notification_history() {
  static NotificationHistory history;
  return history;
}

std::vector<Notification> notifications_in_category(std::span<const Notification> records,
                                                    NotificationCategory category) {
  std::vector<Notification> out;
  for (const auto& n : records) {
    if (n.category == category) out.push_back(n);
  }
  return out;
}

std::string_view notification_level_mark(std::uint8_t level) noexcept {
  switch (level) {
    case 0:
      return "●";
    case 1:
      return "▲";
    default:
      return "■";
  }
}

std::string notification_time_text(DateTime time) {
  return format_local(time, "%H:%M:%S");
}

NotificationsPanelTexts notifications_panel_texts(text::Language language) noexcept {
  using text::TextKey;
  using text::ui_text;
  return NotificationsPanelTexts{
      .title = ui_text(TextKey::HeaderNotifications, language),
      .tabs = {ui_text(TextKey::NotificationsSystem, language),
               ui_text(TextKey::NotificationsTrading, language),
               ui_text(TextKey::NotificationsScreener, language)},
      .empty = ui_text(TextKey::NotificationsNoNotifications, language),
      .clear_all = ui_text(TextKey::NotificationsClearAll, language),
  };
}

PanelPlacement notifications_panel_placement(PanelOffset offset,
                                             std::optional<PanelSize> stored_size) noexcept {
  PanelPlacement p;
  p.top_margin = std::max(0.0f, 40.0f + offset.dy);
  p.right_margin = std::max(0.0f, 75.0f - offset.dx);
  if (stored_size) {
    p.size = {std::max(280.0f, stored_size->width), std::max(240.0f, stored_size->height)};
  } else {
    p.size = {360.0f, 600.0f};
  }
  return p;
}

}  // namespace vantrell::gui::labels
