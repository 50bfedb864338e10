#include "exchanges/edgex/records/metadata.h"

#include "base/serde/serde.h"

namespace vantrell::exchanges::edgex::records {

std::expected<std::optional<Global>, SerdeError> deserialize_edgex_global(std::string_view json) {
  return from_json<std::optional<Global>>(json);
}

std::expected<std::vector<Contract>, SerdeError> deserialize_edgex_contracts(
    std::string_view json) {
  return from_json<std::vector<Contract>>(json);
}

std::expected<std::vector<Coin>, SerdeError> deserialize_edgex_coins(std::string_view json) {
  return from_json<std::vector<Coin>>(json);
}

}  // namespace vantrell::exchanges::edgex::records
