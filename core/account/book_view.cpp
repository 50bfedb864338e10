#include "core/account/book_view.h"

namespace vantrell::core::account {

ConditionalRegistration conditional_registration(const trading::PlaceOrder& order) {
  return ConditionalRegistration{.client_id = order.client_id,
                                 .side = order.side,
                                 .order_type = order.order_type,
                                 .price = order.price,
                                 .qty = order.qty,
                                 .trigger_price = order.trigger_price,
                                 .reduce_only = order.reduce_only,
                                 .pair = order.pair,
                                 .market_type = order.market_type,
                                 .trigger_above = order.trigger_above,
                                 .trail_offset = order.trail_offset};
}

}  // namespace vantrell::core::account
