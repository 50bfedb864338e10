#include "exchanges/xt/records/symbols.h"

#include "base/serde/serde.h"

namespace vantrell::exchanges::xt::records {

std::expected<std::vector<SpotSymbol>, SerdeError> deserialize_xt_spot_symbols(
    std::string_view json) {
  return from_json<std::vector<SpotSymbol>>(json);
}

std::expected<std::vector<FuturesSymbol>, SerdeError> deserialize_xt_futures_symbols(
    std::string_view json) {
  return from_json<std::vector<FuturesSymbol>>(json);
}

}  // namespace vantrell::exchanges::xt::records
