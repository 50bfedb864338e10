#pragma once
// Integers given as text. The text form is an optional "+" or "-" and decimal digits only;
// failures carry the integer parser's texts: "cannot parse integer from empty string",
// "invalid digit found in string", "number too large to fit in target type", "number too
// small to fit in target type".
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "base/serde/codec.h"

namespace vantrell::serde {

std::expected<std::int64_t, std::string> parse_i64_text(std::string_view text);

// A signed 64-bit integer given as a number or as integer text; other kinds are refused
// expecting "i64 as number or string". Written as a number.
class I64NumberOrString final : public TypedCodec<std::int64_t> {
 public:
  Status read_typed(Deserializer& de, const Token& t, std::int64_t& out) const override;
  void write_typed(Serializer& s, const std::int64_t& v) const override;
};

// The same, but a null, boolean, sequence or map is refused with "expected string or
// number" and a float as an invalid type for an i64.
class I64StringOrNumber final : public TypedCodec<std::int64_t> {
 public:
  Status read_typed(Deserializer& de, const Token& t, std::int64_t& out) const override;
  void write_typed(Serializer& s, const std::int64_t& v) const override;
};

// Integer text only: any other value is refused with "expected string". Written as text.
class I64Text final : public TypedCodec<std::int64_t> {
 public:
  Status read_typed(Deserializer& de, const Token& t, std::int64_t& out) const override;
  void write_typed(Serializer& s, const std::int64_t& v) const override;
};

}  // namespace vantrell::serde
