#pragma once
// The order-book registry: every book a subscription keeps, in one place. Per subscription
// key (symbol, account key, subscriber id and number) one entry holds the cells the book's
// order-book stream publishes into and the streams that feed it (for an exchange adapter: the
// order book and its trades). The account code changes the same books: it merges the
// account's orders into them and records unconfirmed orders and cancels in them. An entry
// without an account key belongs to a book without an account; account operations never touch
// it.
//
// Every account operation follows one pattern: lock the registry and hold it for the whole
// operation, visit every entry (a linear scan: one entry per open book), skip other accounts
// and symbols, lock one book at a time and act on it only while it is Live (a book not placed
// yet or one whose stream lost its connection is left alone; the stream merges the account's
// record again when it is live once more).
// Lock order: the registry before its books; a stream locks only its own book; an account
// store is never locked while the registry is (copy the snapshot first, release its lock,
// then apply it).
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/order_book/state.h"
#include "core/stream/book_subscription.h"
#include "core/stream/control.h"

namespace vantrell::core::account {

using order_book::OrderBookState;

// The cells of one book: its status (Empty, Live, Stale), the book once placed, and the
// `updated` flag its readers take.
using BookControl = stream::StreamControl<std::optional<OrderBookState>>;

struct BookEntry {
  BookControl book = stream::new_stream_control<std::optional<OrderBookState>>();
  // What publishes into `book` (the stream handles); dropping the last holder stops it.
  std::shared_ptr<void> streams;

  // An entry holding `state`, Live, and no streams (a book placed by hand).
  static BookEntry holding(OrderBookState state);
};

// The key of a book kept for (symbol, account) by no pane of its own.
stream::SubscriptionKey book_key(std::string symbol, std::optional<std::string> account_key);

class OrderBookRegistry {
 public:
  // Registers the entry under the key and answers the book now registered there. When the
  // key is taken, the registered entry stays and the given one is dropped after the registry
  // is unlocked (its streams stop).
  BookControl add(stream::SubscriptionKey key, BookEntry entry);
  // Removes every entry of the subscriber, whatever its symbol; their streams stop after the
  // registry is unlocked. Answers how many went.
  std::size_t remove(const stream::SubscriberKey& subscriber);
  // The book registered under the key.
  std::optional<BookControl> find(const stream::SubscriptionKey& key) const;
  std::size_t size() const;

  // Runs fn(state, entry) for every Live book of the account (and of the symbol, when one is
  // given), with the registry and that book locked.
  template <class Fn>
  void for_each_account_entry(std::string_view account_key, std::optional<std::string_view> symbol,
                              Fn&& fn) {
    std::lock_guard registry_lock(mutex_);
    for (auto& [key, entry] : entries_) {
      const auto& account = key.subscriber.account_key;
      if (!account || *account != account_key) continue;
      if (symbol && key.symbol != *symbol) continue;
      auto slot = entry.book.slot->lock();
      if (slot.status() != stream::StreamStatus::Live || !slot.value()) continue;
      fn(*slot.value(), entry);
    }
  }

 private:
  mutable std::mutex mutex_;
  std::map<stream::SubscriptionKey, BookEntry> entries_;
};

// What order code holds: the shared registry and whether this adapter records its
// placements as unconfirmed orders.
struct RegistryHandle {
  std::shared_ptr<OrderBookRegistry> registry = std::make_shared<OrderBookRegistry>();
  bool unconfirmed_enabled = true;
};

// Marks an entry's book as updated for its readers and raises the redraw signal (safe with the
// book locked: it only sets flags).
inline void signal_entry_changed(BookEntry& entry) {
  entry.book.raise_updated();
}

template <class Fn>
void for_each_account_entry(OrderBookRegistry& registry, std::string_view account_key,
                            std::optional<std::string_view> symbol, Fn&& fn) {
  registry.for_each_account_entry(account_key, symbol, std::forward<Fn>(fn));
}

}  // namespace vantrell::core::account
