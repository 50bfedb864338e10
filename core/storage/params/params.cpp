#include "core/storage/params/params.h"

#include <fmt/format.h>

#include <utility>

#include "base/error/panic.h"
#include "base/serde/engine.h"
#include "base/serde/serde.h"
#include "base/serde/yaml/yaml_node.h"

namespace vantrell::core::storage::params {
namespace {

// The stored form of the root: `exchanges` may be absent or null, both an empty map.
struct StoredParams {
  std::optional<ExchangeParamsMap> exchanges;
};
BOOST_DESCRIBE_STRUCT(StoredParams, (), (exchanges))
inline void serde_record(serde::RecordBuilder<StoredParams>& r) {
  r.name("Params");
}

}  // namespace

void ApiKeys::debug_fmt(DebugWriter& w) const {
  struct Redacted {
    void debug_fmt(DebugWriter& out) const { out.write("<redacted>"); }
  };
  w.debug_struct("ApiKeys").field("key", key).field("secret", Redacted{}).finish();
}

std::expected<Params, SerdeError> parse_build_params(std::string_view yaml) {
  if (yaml_without_document(yaml)) {
    return std::unexpected(SerdeError("EOF while parsing a value", SerdeError::Kind::Eof));
  }
  auto stored = from_bytes<StoredParams>(Format::Yaml, yaml);
  if (!stored) return std::unexpected(std::move(stored.error()));
  Params params;
  if (stored->exchanges) params.exchanges = std::move(*stored->exchanges);
  return params;
}

Params load_build_params() {
  return load_build_params_from(kBuildParamsYaml);
}

Params load_build_params_from(std::string_view yaml) {
  auto params = parse_build_params(yaml);
  if (!params) panic(fmt::format("Load app build failed.: {}", params.error().to_string()));
  return std::move(*params);
}

}  // namespace vantrell::core::storage::params
