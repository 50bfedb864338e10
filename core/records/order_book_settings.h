#pragma once
// The trades and trading sections of the order-book settings stored with each order-book pane.
#include <cstdint>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/codecs/duration.h"
#include "base/serde/record.h"
#include "base/time/time_delta.h"
#include "core/order_book/types.h"

namespace vantrell::core::order_book {

// The order book's volume unit, stored by its variant name.
inline void serde_record(serde::EnumBuilder<CurrencyType>& e) {
  e.name("CurrencyType");
}

}  // namespace vantrell::core::order_book

namespace vantrell::core::records {

using order_book::CurrencyType;

// The initialisers are the record default (a new record, the built-in settings).
struct Trades {
  std::uint32_t visible = 50;
  TimeDelta grouping_interval = TimeDelta::milliseconds(200);  // stored as milliseconds
  bool extend_grouping = true;
  Decimal min_size_filter;
  Decimal min_size_keep_gap;
  Decimal min_value_label;
  CurrencyType values_in = CurrencyType::Quote;
  std::uint32_t print_decimals = 0;
  friend bool operator==(const Trades&, const Trades&) = default;
};
BOOST_DESCRIBE_STRUCT(Trades, (),
                      (visible, grouping_interval, extend_grouping, min_size_filter,
                       min_size_keep_gap, min_value_label, values_in, print_decimals))
inline void serde_record(serde::RecordBuilder<Trades>& r) {
  r.name("Trades");
  r.field(&Trades::grouping_interval).codec<serde::DurationMillis>();
  r.field(&Trades::print_decimals).defaulted(0u);
}

struct Trading {
  CurrencyType order_values_in = CurrencyType::Quote;
  CurrencyType position_values_in = CurrencyType::Quote;
  bool hotkey_order_volume_limited = false;
  friend bool operator==(const Trading&, const Trading&) = default;
};
BOOST_DESCRIBE_STRUCT(Trading, (),
                      (order_values_in, position_values_in, hotkey_order_volume_limited))
inline void serde_record(serde::RecordBuilder<Trading>& r) {
  r.name("Trading");
}

}  // namespace vantrell::core::records
