#pragma once
// Alor order-book levels: the `bids` and `asks` lists of the order-book stream's data, each
// level a price and a volume (text or number), kept in the order sent.
#include <expected>
#include <string_view>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/error.h"
#include "base/serde/record.h"

namespace vantrell::exchanges::alor::records {

// One price level ("struct OrderbookLevel with 2 elements"); both fields required.
struct OrderbookLevel {
  Decimal price;
  Decimal volume;
  friend bool operator==(const OrderbookLevel&, const OrderbookLevel&) = default;
};
BOOST_DESCRIBE_STRUCT(OrderbookLevel, (), (price, volume))
inline void serde_record(serde::RecordBuilder<OrderbookLevel>& r) {
  r.name("OrderbookLevel");
}

// A JSON array of levels, neither sorted nor merged; one failing level fails the list.
std::expected<std::vector<OrderbookLevel>, SerdeError> deserialize_alor_orderbook_levels(
    std::string_view json);

}  // namespace vantrell::exchanges::alor::records
