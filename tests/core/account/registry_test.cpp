#include "core/account/registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace vantrell::core::account {
namespace {

using stream::StreamStatus;
using stream::SubscriberKey;
using stream::SubscriptionKey;

// Stands in for the stream handles of an entry: marks when it is dropped.
struct Streams {
  std::shared_ptr<std::atomic<bool>> stopped = std::make_shared<std::atomic<bool>>(false);
  ~Streams() { stopped->store(true); }
};

struct Added {
  BookEntry entry;
  std::shared_ptr<std::atomic<bool>> stopped;
};

Added entry_with_streams() {
  auto streams = std::make_shared<Streams>();
  Added added{BookEntry{}, streams->stopped};
  added.entry.streams = std::move(streams);
  return added;
}

SubscriptionKey key(std::string symbol, std::optional<std::string> account, std::uint8_t id,
                    std::uint64_t number = 1) {
  stream::SubscriberId sid{};
  sid[0] = id;
  return SubscriptionKey{std::move(symbol), SubscriberKey{std::move(account), sid, number}};
}

TEST(OrderBookRegistry, ARegisteredKeyKeepsItsBookAndStopsTheNewStreams) {
  OrderBookRegistry registry;
  auto first = entry_with_streams();
  auto second = entry_with_streams();
  const auto first_slot = first.entry.book.slot;
  EXPECT_EQ(registry.add(key("BTCUSDT", "k", 1), std::move(first.entry)).slot, first_slot);
  EXPECT_EQ(registry.add(key("BTCUSDT", "k", 1), std::move(second.entry)).slot, first_slot);
  EXPECT_TRUE(second.stopped->load());
  EXPECT_FALSE(first.stopped->load());
  EXPECT_EQ(registry.size(), 1u);
}

TEST(OrderBookRegistry, RemoveStopsEveryBookOfTheSubscriberWhateverItsSymbol) {
  OrderBookRegistry registry;
  const std::vector<SubscriptionKey> keys = {key("BTCUSDT", "k", 1), key("ETHUSDT", "k", 1),
                                             key("BTCUSDT", "k", 2),
                                             key("BTCUSDT", std::nullopt, 1)};
  std::vector<std::shared_ptr<std::atomic<bool>>> stopped;
  for (const auto& k : keys) {
    auto added = entry_with_streams();
    stopped.push_back(added.stopped);
    registry.add(k, std::move(added.entry));
  }
  EXPECT_EQ(registry.remove(SubscriberKey{"x", keys[0].subscriber.subscriber_id, 1}), 0u);
  EXPECT_EQ(registry.remove(keys[0].subscriber), 2u);
  EXPECT_TRUE(stopped[0]->load() && stopped[1]->load());
  EXPECT_FALSE(stopped[2]->load() || stopped[3]->load());
  EXPECT_EQ(registry.size(), 2u);
  EXPECT_TRUE(registry.find(keys[2]).has_value());
  EXPECT_FALSE(registry.find(keys[0]).has_value());
}

// The account code reaches the very book a stream publishes: every Live book of the account
// (and symbol); never another account's, a book without an account, a book not placed yet or
// one whose stream lost its connection.
TEST(OrderBookRegistry, AccountWalkReachesThePublishedBooksOfTheAccountOnly) {
  struct Case {
    SubscriptionKey key;
    StreamStatus status;
    bool placed;
    bool touched;
  };
  const std::vector<Case> cases = {{key("A", "acc", 1), StreamStatus::Live, true, true},
                                   {key("B", "acc", 1), StreamStatus::Stale, true, false},
                                   {key("A", "acc", 2), StreamStatus::Live, true, true},
                                   {key("C", "acc", 1), StreamStatus::Empty, false, false},
                                   {key("A", "other", 1), StreamStatus::Live, true, false},
                                   {key("A", std::nullopt, 1), StreamStatus::Live, true, false}};
  OrderBookRegistry registry;
  std::vector<BookControl> published;
  for (const auto& c : cases) {
    BookEntry entry;
    {
      auto slot = entry.book.slot->lock();
      if (c.placed) slot.value().emplace();
      slot.set_status(c.status);
    }
    published.push_back(entry.book);  // what the stream keeps
    registry.add(c.key, std::move(entry));
  }
  for_each_account_entry(registry, "acc", std::nullopt, [](OrderBookState& state, BookEntry& e) {
    state.last_update_id = 7;
    signal_entry_changed(e);
  });
  for (std::size_t i = 0; i < cases.size(); ++i) {
    auto slot = published[i].slot->lock();
    EXPECT_EQ(slot.value() && slot.value()->last_update_id == 7, cases[i].touched) << i;
    EXPECT_EQ(published[i].updated->load(), cases[i].touched) << i;
  }
  int visited = 0;
  registry.for_each_account_entry("acc", "A", [&](OrderBookState&, BookEntry&) { ++visited; });
  EXPECT_EQ(visited, 2);
}

}  // namespace
}  // namespace vantrell::core::account
