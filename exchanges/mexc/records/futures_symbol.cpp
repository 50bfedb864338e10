#include "exchanges/mexc/records/futures_symbol.h"

#include "base/serde/serde.h"

namespace vantrell::exchanges::mexc::records {

std::expected<std::vector<FuturesSymbol>, SerdeError> deserialize_futures_symbols(
    std::string_view json) {
  return from_json<std::vector<FuturesSymbol>>(json);
}

}  // namespace vantrell::exchanges::mexc::records
