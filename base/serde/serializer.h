#pragma once
// The writing side of the serialization layer.
//
// A format engine's writer is a `Serializer`: it receives a stream of semantic events
// (a record with named fields, a list, a map, a unit case, ...) and produces its bytes. One
// format-independent writer core (`write_value`) walks a type's descriptor and emits the
// events, applying the record rules (stored names, declared order, skipped and runtime-only
// fields, tagging of cases), so a writer only decides how each event looks in its format.
//
// How a format engine plugs in: derive from `Serializer`, implement every pure method, call
// `write_value(desc, value, serializer)`, then take the bytes from your writer (and check
// `error()`). Events nest:
//   seq_begin(n, kind)  { element() value }*  seq_end()
//   map_begin(n)        { key() value  value() value }*  map_end()
//   struct_begin(d, n)  { field(name) value }*  struct_end()
//   variant_begin(...)  content  variant_end()       (externally tagged case with content)
//   newtype_begin(d)    value    newtype_end()
//   some_begin()        value    some_end()          (a present optional)
// A writer that cannot hold a value (a non-text map key in JSON, a NaN where the format has
// none) calls `fail()`; the core stops at the end and reports the first error.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/serde/descriptor.h"
#include "base/serde/error.h"

namespace vantrell::serde {

enum class SeqKind : std::uint8_t {
  Seq,            // a list or set
  Tuple,          // std::pair / std::tuple
  TupleStruct,    // a record of shape Tuple
  TupleVariant,   // the content of a tuple case
};

class Serializer {
 public:
  virtual ~Serializer() = default;

  virtual void null() = 0;  // an absent optional
  virtual void some_begin() {}
  virtual void some_end() {}
  virtual void unit() = 0;  // std::monostate, a unit struct
  virtual void boolean(bool v) = 0;
  virtual void integer(std::int64_t v, std::uint8_t width) = 0;
  virtual void unsigned_integer(std::uint64_t v, std::uint8_t width) = 0;
  virtual void floating(double v, std::uint8_t width) = 0;
  virtual void string(std::string_view v) = 0;
  virtual void bytes(std::span<const std::byte> v) = 0;

  virtual void seq_begin(std::size_t n, SeqKind kind) = 0;
  virtual void element() = 0;
  virtual void seq_end() = 0;

  virtual void map_begin(std::size_t n) = 0;
  virtual void key() = 0;
  virtual void value() = 0;
  virtual void map_end() = 0;

  // A record with named fields; `desc` names it. `n` counts the fields that follow.
  virtual void struct_begin(const TypeDesc& desc, std::size_t n) = 0;
  virtual void field(std::string_view name) = 0;
  virtual void struct_end() = 0;

  virtual void newtype_begin(const TypeDesc&) {}
  virtual void newtype_end() {}

  // A case without content, externally tagged or in a plain enum.
  virtual void unit_variant(const TypeDesc& e, std::size_t index, std::string_view name) = 0;
  // An externally tagged case with content; the content's events follow.
  virtual void variant_begin(const TypeDesc& e, std::size_t index, std::string_view name,
                             Shape shape) = 0;
  virtual void variant_end() = 0;

  // Whether a case with content is written as a tag on its content (YAML's "!Name value"),
  // which leaves no room for a case inside a case: codecs that would nest one write the
  // inner case by name instead.
  virtual bool writes_variant_tags() const { return false; }

  // Whether the format is text meant for people; binary formats (MessagePack) answer false,
  // so that codecs may pick a compact form there (a UUID as its 16 bytes).
  virtual bool human_readable() const { return true; }

  void fail(SerdeError e) {
    if (!error_) error_ = std::move(e);
  }
  const std::optional<SerdeError>& error() const { return error_; }

 private:
  std::optional<SerdeError> error_;
};

// Writes one value of the described type.
void write_value(const TypeDesc& desc, const void* value, Serializer& s);

}  // namespace vantrell::serde
