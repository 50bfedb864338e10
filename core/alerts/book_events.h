#pragma once
// The book's event list: at most kMaxBookEvents events, the oldest giving way first. The GUI
// takes the whole list on its tick and turns each event into its sound and notice.
#include "core/order_book/state.h"

namespace vantrell::core::alerts {

void push_book_event(order_book::OrderBookState& state, order_book::BookEvent event);

}  // namespace vantrell::core::alerts
