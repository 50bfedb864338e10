#pragma once
// UUID codec. Including this header makes every Uuid field read the text forms that
// Uuid::parse takes (hyphenated, simple, braced, "urn:uuid:") and write the lower-case
// hyphenated form.
#include "base/crypto/uuid.h"
#include "base/serde/codec.h"

namespace vantrell {

namespace serde {

class UuidText final : public TypedCodec<Uuid> {
 public:
  Status read_typed(Deserializer& de, const Token& t, Uuid& out) const override;
  void write_typed(Serializer& s, const Uuid& v) const override;
};

}  // namespace serde

const serde::Codec& serde_codec(const Uuid*);

}  // namespace vantrell
