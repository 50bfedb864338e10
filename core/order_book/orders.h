#pragma once
// Readers of the user's orders that a book carries: the time to live of an in-flight record
// and the orders the ladder shows.
#include <cstdint>
#include <vector>

#include "base/time/date_time.h"
#include "core/order_book/state.h"

namespace vantrell::core::order_book {

// Seconds a record lives: a day for conditional kinds ("sl-", "tp-", "tr-", "lb-", "ls-"),
// 35 while the request is in flight, else 2.
std::int64_t unconfirmed_order_ttl(const UnconfirmedOrder& record);
// Whole seconds since the record was made are below its time to live.
bool unconfirmed_alive(const UnconfirmedOrder& record, DateTime now);
// Alive and not yet listed by the exchange.
bool unconfirmed_live(const UnconfirmedOrder& record, DateTime now);

// The orders the ladder shows: the exchange's open orders not hidden by a live cancel, then
// the orders of the live placements.
std::vector<AccountOrder> visible_orders(const OrderBookState& state, DateTime now);

}  // namespace vantrell::core::order_book
