#include <gtest/gtest.h>

#include <string>

#include "core/alerts/journal.h"

namespace {

using namespace vantrell::core::alerts;

TEST(Journal, KeepsTheNewestTwoHundredAndCountsUnreadUpToTwoHundred) {
  Journal j;
  for (int i = 0; i < 201; ++i) {
    j.push(JournalCategory::System, JournalLevel::Info, "t" + std::to_string(i), "");
  }
  auto entries = j.entries();
  ASSERT_EQ(entries.size(), 200u);
  EXPECT_EQ(entries.front().seq, 201u);
  EXPECT_EQ(entries.front().title, "t200");
  EXPECT_EQ(entries.back().seq, 2u);
  EXPECT_EQ(j.unread(), 200u);

  for (int i = 0; i < 49; ++i) j.push(JournalCategory::System, JournalLevel::Info, "x", "");
  EXPECT_EQ(j.unread(), 200u);
  j.mark_read();
  EXPECT_EQ(j.unread(), 0u);
  j.push(JournalCategory::System, JournalLevel::Info, "x", "");
  EXPECT_EQ(j.unread(), 1u);

  // Clearing empties the list and the count; the sequence goes on.
  j.clear();
  EXPECT_TRUE(j.entries().empty());
  EXPECT_EQ(j.unread(), 0u);
  j.push(JournalCategory::System, JournalLevel::Info, "after", "");
  EXPECT_EQ(j.entries().front().seq, 252u);
}

TEST(Journal, CategoriesAndMarks) {
  Journal j;
  j.push(JournalCategory::Screener, JournalLevel::Info, "Smart level — BTCUSDT", "touch");
  j.push(JournalCategory::Trading, JournalLevel::Warning, "SML: order not sent", "");
  j.push(JournalCategory::System, JournalLevel::Error, "Binance", "timeout");

  EXPECT_TRUE(j.entries_of(JournalCategory::System).size() == 1 &&
              j.entries_of(JournalCategory::System).front().title == "Binance");
  ASSERT_EQ(j.entries_of(JournalCategory::Screener).size(), 1u);
  EXPECT_EQ(j.entries_of(JournalCategory::Screener).front().text, "touch");
  EXPECT_EQ(j.entries_of(JournalCategory::Trading).front().level, JournalLevel::Warning);
  EXPECT_EQ(journal_level_mark(JournalLevel::Info), "●");
  EXPECT_EQ(journal_level_mark(JournalLevel::Warning), "▲");
  EXPECT_EQ(journal_level_mark(JournalLevel::Error), "■");

  // The process-wide journal takes the fixed-title twin as a Trading entry.
  const auto before = global_journal().entries().size();
  push_trading_journal_entry(JournalLevel::Info, "SML fired", "BTCUSDT");
  ASSERT_EQ(global_journal().entries().size(), before + 1);
  EXPECT_EQ(global_journal().entries().front().category, JournalCategory::Trading);
  EXPECT_EQ(global_journal().entries().front().title, "SML fired");
}

}  // namespace
