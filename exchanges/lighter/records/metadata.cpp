#include "exchanges/lighter/records/metadata.h"

#include "base/serde/serde.h"

namespace vantrell::exchanges::lighter::records {

std::expected<std::vector<OrderBookMeta>, SerdeError> deserialize_lighter_order_book_metas(
    std::string_view json) {
  return from_json<std::vector<OrderBookMeta>>(json);
}

}  // namespace vantrell::exchanges::lighter::records
