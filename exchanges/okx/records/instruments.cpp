#include "exchanges/okx/records/instruments.h"

#include "base/serde/serde.h"

namespace vantrell::exchanges::okx::records {

std::expected<std::vector<SpotInstrument>, SerdeError> deserialize_okx_spot_instruments(
    std::string_view json) {
  return from_json<std::vector<SpotInstrument>>(json);
}

std::expected<std::vector<SwapInstrument>, SerdeError> deserialize_okx_swap_instruments(
    std::string_view json) {
  return from_json<std::vector<SwapInstrument>>(json);
}

std::expected<OkxCachedMetadata, SerdeError> deserialize_okx_cached_instruments(
    std::string_view json) {
  return from_json<OkxCachedMetadata>(json);
}

}  // namespace vantrell::exchanges::okx::records
