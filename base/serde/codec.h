#pragma once
// Custom value codecs: a small class that reads and writes one type in its own way (a
// decimal written as quoted text, an integer also accepted as text, an RFC 3339 time).
//
// A codec plugs in per field (`field(&T::x).codec<MyCodec>()` in the record declaration)
// or per type (an ADL-visible `const serde::Codec& serde_codec(const MyType*)` beside the
// type makes every field of that type use it). Derive from `TypedCodec<T>`:
//
//   struct IntText final : serde::TypedCodec<std::int64_t> {
//     serde::Status read_typed(serde::Deserializer& de, const serde::Token& first,
//                              std::int64_t& out) const override;
//     void write_typed(serde::Serializer& s, const std::int64_t& v) const override;
//   };
//
// `first` is the value's first token; a codec that meets a container reads the rest from
// `de` (or reads a nested value with `read_value_from`). Errors use the common texts.
#include <string_view>

#include "base/serde/deserializer.h"
#include "base/serde/serializer.h"

namespace vantrell::serde {

class Codec {
 public:
  virtual ~Codec() = default;
  virtual Status read(Deserializer& de, const Token& first, void* out) const = 0;
  virtual void write(Serializer& s, const void* value) const = 0;
  // Whether a "skip when empty" field holding this value is left out.
  virtual bool is_empty(const void*) const { return false; }
};

template <class T>
class TypedCodec : public Codec {
 public:
  using value_type = T;
  virtual Status read_typed(Deserializer& de, const Token& first, T& out) const = 0;
  virtual void write_typed(Serializer& s, const T& value) const = 0;
  virtual bool is_empty_typed(const T&) const { return false; }

  Status read(Deserializer& de, const Token& first, void* out) const final {
    return read_typed(de, first, *static_cast<T*>(out));
  }
  void write(Serializer& s, const void* value) const final {
    write_typed(s, *static_cast<const T*>(value));
  }
  bool is_empty(const void* value) const final {
    return is_empty_typed(*static_cast<const T*>(value));
  }
};

// Built-in codecs (integers given as text or as numbers) are in codecs.h.

}  // namespace vantrell::serde
