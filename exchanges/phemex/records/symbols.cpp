#include "exchanges/phemex/records/symbols.h"

#include "base/serde/serde.h"

namespace vantrell::exchanges::phemex::records {

std::expected<std::vector<Symbol>, SerdeError> deserialize_phemex_symbols(std::string_view json) {
  return from_json<std::vector<Symbol>>(json);
}

}  // namespace vantrell::exchanges::phemex::records
