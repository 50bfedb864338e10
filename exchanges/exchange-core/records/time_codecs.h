#pragma once
// Instants given as JSON integers of milliseconds since the Unix epoch, read as UTC (Binance's
// records, Bybit's public stream). A text, a fraction or a count outside the date range is
// refused.
#include <optional>

#include "base/serde/codec.h"
#include "base/time/date_time.h"

namespace vantrell::exchange_core {

class UnixMillis final : public serde::TypedCodec<DateTime> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& t,
                           DateTime& out) const override;
  void write_typed(serde::Serializer& s, const DateTime& v) const override;
};

// The same, optional: null gives none (declare the field `defaulted()` so absence does too).
class OptionalUnixMillis final : public serde::TypedCodec<std::optional<DateTime>> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& t,
                           std::optional<DateTime>& out) const override;
  void write_typed(serde::Serializer& s, const std::optional<DateTime>& v) const override;
};

}  // namespace vantrell::exchange_core
