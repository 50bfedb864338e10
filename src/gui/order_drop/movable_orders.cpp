#include "src/gui/order_drop/movable_orders.h"

#include <fmt/format.h>

#include <boost/describe/enum_to_string.hpp>

#include "base/debug/debug.h"
#include "core/trading/place_order.h"

namespace vantrell::gui::order_drop {

std::vector<std::string> movable_order_lines(
    std::span<const core::order_book::AccountOrder> orders) {
  std::vector<std::string> lines;
  for (const auto& order : orders) {
    if (!core::trading::classify_order_id_prefix(order)) continue;
    lines.push_back(fmt::format("{} {} {} trigger={}", order.order_id, debug_text(order.client_id),
                                boost::describe::enum_to_string(order.order_type, "?"),
                                debug_text(order.trigger_price)));
  }
  return lines;
}

}  // namespace vantrell::gui::order_drop
