#include "base/async/redraw_signal.h"

namespace vantrell {

RedrawSignal::~RedrawSignal() {
  delete waker_.load(std::memory_order_acquire);
}

void RedrawSignal::set_waker(Waker waker) {
  const Waker* fresh = waker ? new Waker(std::move(waker)) : nullptr;
  const Waker* old = waker_.exchange(fresh, std::memory_order_acq_rel);
  if (old != nullptr) {
    std::lock_guard lock(retired_mutex_);
    retired_.emplace_back(old);
  }
}

void RedrawSignal::raise() noexcept {
  if (flag_.exchange(true, std::memory_order_acq_rel)) {
    return;  // already raised since the last take: the GUI is already woken
  }
  if (const Waker* waker = waker_.load(std::memory_order_acquire)) {
    try {
      (*waker)();
    } catch (...) {
      // A failing waker must not take the raising task down; the next tick still sees
      // the flag.
    }
  }
}

bool RedrawSignal::take() noexcept {
  return flag_.exchange(false, std::memory_order_acq_rel);
}

RedrawSignal& RedrawSignal::global() noexcept {
  // Never destroyed: tasks may still raise it while the process exits.
  static RedrawSignal* signal = new RedrawSignal();
  return *signal;
}

}  // namespace vantrell
