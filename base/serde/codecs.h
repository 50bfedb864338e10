#pragma once
// Built-in codecs. Use per field: `r.field(&T::count).codec<serde::IntegerOrText<std::int64_t>>()`.
#include <charconv>
#include <concepts>
#include <limits>
#include <string>

#include "base/serde/codec.h"

namespace vantrell::serde {

// An integer given as a number or as its decimal text ("42"); written as a number.
template <std::integral I>
class IntegerOrText final : public TypedCodec<I> {
 public:
  Status read_typed(Deserializer&, const Token& t, I& out) const override {
    const TypeDesc& d = std::is_signed_v<I> ? int_desc(sizeof(I) * 8) : uint_desc(sizeof(I) * 8);
    if (t.tok == Tok::Str) {
      I v{};
      auto r = std::from_chars(t.s.data(), t.s.data() + t.s.size(), v);
      if (r.ec != std::errc() || r.ptr != t.s.data() + t.s.size() || t.s.empty()) {
        return std::unexpected(SerdeError::invalid_value(found::string(t.s), "an integer or its text"));
      }
      out = v;
      return {};
    }
    if (t.tok == Tok::Int) {
      if (t.i < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
          (t.i > 0 && static_cast<std::uint64_t>(t.i) > static_cast<std::uint64_t>(std::numeric_limits<I>::max()))) {
        return std::unexpected(SerdeError::invalid_value(describe(t), d.expecting));
      }
      out = static_cast<I>(t.i);
      return {};
    }
    if (t.tok == Tok::UInt) {
      if (t.u > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) {
        return std::unexpected(SerdeError::invalid_value(describe(t), d.expecting));
      }
      out = static_cast<I>(t.u);
      return {};
    }
    return std::unexpected(SerdeError::invalid_type(describe(t), "an integer or its text"));
  }
  void write_typed(Serializer& s, const I& v) const override {
    if constexpr (std::is_signed_v<I>) {
      s.integer(v, sizeof(I) * 8);
    } else {
      s.unsigned_integer(v, sizeof(I) * 8);
    }
  }
};

}  // namespace vantrell::serde
