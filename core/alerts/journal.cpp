#include "core/alerts/journal.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "base/time/clock.h"

namespace vantrell::core::alerts {

std::string_view journal_level_mark(JournalLevel level) {
  switch (level) {
    case JournalLevel::Info:
      return "●";
    case JournalLevel::Warning:
      return "▲";
    case JournalLevel::Error:
      return "■";
  }
  return "●";
}

void Journal::push(JournalCategory category, JournalLevel level, std::string title,
                   std::string text) {
  std::unique_lock lock(mutex_);
  const std::uint64_t seq = pushed_ + 1;
  if (pushed_ != UINT64_MAX) ++pushed_;
  JournalEntry entry{std::move(title), std::move(text), seq, utc_now(), category, level};
  entries_.insert(entries_.begin(), std::move(entry));
  if (entries_.size() > kJournalCapacity) entries_.resize(kJournalCapacity);
  unread_ = std::min(unread_ + 1, kJournalCapacity);
}

std::vector<JournalEntry> Journal::entries() const {
  std::shared_lock lock(mutex_);
  return entries_;
}

std::vector<JournalEntry> Journal::entries_of(JournalCategory category) const {
  std::shared_lock lock(mutex_);
  std::vector<JournalEntry> out;
  for (const auto& e : entries_) {
    if (e.category == category) out.push_back(e);
  }
  return out;
}

std::size_t Journal::unread() const {
  std::shared_lock lock(mutex_);
  return unread_;
}

void Journal::mark_read() {
  std::unique_lock lock(mutex_);
  unread_ = 0;
}

void Journal::clear() {
  std::unique_lock lock(mutex_);
  entries_.clear();
  unread_ = 0;
}

Journal& global_journal() {
  static Journal journal;
  return journal;
}

void push_journal_entry(JournalCategory category, JournalLevel level, std::string title,
                        std::string text) {
  global_journal().push(category, level, std::move(title), std::move(text));
}

void push_trading_journal_entry(JournalLevel level, std::string_view title, std::string text) {
  global_journal().push(JournalCategory::Trading, level, std::string(title), std::move(text));
}

}  // namespace vantrell::core::alerts
