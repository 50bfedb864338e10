#pragma once
// When a dragged conditional order is dropped and matches none of the orders that can be
// moved, the order-book pane logs WARN "Conditional drop matched no movable orders" with the
// candidates as listed here.
#include <span>
#include <string>
#include <vector>

#include "core/order_book/types.h"

namespace vantrell::gui::order_drop {

// One line per order whose client id carries a conditional prefix ("sl-", "tp-", "tr-",
// "lb-", "ls-", case-sensitive), in the given order:
//   <order id> Some("<client id>") <order type> trigger=Some(<price>)   (or trigger=None)
std::vector<std::string> movable_order_lines(
    std::span<const core::order_book::AccountOrder> orders);

}  // namespace vantrell::gui::order_drop
