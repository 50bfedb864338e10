#include "exchanges/gate/records/metadata.h"

#include "base/serde/serde.h"

namespace vantrell::exchanges::gate::records {

std::expected<std::vector<CurrencyPair>, SerdeError> deserialize_gate_currency_pairs(
    std::string_view json) {
  return from_json<std::vector<CurrencyPair>>(json);
}

std::expected<std::vector<Contract>, SerdeError> deserialize_gate_contracts(std::string_view json) {
  return from_json<std::vector<Contract>>(json);
}

}  // namespace vantrell::exchanges::gate::records
