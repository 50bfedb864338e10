#pragma once
// The order-book and trades streams of one pane's book, kept as one unit. A pane's
// subscription starts an "Order book" and a "Trades" stream for a symbol; both are registered
// together under the subscription key (symbol, account key, subscriber id, subscriber number)
// and leave together. A repeated subscription with a key that is still registered keeps the
// registered pair and stops the new one, so a trades stream always feeds the book registered
// with it.
//
// Lock order: the registry first, then one stream slot at a time.
#include <array>
#include <atomic>
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/async/redraw_signal.h"
#include "core/stream/start.h"

namespace vantrell::core::stream {

// The subscribing pane's identity: chosen by the caller, compared only for equality.
using SubscriberId = std::array<std::uint8_t, 16>;

// The key without the symbol: what unsubscribe names.
struct SubscriberKey {
  std::optional<std::string> account_key;
  SubscriberId subscriber_id{};
  std::uint64_t subscriber_number = 0;
  friend auto operator<=>(const SubscriberKey&, const SubscriberKey&) = default;
  friend bool operator==(const SubscriberKey&, const SubscriberKey&) = default;
};

struct SubscriptionKey {
  std::string symbol;
  SubscriberKey subscriber;
  friend auto operator<=>(const SubscriptionKey&, const SubscriptionKey&) = default;
  friend bool operator==(const SubscriptionKey&, const SubscriptionKey&) = default;
};

// `BookSlot` is what the order-book stream's slot holds (the published book state);
// `TradesSlot` the trades stream's (a status byte by default).
template <class BookSlot, class TradesSlot = std::monostate>
class MarketStreams {
 public:
  struct Entry {
    StreamHandle<BookSlot> order_book;
    StreamHandle<TradesSlot> trades;
  };

  // Registers the pair under the key and answers clones of the order-book cells now
  // registered. When the key is taken, the registered pair stays and the given pair is
  // dropped after the registry is unlocked (both tasks cancelled).
  StreamControl<BookSlot> register_pair(SubscriptionKey key, StreamHandle<BookSlot> order_book,
                                        StreamHandle<TradesSlot> trades) {
    Entry rejected;
    StreamControl<BookSlot> cells;
    {
      std::lock_guard lock(mutex_);
      auto [it, inserted] = entries_.try_emplace(std::move(key));
      if (inserted) {
        it->second = Entry{std::move(order_book), std::move(trades)};
      } else {
        rejected = Entry{std::move(order_book), std::move(trades)};
      }
      cells = it->second.order_book.control();
    }
    return cells;
  }

  // Removes every pair registered under the subscriber key, whatever its symbol; both
  // streams of each stop. Answers how many pairs went.
  std::size_t unregister(const SubscriberKey& subscriber) {
    std::vector<Entry> removed;
    {
      std::lock_guard lock(mutex_);
      for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->first.subscriber == subscriber) {
          removed.push_back(std::move(it->second));
          it = entries_.erase(it);
        } else {
          ++it;
        }
      }
    }
    return removed.size();  // dropped here, outside the lock
  }

  // For every pair of the account whose order-book stream is Live: runs fn(BookSlot&) under
  // that slot's lock, then raises its `updated` and the RedrawSignal. Other accounts' books
  // and books that are not Live are untouched.
  template <class F>
  void for_each_live_book(std::string_view account_key, F&& fn) {
    std::lock_guard lock(mutex_);
    for (auto& [key, entry] : entries_) {
      if (!key.subscriber.account_key || *key.subscriber.account_key != account_key) continue;
      const auto& control = entry.order_book.control();
      bool touched = false;
      {
        auto slot = control.slot->lock();
        if (slot.status() == StreamStatus::Live) {
          fn(slot.value());
          touched = true;
        }
      }
      if (touched) control.raise_updated();
    }
  }

  // Clones of the order-book cells registered under the key.
  std::optional<StreamControl<BookSlot>> find(const SubscriptionKey& key) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second.order_book.control();
  }

  std::size_t size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::map<SubscriptionKey, Entry> entries_;
};

// ---- The shared order-book cell -----------------------------------------------------------

// A cell the published book and the connection's working book share.
using SharedBookCell = std::shared_ptr<std::atomic<std::uint64_t>>;

template <class Book>
concept BookWithSharedCell = requires(Book& b) {
  { b.shared_handle } -> std::convertible_to<SharedBookCell>;
  b.shared_handle = SharedBookCell{};
  b.changed = true;
};

// The published book (in `control.slot`) and the working book share one cell while the stream
// is Live or Stale: the first call creates it and stores it in the published book (marking
// it changed, then raising `updated` and a redraw after the unlock); later calls return the
// same cell. With no published book the cell is new and not shared. The working book gets the
// cell and is marked changed.
template <BookWithSharedCell Book>
SharedBookCell ensure_shared_stream_handle(const StreamControl<std::optional<Book>>& control,
                                           Book& book) {
  SharedBookCell cell;
  bool raise = false;
  {
    auto slot = control.slot->lock();
    const bool published =
        (slot.status() == StreamStatus::Live || slot.status() == StreamStatus::Stale) &&
        slot.value().has_value();
    if (!published) {
      cell = std::make_shared<std::atomic<std::uint64_t>>(0);
    } else if (!slot.value()->shared_handle) {
      cell = std::make_shared<std::atomic<std::uint64_t>>(0);
      slot.value()->shared_handle = cell;
      slot.value()->changed = true;
      raise = true;
    } else {
      cell = slot.value()->shared_handle;
    }
  }
  if (raise) control.raise_updated();
  book.shared_handle = cell;
  book.changed = true;
  return cell;
}

}  // namespace vantrell::core::stream
