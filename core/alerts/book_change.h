#pragma once
// The watchers that run after every change of a book (an applied snapshot or update, an
// account merge), under the book's lock:
//   1. in-flight order records whose time to live has passed are dropped;
//   2. the spread is compared with the previous one: a change of at least the settings'
//      `spread_jump_percent` raises SpreadJump (while its sound is enabled);
//   3. price levels whose resting volume newly reaches a large-volume threshold raise one
//      LargeVolume event each;
//   4. trailing-stop extremes follow the mid price;
//   5. the book is marked changed.
// The spread and the mid price exist only while both best prices are above zero: a one-sided
// or empty book has no spread (last_spread is cleared), moves no trailing extreme, and a
// distance-limited large-volume check waits for the other side rather than measuring from
// half the one price it has.
#include <cstddef>
#include <optional>
#include <unordered_set>
#include <utility>

#include "base/decimal/decimal.h"
#include "base/time/date_time.h"
#include "core/order_book/state.h"

namespace vantrell::core::alerts {

// Both ends included.
using PriceRange = std::pair<Decimal, Decimal>;

// Rebuilds `large` from the levels of `side` (ascending price) inside `range` (all levels
// when none) whose volume (the quantity, times the price when `quote`) reaches `threshold`;
// returns how many of them were not in the set before.
std::size_t collect_large_levels(const std::optional<PriceRange>& range, bool quote,
                                 const order_book::BookSide& side,
                                 std::unordered_set<Decimal>& large, const Decimal& threshold);

void book_change_alerts(order_book::OrderBookState& state, DateTime now);
// The same at utc_now().
void book_change_alerts(order_book::OrderBookState& state);

}  // namespace vantrell::core::alerts
