#include "core/stream/recent_events.h"

#include <deque>
#include <mutex>

#include "base/time/clock.h"

namespace vantrell::core::stream {

namespace {

struct Record {
  std::mutex mutex;
  std::deque<RecentStreamEvent> events;  // newest first
  std::size_t unread = 0;
  std::uint64_t next_sequence = 1;
};

Record& record() {
  static Record* r = new Record();  // never destroyed: tasks may record while the process exits
  return *r;
}

}  // namespace

void record_stream_event(std::uint8_t kind, std::string title, std::string body) {
  RecentStreamEvent event{std::move(title), std::move(body), 0, utc_now(), 0, kind};
  std::deque<RecentStreamEvent> released;
  {
    auto& r = record();
    std::lock_guard lock(r.mutex);
    event.sequence = r.next_sequence++;
    r.events.push_front(std::move(event));
    while (r.events.size() > kMaxRecentStreamEvents) {
      released.push_back(std::move(r.events.back()));
      r.events.pop_back();
    }
    if (r.unread < kMaxRecentStreamEvents) ++r.unread;
  }
}

std::vector<RecentStreamEvent> recent_stream_events() {
  auto& r = record();
  std::lock_guard lock(r.mutex);
  return {r.events.begin(), r.events.end()};
}

std::size_t unread_stream_events() {
  auto& r = record();
  std::lock_guard lock(r.mutex);
  return r.unread;
}

void mark_stream_events_read() {
  auto& r = record();
  std::lock_guard lock(r.mutex);
  r.unread = 0;
}

void clear_recent_stream_events() {
  auto& r = record();
  std::lock_guard lock(r.mutex);
  r.events.clear();
  r.unread = 0;
}

}  // namespace vantrell::core::stream
