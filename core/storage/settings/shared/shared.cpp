#include <cstdint>
#include <limits>
#include <string>

#include "core/storage/settings/shared/count.h"
#include "core/storage/settings/shared/duration.h"
#include "core/storage/settings/shared/exchange_map.h"

namespace vantrell::core::storage::settings::shared {

std::expected<ExchangeName, SerdeError> exchange_name_from_key(std::string_view text) {
  if (auto name = market::exchange_name_from_str(text)) return *name;
  return std::unexpected(SerdeError::custom("Unknown exchange: " + std::string(text)));
}

namespace detail {
bool is_empty_yaml_value(const serde::Deserializer& de, const serde::Token& first) {
  return de.road() == serde::Road::Yaml &&
         (first.tok == serde::Tok::Unit || first.tok == serde::Tok::Null);
}
}  // namespace detail

serde::Status DurationSeconds::read_typed(serde::Deserializer&, const serde::Token& t,
                                          TimeDelta& out) const {
  std::int64_t secs = 0;
  if (t.tok == serde::Tok::Int) {
    secs = t.i;
  } else if (t.tok == serde::Tok::UInt) {
    if (t.u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::unexpected(SerdeError::invalid_value(serde::describe(t), "i64"));
    }
    secs = static_cast<std::int64_t>(t.u);
  } else {
    return std::unexpected(SerdeError::invalid_type(serde::describe(t), "i64"));
  }
  auto d = TimeDelta::try_seconds(secs);
  if (!d) {
    return std::unexpected(
        SerdeError::invalid_value(serde::describe(t), "a number of seconds within the span range"));
  }
  out = *d;
  return {};
}

serde::Status Usize::read_typed(serde::Deserializer&, const serde::Token& t,
                                std::uint64_t& out) const {
  if (t.tok == serde::Tok::UInt) {
    out = t.u;
    return {};
  }
  if (t.tok == serde::Tok::Int) {
    if (t.i < 0) return std::unexpected(SerdeError::invalid_value(serde::describe(t), "usize"));
    out = static_cast<std::uint64_t>(t.i);
    return {};
  }
  return std::unexpected(SerdeError::invalid_type(serde::describe(t), "usize"));
}

void Usize::write_typed(serde::Serializer& s, const std::uint64_t& v) const {
  s.unsigned_integer(v, 64);
}

void DurationSeconds::write_typed(serde::Serializer& s, const TimeDelta& v) const {
  s.integer(v.num_seconds(), 64);
}

}  // namespace vantrell::core::storage::settings::shared
