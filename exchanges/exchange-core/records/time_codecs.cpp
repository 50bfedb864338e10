#include "exchanges/exchange-core/records/time_codecs.h"

#include <cstdint>
#include <expected>

#include "base/serde/deserializer.h"
#include "base/serde/error.h"
#include "base/serde/serializer.h"

namespace vantrell::exchange_core {

namespace {

using serde::Tok;
using Unexpected = std::unexpected<SerdeError>;

serde::Status millis_of(const serde::Token& t, DateTime& out) {
  std::optional<DateTime> d;
  if (t.tok == Tok::Int) {
    d = DateTime::from_timestamp_millis(t.i);
  } else if (t.tok == Tok::UInt) {
    if (t.u <= static_cast<std::uint64_t>(INT64_MAX)) {
      d = DateTime::from_timestamp_millis(static_cast<std::int64_t>(t.u));
    }
  } else {
    return Unexpected(SerdeError::invalid_type(serde::describe(t), "milliseconds since the epoch"));
  }
  if (!d) {
    return Unexpected(
        SerdeError::invalid_value(serde::describe(t), "milliseconds within the date range"));
  }
  out = *d;
  return {};
}

}  // namespace

serde::Status UnixMillis::read_typed(serde::Deserializer&, const serde::Token& t,
                                     DateTime& out) const {
  return millis_of(t, out);
}

void UnixMillis::write_typed(serde::Serializer& s, const DateTime& v) const {
  s.integer(v.timestamp_millis(), 64);
}

serde::Status OptionalUnixMillis::read_typed(serde::Deserializer&, const serde::Token& t,
                                             std::optional<DateTime>& out) const {
  if (t.tok == Tok::Null || t.tok == Tok::Unit) {
    out.reset();
    return {};
  }
  DateTime d;
  if (auto st = millis_of(t, d); !st) return st;
  out = d;
  return {};
}

void OptionalUnixMillis::write_typed(serde::Serializer& s, const std::optional<DateTime>& v) const {
  if (!v) {
    s.null();
    return;
  }
  s.integer(v->timestamp_millis(), 64);
}

}  // namespace vantrell::exchange_core
