#include "core/exchanges/common/take.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "core/book_ticker/book_ticker.h"
#include "core/exchanges/common/hand_over.h"

namespace vantrell::core::exchanges::common {
namespace {

using account::AccountSnapshot;
using account::AccountStore;

void publish(AccountStore& store, bool status) {
  {
    std::lock_guard lock(store.mutex);
    AccountSnapshot s;
    s.status = status;
    store.snapshot = s;
  }
  store.changed.store(true);
}

TEST(TakePattern, SnapshotOnceThenNone) {
  AccountStore store;
  EXPECT_FALSE(take_store_snapshot(store));  // flag clear
  publish(store, true);
  publish(store, false);  // two changes, one copy
  auto first = take_store_snapshot(store);
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->status);
  EXPECT_FALSE(take_store_snapshot(store));
}

TEST(TakePattern, BusyLockAnswersNoneAndKeepsTheFlag) {
  AccountStore store;
  publish(store, true);
  {
    std::lock_guard held(store.mutex);  // a stream is writing right now
    std::optional<AccountSnapshot> taken;
    std::thread taker([&] { taken = take_store_snapshot(store); });  // must not wait
    taker.join();
    EXPECT_FALSE(taken);
  }
  EXPECT_TRUE(store.changed.load());
  EXPECT_TRUE(take_store_snapshot(store));
}

TEST(TakePattern, FlagSetWithEmptyStoreIsClearedWithoutValue) {
  AccountStore store;
  store.changed.store(true);
  EXPECT_FALSE(take_store_snapshot(store));
  EXPECT_FALSE(store.changed.load());
}

TEST(TakePattern, UnderContentionTheLastChangeIsNeverLost) {
  AccountStore store;
  constexpr int kWrites = 20000;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 1; i <= kWrites; ++i) {
      {
        std::lock_guard lock(store.mutex);
        AccountSnapshot s;
        s.fills.resize(static_cast<std::size_t>(i % 7));
        s.status = (i == kWrites);
        store.snapshot = std::move(s);
      }
      store.changed.store(true, std::memory_order_release);
    }
    done.store(true);
  });
  std::size_t takes = 0;
  bool saw_last = false;
  while (!saw_last) {
    if (auto s = take_store_snapshot(store)) {
      ++takes;
      saw_last = s->status;
    } else if (done.load() && !store.changed.load()) {
      // The writer finished and no change is pending: the last one must have been taken.
      break;
    }
  }
  writer.join();
  if (!saw_last) {
    auto s = take_store_snapshot(store);
    saw_last = s && s->status;
  }
  EXPECT_TRUE(saw_last);
  EXPECT_GE(takes, 1u);
  EXPECT_LE(takes, static_cast<std::size_t>(kWrites));
}

struct Session {
  std::string api_key;
  std::shared_ptr<AccountStore> store = std::make_shared<AccountStore>();
};

TEST(TakePattern, SessionByExactKey) {
  std::mutex list_mutex;
  std::vector<Session> sessions(2);
  sessions[0].api_key = "KEY";
  sessions[1].api_key = "key";
  publish(*sessions[1].store, true);
  EXPECT_FALSE(take_session_snapshot(list_mutex, sessions, "KEY"));
  EXPECT_FALSE(take_session_snapshot(list_mutex, sessions, "other"));
  EXPECT_TRUE(take_session_snapshot(list_mutex, sessions, "key"));
  EXPECT_FALSE(take_session_snapshot(list_mutex, sessions, "key"));
}

TEST(SharedTable, TakenWhenChangedEmptyOtherwiseNoneWithoutTable) {
  using Quotes = book_ticker::BookTickerQuotes;
  SharedTableCell<Quotes> cell;
  auto t = take_shared_table(cell);
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->empty());

  cell.changed.store(true);  // flag set but no table yet
  EXPECT_FALSE(take_shared_table(cell));

  cell.update([](Quotes& q) { q["BTCUSDT"] = {"BTCUSDT", Decimal(1), Decimal(2)}; });
  {
    std::lock_guard held(cell.mutex);
    std::optional<Quotes> busy;
    std::thread([&] { busy = take_shared_table(cell); }).join();
    ASSERT_TRUE(busy);
    EXPECT_TRUE(busy->empty());
  }
  auto taken = take_shared_table(cell);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->size(), 1u);
  ASSERT_TRUE(cell.table);
  EXPECT_TRUE(cell.table->empty());  // a fresh table left in its place
  EXPECT_TRUE(take_shared_table(cell)->empty());
}

TEST(HandOver, SetSymbolsInstallsTheWaitingTableOrKeepsTheOld) {
  using Ids = std::map<std::string, std::int64_t>;
  HandOverCell<Ids> cell;
  Ids installed{{"EURUSD", 1}};
  std::vector<std::string> symbols{"EURUSD"};

  set_symbols_with_hand_over(cell, installed, symbols, {"EURUSD", "GBPUSD"});
  EXPECT_EQ(installed, (Ids{{"EURUSD", 1}}));  // nothing waited: kept
  EXPECT_EQ(symbols.size(), 2u);

  cell.put(Ids{{"A", 1}});
  cell.put(Ids{{"EURUSD", 5}, {"GBPUSD", 6}});  // replaces the one still waiting
  set_symbols_with_hand_over(cell, installed, symbols, {"GBPUSD"});
  EXPECT_EQ(installed, (Ids{{"EURUSD", 5}, {"GBPUSD", 6}}));
  EXPECT_EQ(symbols, (std::vector<std::string>{"GBPUSD"}));
  EXPECT_FALSE(cell.has_waiting());
}

}  // namespace
}  // namespace vantrell::core::exchanges::common
