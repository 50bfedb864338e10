#pragma once
// Hand-over cells: a side table that an adapter's asynchronous symbol load produces (XPBee's
// symbol ids, BloFin's instrument table) waits in a shared cell until the GUI thread's
// set_symbols installs it next to the new symbol list. Both sides hold the cell's lock only
// to move the table in or out.
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace vantrell::core::exchanges::common {

template <class T>
class HandOverCell {
 public:
  // The load side: a table still waiting is replaced (and dropped).
  void put(T table) {
    std::optional<T> dropped;
    {
      std::lock_guard lock(mutex_);
      dropped = std::exchange(table_, std::optional<T>(std::move(table)));
    }
  }
  // The install side: the waiting table, leaving the cell empty.
  std::optional<T> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(table_, std::nullopt);
  }
  bool has_waiting() const {
    std::lock_guard lock(mutex_);
    return table_.has_value();
  }

 private:
  mutable std::mutex mutex_;
  std::optional<T> table_;
};

template <class T>
using SharedHandOver = std::shared_ptr<HandOverCell<T>>;

// Installs the waiting table over `installed` (nothing waiting leaves it as it was); answers
// whether one was installed.
template <class T>
bool install_hand_over(HandOverCell<T>& cell, T& installed) {
  auto waiting = cell.take();
  if (!waiting) return false;
  installed = std::move(*waiting);
  return true;
}

// set_symbols with hand-over: the waiting side table first, then the new symbol list.
template <class T, class Symbol>
void set_symbols_with_hand_over(HandOverCell<T>& cell, T& installed, std::vector<Symbol>& symbols,
                                std::vector<Symbol> fresh) {
  install_hand_over(cell, installed);
  symbols = std::move(fresh);
}

}  // namespace vantrell::core::exchanges::common
