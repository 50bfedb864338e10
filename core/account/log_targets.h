#pragma once
// Log targets of the account code: the module paths the log filters name.
namespace vantrell::core::account {

inline constexpr const char* kAccountLogTarget = "vantrell_core::exchanges::types::account";
inline constexpr const char* kOrdersLifecycleLogTarget =
    "vantrell_core::order_book::orders_lifecycle";
inline constexpr const char* kConditionalLogTarget =
    "vantrell_core::exchanges::common::conditional_orders";

}  // namespace vantrell::core::account
