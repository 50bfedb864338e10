#pragma once
// The take pattern: an atomic changed-flag beside a lock-guarded value. A taker answers only
// when the flag is set, never waits for a lock held elsewhere (it answers nothing and leaves
// the flag for the next call), and swaps the flag to false while it holds the lock, so any
// number of changes between two takes cost one copy.
#include <atomic>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "core/account/snapshot.h"

namespace vantrell::core::exchanges::common {

// A copy of `value` when `changed` is set and `mutex` is free right now; the flag is cleared
// only when the copy is taken. An empty value gives none (the flag is still cleared).
template <class T>
std::optional<T> take_if_changed(std::atomic<bool>& changed, std::mutex& mutex,
                                 const std::optional<T>& value) {
  if (!changed.load(std::memory_order_acquire)) return std::nullopt;
  std::unique_lock lock(mutex, std::try_to_lock);
  if (!lock.owns_lock()) return std::nullopt;
  changed.exchange(false, std::memory_order_acq_rel);
  return value;
}

// The account snapshot of one store by the take pattern.
inline std::optional<account::AccountSnapshot> take_store_snapshot(account::AccountStore& store) {
  return take_if_changed(store.changed, store.mutex, store.snapshot);
}

// take_account_snapshot as every adapter shapes it: under the session list's lock, the first
// session whose `api_key` equals the key byte for byte, then its store (`*session.store`) by
// the take pattern. A key without a session gives none.
template <class Sessions>
std::optional<account::AccountSnapshot> take_session_snapshot(std::mutex& list_mutex,
                                                              const Sessions& sessions,
                                                              std::string_view api_key) {
  std::lock_guard list_lock(list_mutex);
  for (const auto& session : sessions) {
    if (session.api_key != api_key) continue;
    return take_store_snapshot(*session.store);
  }
  return std::nullopt;
}

// A table shared with the adapter's streams (the book-ticker quotes). `table` empty means the
// adapter keeps none yet.
template <class Table>
struct SharedTableCell {
  std::atomic<bool> changed{false};
  std::mutex mutex;
  std::optional<Table> table;

  // Stream side: change the table under the lock, then raise the flag.
  template <class F>
  void update(F&& fn) {
    {
      std::lock_guard lock(mutex);
      if (!table) table.emplace();
      std::forward<F>(fn)(*table);
    }
    changed.store(true, std::memory_order_release);
  }
};

// take_shared_table: an empty table when the flag is clear, the lock is held elsewhere or the
// flag was cleared meanwhile; the table moved out (a fresh empty one left in its place) when
// it changed; none when the cell holds no table.
template <class Table>
std::optional<Table> take_shared_table(SharedTableCell<Table>& cell) {
  if (!cell.changed.load(std::memory_order_acquire)) return Table{};
  std::unique_lock lock(cell.mutex, std::try_to_lock);
  if (!lock.owns_lock()) return Table{};
  if (!cell.changed.exchange(false, std::memory_order_acq_rel)) return Table{};
  if (!cell.table) return std::nullopt;
  return std::exchange(*cell.table, Table{});
}

}  // namespace vantrell::core::exchanges::common
