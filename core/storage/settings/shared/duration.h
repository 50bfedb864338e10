#pragma once
// Durations stored as a signed 64-bit count of whole seconds.
#include "base/serde/codec.h"
#include "base/time/time_delta.h"

namespace vantrell::core::storage::settings::shared {

// Seconds as a plain integer (negative counts accepted). A count beyond
// +-9223372036854775 s (the span range) is an invalid value. Written as the whole seconds of
// the span, truncated toward zero.
class DurationSeconds final : public serde::TypedCodec<TimeDelta> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& t,
                           TimeDelta& out) const override;
  void write_typed(serde::Serializer& s, const TimeDelta& v) const override;
};

}  // namespace vantrell::core::storage::settings::shared
