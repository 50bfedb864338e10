#pragma once
// The order-book registry as the account code reaches it: per (symbol, account key) one entry
// with a shared `changed` flag and the shared slot of the book's state (empty until the book
// stream publishes its first book). An entry without an account key belongs to a book without
// an account; account operations never touch it.
//
// Every account operation follows one pattern: lock the registry and hold it for the whole
// operation, visit every entry (a linear scan: one entry per open book), skip other accounts
// and symbols, lock one entry's state at a time and skip it while it is not initialised.
// Lock order: the registry before its entries; an account store is never locked while the
// registry is (copy the snapshot first, release its lock, then apply it).
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/async/redraw_signal.h"
#include "core/order_book/state.h"

namespace vantrell::core::account {

using order_book::OrderBookState;

struct BookKey {
  std::string symbol;
  std::optional<std::string> account_key;

  friend bool operator==(const BookKey&, const BookKey&) = default;
};

struct BookKeyHash {
  std::size_t operator()(const BookKey& k) const noexcept {
    std::size_t h = std::hash<std::string>{}(k.symbol);
    const std::size_t a = k.account_key ? std::hash<std::string>{}(*k.account_key) : 0x9e37u;
    return h ^ (a + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
  }
};

struct BookSlot {
  std::mutex mutex;
  std::optional<OrderBookState> state;
};

struct BookEntry {
  std::shared_ptr<std::atomic<bool>> changed = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<BookSlot> slot = std::make_shared<BookSlot>();
};

struct OrderBookRegistry {
  std::mutex mutex;
  std::unordered_map<BookKey, BookEntry, BookKeyHash> entries;
};

// What order code holds: the shared registry and whether this adapter records its
// placements as unconfirmed orders.
struct RegistryHandle {
  std::shared_ptr<OrderBookRegistry> registry = std::make_shared<OrderBookRegistry>();
  bool unconfirmed_enabled = true;
};

// Marks an entry as updated for its readers and raises the redraw signal.
inline void signal_entry_changed(BookEntry& entry) {
  entry.changed->store(true, std::memory_order_release);
  request_redraw();
}

// Runs fn(state, entry) for every initialised entry of the account (and of the symbol, when
// one is given) with the registry and that entry locked.
template <class Fn>
void for_each_account_entry(OrderBookRegistry& registry, std::string_view account_key,
                            std::optional<std::string_view> symbol, Fn&& fn) {
  std::lock_guard registry_lock(registry.mutex);
  for (auto& [key, entry] : registry.entries) {
    if (!key.account_key || *key.account_key != account_key) continue;
    if (symbol && key.symbol != *symbol) continue;
    if (!entry.slot) continue;
    std::lock_guard entry_lock(entry.slot->mutex);
    if (!entry.slot->state) continue;
    fn(*entry.slot->state, entry);
  }
}

}  // namespace vantrell::core::account
