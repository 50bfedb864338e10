#include "base/serde/serde.h"
#include "exchanges/hyperliquid/records/exchange_request.h"
#include "exchanges/hyperliquid/records/info.h"

namespace vantrell::exchanges::hyperliquid::records {

std::expected<std::vector<AssetMeta>, SerdeError> deserialize_asset_metas(std::string_view json) {
  return from_json<std::vector<AssetMeta>>(json);
}

std::expected<std::vector<SpotPair>, SerdeError> deserialize_spot_pairs(std::string_view json) {
  return from_json<std::vector<SpotPair>>(json);
}

std::expected<std::vector<SpotToken>, SerdeError> deserialize_spot_tokens(std::string_view json) {
  return from_json<std::vector<SpotToken>>(json);
}

std::string exchange_request_body(const ExchangeRequest& request) {
  return to_json(request);
}

std::expected<ExchangeResponseEnvelope, SerdeError> read_exchange_response(std::string_view json) {
  return from_json<ExchangeResponseEnvelope>(json);
}

}  // namespace vantrell::exchanges::hyperliquid::records
