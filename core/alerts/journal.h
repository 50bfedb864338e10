#pragma once
// The notification journal: the process-wide list of notifications that the notifications
// view shows (level alerts, SML fills and failures, exchange and background errors), newest
// first, at most 200, with an unread count. Kept in memory only; empty at every start.
//
//   push_journal_entry(JournalCategory::System, JournalLevel::Error, "Binance", text);
//   auto view = journal_snapshot();    // a copy for the view
//   mark_journal_read();               // the view was opened
//
// One reader-writer lock guards the list, the unread count and the sequence counter; any
// thread may push. No input or output happens under the lock.
#include <cstddef>
#include <cstdint>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/time/date_time.h"

namespace vantrell::core::alerts {

// The tab of the view that lists an entry.
enum class JournalCategory : std::uint8_t { System = 0, Trading = 1, Screener = 2 };
// How the view marks an entry: "●", "▲", "■".
enum class JournalLevel : std::uint8_t { Info = 0, Warning = 1, Error = 2 };

inline constexpr std::size_t kJournalCapacity = 200;

struct JournalEntry {
  std::string title;
  std::string text;       // may be empty
  std::uint64_t seq = 0;  // unique for the process, from 1
  DateTime time;          // UTC, when pushed
  JournalCategory category = JournalCategory::System;
  JournalLevel level = JournalLevel::Info;
  friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};

// The mark of a level in the view.
std::string_view journal_level_mark(JournalLevel level);

// One journal; the program uses the process-wide one below, tests make their own.
class Journal {
 public:
  // Adds an entry at the front (seq = pushes so far + 1, time = now), drops those past 200
  // and raises the unread count, held at 200.
  void push(JournalCategory category, JournalLevel level, std::string title, std::string text);
  // The entries, newest first.
  std::vector<JournalEntry> entries() const;
  // The entries of one category, newest first.
  std::vector<JournalEntry> entries_of(JournalCategory category) const;
  std::size_t unread() const;
  void mark_read();
  // Empties the list and the unread count; the sequence goes on.
  void clear();

 private:
  mutable std::shared_mutex mutex_;
  std::vector<JournalEntry> entries_;  // newest first
  std::size_t unread_ = 0;
  std::uint64_t pushed_ = 0;
};

Journal& global_journal();

// Pushes into the process-wide journal.
void push_journal_entry(JournalCategory category, JournalLevel level, std::string title,
                        std::string text);
// A Trading entry with a fixed title.
void push_trading_journal_entry(JournalLevel level, std::string_view title, std::string text);

}  // namespace vantrell::core::alerts
