#pragma once
// Decimal codecs. Including this header makes every Decimal field read "text or number" and
// write quoted text with the value's own scale (0.10 stays "0.10"). Fields with another
// rule name a codec: `r.field(&T::price).codec<serde::DecimalTextOrZero>()`.
#include <optional>

#include "base/decimal/decimal.h"
#include "base/serde/codec.h"

namespace vantrell {

namespace serde {

// Text (plain, else scientific notation) or a JSON/MessagePack number.
class DecimalTextOrNumber final : public TypedCodec<Decimal> {
 public:
  Status read_typed(Deserializer& de, const Token& t, Decimal& out) const override;
  void write_typed(Serializer& s, const Decimal& v) const override;
};

// Text only; the empty text reads as zero.
class DecimalTextOrZero final : public TypedCodec<Decimal> {
 public:
  Status read_typed(Deserializer& de, const Token& t, Decimal& out) const override;
  void write_typed(Serializer& s, const Decimal& v) const override;
};

// Text only; the empty text is an error.
class DecimalTextStrict final : public TypedCodec<Decimal> {
 public:
  Status read_typed(Deserializer& de, const Token& t, Decimal& out) const override;
  void write_typed(Serializer& s, const Decimal& v) const override;
};

// Optional text: null and the empty text read as none; written as text or null.
class OptionalDecimalText final : public TypedCodec<std::optional<Decimal>> {
 public:
  Status read_typed(Deserializer& de, const Token& t, std::optional<Decimal>& out) const override;
  void write_typed(Serializer& s, const std::optional<Decimal>& v) const override;
  bool is_empty_typed(const std::optional<Decimal>& v) const override { return !v; }
};

}  // namespace serde

// The type-wide codec of Decimal: DecimalTextOrNumber.
const serde::Codec& serde_codec(const Decimal*);

}  // namespace vantrell
