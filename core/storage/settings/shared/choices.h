#pragma once
// The unit and choice enums of the settings records, stored by variant name.
#include <boost/describe/enum.hpp>

#include <cstdint>

#include "base/serde/record.h"
#include "core/records/order_book_settings.h"

namespace vantrell::core::storage::settings::shared {

// The unit of an amount: `Base`, `Quote`, `Lots` (declared with the order book).
using CurrencyType = ::vantrell::core::order_book::CurrencyType;

// How a recurring-orders pane in smart mode uses the connections of its main exchange.
enum class SmartConnMode : std::uint8_t { Split, Queue };
BOOST_DESCRIBE_ENUM(SmartConnMode, Split, Queue)
inline void serde_record(serde::EnumBuilder<SmartConnMode>& e) {
  e.name("SmartConnMode");
}

// Where the user's own limit order is drawn in its ladder row. `Left` is read as `Center`.
enum class UserOrderTextAlign : std::uint8_t { Center, Right };
BOOST_DESCRIBE_ENUM(UserOrderTextAlign, Center, Right)
inline void serde_record(serde::EnumBuilder<UserOrderTextAlign>& e) {
  e.name("UserOrderTextAlign");
  e.alias(UserOrderTextAlign::Center, "Left");
}

// The order a smart level sends when it fires.
enum class SmlOrderType : std::uint8_t { Limit, Market };
BOOST_DESCRIBE_ENUM(SmlOrderType, Limit, Market)
inline void serde_record(serde::EnumBuilder<SmlOrderType>& e) {
  e.name("SmlOrderType");
}

}  // namespace vantrell::core::storage::settings::shared
