#include "exchanges/blofin/records/instrument.h"

#include "base/serde/serde.h"

namespace vantrell::exchanges::blofin::records {

std::expected<std::vector<Instrument>, SerdeError> deserialize_blofin_instruments(
    std::string_view json) {
  return from_json<std::vector<Instrument>>(json);
}

std::string export_blofin_metadata(const std::vector<Instrument>& instruments) {
  BlofinCachedMetadata metadata{instruments};
  return to_json(metadata);
}

}  // namespace vantrell::exchanges::blofin::records
