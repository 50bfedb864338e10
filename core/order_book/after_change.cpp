#include <atomic>

#include "base/time/clock.h"
#include "core/order_book/orders.h"
#include "core/order_book/sequence.h"

namespace vantrell::core::order_book {

namespace {

std::atomic<AfterChangeHook> g_hook{nullptr};

}  // namespace

AfterChangeHook set_after_change_hook(AfterChangeHook hook) {
  return g_hook.exchange(hook, std::memory_order_acq_rel);
}

AfterChangeHook after_change_hook() {
  return g_hook.load(std::memory_order_acquire);
}

void order_book_after_change(OrderBookState& state) {
  if (const AfterChangeHook hook = after_change_hook()) {
    hook(state);
  } else {
    remove_expired_unconfirmed(state, utc_now());
  }
  while (state.book_events.size() > kMaxBookEvents) state.book_events.pop_front();
  state.changed = true;
}

}  // namespace vantrell::core::order_book
