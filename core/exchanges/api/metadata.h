#pragma once
// The instrument metadata an adapter keeps beside its symbol list travels through the
// exchange-metadata cache as JSON text: the adapter writes it with export_metadata_json, and
// its registry entry reads it back with json_metadata_decoder<T>() (load_dispatch.h hands the
// decoded value to the constructor). A text that does not read as T gives none, silently: the
// adapter then loads its metadata afresh.
//
// T is a declared record (base/serde): the exchanges whose metadata has a spot and a futures
// form declare it as an externally tagged variant ({"Spot": [...]} / {"Futures": [...]}).
#include <optional>
#include <string>
#include <string_view>

#include "base/serde/serde.h"
#include "core/exchanges/api/registry.h"

namespace vantrell::core::exchanges {

template <class T>
std::optional<T> decode_metadata_json(std::string_view blob) {
  auto value = from_json<T>(blob);
  if (!value) return std::nullopt;
  return std::move(*value);
}

// The registry entry's decoder for metadata of type T (the market is not checked: a stored
// value is handed over as decoded).
template <class T>
MetadataDecoder json_metadata_decoder() {
  return [](std::string_view blob, MarketType) -> std::optional<CachedMetadata> {
    auto value = decode_metadata_json<T>(blob);
    if (!value) return std::nullopt;
    return CachedMetadata::make(std::move(*value));
  };
}

template <class T>
std::string export_metadata_json(const T& metadata) {
  return to_json(metadata);
}

}  // namespace vantrell::core::exchanges
