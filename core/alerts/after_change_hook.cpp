#include "core/alerts/after_change_hook.h"

#include "core/alerts/book_change.h"
#include "core/order_book/sequence.h"

namespace vantrell::core::alerts {

namespace {

void run_book_change_alerts(order_book::OrderBookState& state) {
  book_change_alerts(state);
}

}  // namespace

void install_book_change_alerts() {
  order_book::set_after_change_hook(&run_book_change_alerts);
}

}  // namespace vantrell::core::alerts
