#pragma once
// The recent-event record: the newest 200 stream notices (account stream lost, restored) for
// the GUI's event list, with an unread count. Process-wide, guarded by one lock.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/time/date_time.h"

namespace vantrell::core::stream {

inline constexpr std::size_t kMaxRecentStreamEvents = 200;

// Kinds of stream notices.
inline constexpr std::uint8_t kStreamEventRestored = 0;
inline constexpr std::uint8_t kStreamEventLost = 1;

struct RecentStreamEvent {
  std::string title;
  std::string body;
  std::uint64_t sequence = 0;  // from 1, one global counter
  DateTime time;               // utc_now() when recorded
  std::uint8_t flags = 0;      // always 0 when recorded
  std::uint8_t kind = 0;
};

// Inserts at the front, keeps the newest 200, raises the unread count (at most 200).
void record_stream_event(std::uint8_t kind, std::string title, std::string body);

// Newest first.
std::vector<RecentStreamEvent> recent_stream_events();
std::size_t unread_stream_events();
void mark_stream_events_read();
// Empties the record and the unread count (the sequence counter keeps counting).
void clear_recent_stream_events();

}  // namespace vantrell::core::stream
