#include "core/account/registry.h"

namespace vantrell::core::account {

BookEntry BookEntry::holding(OrderBookState state) {
  BookEntry entry;
  auto slot = entry.book.slot->lock();
  slot.value() = std::move(state);
  slot.set_status(stream::StreamStatus::Live);
  slot.unlock();
  return entry;
}

stream::SubscriptionKey book_key(std::string symbol, std::optional<std::string> account_key) {
  return stream::SubscriptionKey{std::move(symbol),
                                 stream::SubscriberKey{std::move(account_key), {}, 0}};
}

BookControl OrderBookRegistry::add(stream::SubscriptionKey key, BookEntry entry) {
  BookEntry rejected;
  BookControl book;
  {
    std::lock_guard lock(mutex_);
    auto [it, inserted] = entries_.try_emplace(std::move(key));
    if (inserted) {
      it->second = std::move(entry);
    } else {
      rejected = std::move(entry);
    }
    book = it->second.book;
  }
  return book;  // `rejected` is dropped here, outside the lock
}

std::size_t OrderBookRegistry::remove(const stream::SubscriberKey& subscriber) {
  std::vector<BookEntry> removed;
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

std::optional<BookControl> OrderBookRegistry::find(const stream::SubscriptionKey& key) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  return it->second.book;
}

std::size_t OrderBookRegistry::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace vantrell::core::account
