#pragma once
// Unsigned 64-bit counts of the settings (row counts, bars, presets) whose errors name the
// machine's size type: "invalid value: integer `-1`, expected usize".
#include <cstdint>

#include "base/serde/codec.h"

namespace vantrell::core::storage::settings::shared {

class Usize final : public serde::TypedCodec<std::uint64_t> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& t,
                           std::uint64_t& out) const override;
  void write_typed(serde::Serializer& s, const std::uint64_t& v) const override;
};

}  // namespace vantrell::core::storage::settings::shared
