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

// Text (plain, else scientific notation) or a number, floats at their own precision (0.1
// reads as 0.1); other kinds are refused expecting "decimal as number or string".
class DecimalNumberOrString final : public TypedCodec<Decimal> {
 public:
  Status read_typed(Deserializer& de, const Token& t, Decimal& out) const override;
  void write_typed(Serializer& s, const Decimal& v) const override;
};

// The strict rule of some exchange streams: text (plain, else scientific) or a number, a
// float through its shortest plain text; a text or float that is no decimal is an invalid
// value, other kinds an invalid type, both expecting a fixed-point decimal.
class DecimalStrict final : public TypedCodec<Decimal> {
 public:
  Status read_typed(Deserializer& de, const Token& t, Decimal& out) const override;
  void write_typed(Serializer& s, const Decimal& v) const override;
};

// The lenient rule: a present value is never refused. Text is trimmed of Unicode blanks and
// read plain, else scientific when it holds an e/E; an integer exactly; a float through its
// shortest text, else its exact binary value; anything unreadable (null, booleans,
// containers, bad text) is zero.
class DecimalOrZero final : public TypedCodec<Decimal> {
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
