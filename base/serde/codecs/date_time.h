#pragma once
// DateTime codec. Including this header makes every DateTime field read RFC 3339 text with
// an offset (held in UTC) and write the stored form: UTC ending in "Z", no fraction when the
// nanoseconds are zero, else 3, 6 or 9 digits.
#include "base/serde/codec.h"
#include "base/time/date_time.h"

namespace vantrell {

namespace serde {

class Rfc3339 final : public TypedCodec<DateTime> {
 public:
  Status read_typed(Deserializer& de, const Token& t, DateTime& out) const override;
  void write_typed(Serializer& s, const DateTime& v) const override;
};

}  // namespace serde

const serde::Codec& serde_codec(const DateTime*);

}  // namespace vantrell
