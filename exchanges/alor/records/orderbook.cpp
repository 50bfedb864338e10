#include "exchanges/alor/records/orderbook.h"

#include "base/serde/serde.h"

namespace vantrell::exchanges::alor::records {

std::expected<std::vector<OrderbookLevel>, SerdeError> deserialize_alor_orderbook_levels(
    std::string_view json) {
  return from_json<std::vector<OrderbookLevel>>(json);
}

}  // namespace vantrell::exchanges::alor::records
