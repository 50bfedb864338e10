#include "core/order_book/sequence.h"

namespace vantrell::core::order_book {

// The book's watchers (expiry of orders in flight, spread and large-volume alerts, trailing
// extremes) hook in here; every applied message and account merge ends with it.
void order_book_after_change(OrderBookState& state) {
  while (state.book_events.size() > kMaxBookEvents) state.book_events.pop_front();
  state.changed = true;
}

}  // namespace vantrell::core::order_book
