#include "exchanges/kucoin/records/metadata.h"

#include "base/serde/serde.h"

namespace vantrell::exchanges::kucoin::records {

std::expected<std::vector<Symbol>, SerdeError> deserialize_kucoin_symbols(std::string_view json) {
  return from_json<std::vector<Symbol>>(json);
}

std::expected<Contract, SerdeError> deserialize_kucoin_contract(std::string_view json) {
  return from_json<Contract>(json);
}

std::expected<std::vector<Contract>, SerdeError> deserialize_kucoin_contracts(
    std::string_view json) {
  return from_json<std::vector<Contract>>(json);
}

}  // namespace vantrell::exchanges::kucoin::records
