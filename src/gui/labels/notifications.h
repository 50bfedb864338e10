#pragma once
// The notification history and what the notifications panel shows of it: categories, level
// marks, local times, the panel's texts and its placement. The history is one per process,
// behind a read-write lock: posts come from any thread, the view copies it under the read
// lock and draws from the copy. Nothing here draws.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/time/date_time.h"
#include "src/gui/text/text.h"

namespace vantrell::gui::labels {

// Categories (tabs of the panel): 0 system, 1 trading, 2 screener.
enum class NotificationCategory : std::uint8_t { System = 0, Trading = 1, Screener = 2 };
inline constexpr std::size_t kNotificationCategoryCount = 3;

struct Notification {
  std::string title;
  std::string message;   // may be empty
  std::uint64_t id = 0;  // process-wide sequence number, 1 for the first
  DateTime time;         // when it was posted (UTC)
  NotificationCategory category = NotificationCategory::System;
  std::uint8_t level = 0;  // 0, 1 or 2: the mark and its colour

  friend bool operator==(const Notification&, const Notification&) = default;
};

class NotificationHistory {
 public:
  // The most records kept, and the highest the unread counter goes.
  static constexpr std::size_t kCapacity = 200;

  // Inserts a record at the front (newest first), dropping the oldest past the capacity, and
  // raises the unread counter. Returns the record's id.
  std::uint64_t post(std::string title, std::string message, NotificationCategory category,
                     std::uint8_t level, DateTime time);
  // A copy of every record, newest first (the lock is held only for the copy).
  std::vector<Notification> snapshot() const;
  std::size_t unread() const;
  void mark_read();
  // Removes every record of every category and resets the unread counter.
  void clear();

 private:
  mutable std::shared_mutex mutex_;
  std::deque<Notification> records_;
  std::size_t unread_ = 0;
};

// The process-wide history.
NotificationHistory& notification_history();

// The records of one category, in their stored order (newest first).
std::vector<Notification> notifications_in_category(std::span<const Notification> records,
                                                    NotificationCategory category);

// The level's mark: "●" (0), "▲" (1), "■" (2 and above).
std::string_view notification_level_mark(std::uint8_t level) noexcept;

// The posting time on the machine's local clock, "%H:%M:%S", computed from the zone's rules
// each time.
std::string notification_time_text(DateTime time);

// The panel's texts in the interface language.
struct NotificationsPanelTexts {
  std::string_view title;
  std::string_view tabs[kNotificationCategoryCount];
  std::string_view empty;
  std::string_view clear_all;
};
NotificationsPanelTexts notifications_panel_texts(text::Language language) noexcept;

// Where the panel floats: aligned to the window's top right corner.
struct PanelOffset {
  float dx = 0;
  float dy = 0;
};
struct PanelSize {
  float width = 0;
  float height = 0;
};
struct PanelPlacement {
  float top_margin = 0;    // 40 + dy, at least 0
  float right_margin = 0;  // 75 - dx, at least 0
  PanelSize size;          // the stored size raised to 280 x 240, or 360 x 600 when none
};
PanelPlacement notifications_panel_placement(PanelOffset offset,
                                             std::optional<PanelSize> stored_size) noexcept;

// Thickness of the resize grips along the panel's edges and at its corner.
inline constexpr float kNotificationsPanelGrip = 7.0f;

}  // namespace vantrell::gui::labels
