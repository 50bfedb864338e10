#pragma once
// Log targets of the account code: the module paths the log filters name.
#include "core/order_book/orders.h"

namespace vantrell::core::account {

inline constexpr const char* kAccountLogTarget = "vantrell_core::exchanges::types::account";
using order_book::kOrdersLifecycleLogTarget;
inline constexpr const char* kConditionalLogTarget =
    "vantrell_core::exchanges::common::conditional_orders";

}  // namespace vantrell::core::account
