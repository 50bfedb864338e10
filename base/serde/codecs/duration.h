#pragma once
// Time spans and instants stored as plain integers. Name them per field:
//   r.field(&TradesSettings::max_period).codec<serde::DurationDays>();
#include "base/serde/codec.h"
#include "base/time/date_time.h"
#include "base/time/time_delta.h"

namespace vantrell::serde {

// A signed 64-bit count of whole days (days x 86,400 s). A count whose span leaves the
// TimeDelta range (beyond +-106,751,991,167 days) is an invalid value. Written as the whole
// days of the span, rounded toward zero.
class DurationDays final : public TypedCodec<TimeDelta> {
 public:
  Status read_typed(Deserializer& de, const Token& t, TimeDelta& out) const override;
  void write_typed(Serializer& s, const TimeDelta& v) const override;
};

// A signed 64-bit count of milliseconds, held as floored seconds plus a non-negative
// nanosecond part (-1 ms is -1 s + 999,000,000 ns). -2^63 ms lies outside the TimeDelta
// range and is an invalid value. Written as whole milliseconds, rounded toward zero.
class DurationMillis final : public TypedCodec<TimeDelta> {
 public:
  Status read_typed(Deserializer& de, const Token& t, TimeDelta& out) const override;
  void write_typed(Serializer& s, const TimeDelta& v) const override;
};

// An instant as signed 64-bit Unix seconds; written as its floored Unix seconds.
class UnixSeconds final : public TypedCodec<DateTime> {
 public:
  Status read_typed(Deserializer& de, const Token& t, DateTime& out) const override;
  void write_typed(Serializer& s, const DateTime& v) const override;
};

}  // namespace vantrell::serde
