#pragma once
// Runtime descriptors of serializable types.
//
// Every type that the layer reads or writes has one `TypeDesc`, built once on first use (see
// record.h for how a record declaration yields it). A descriptor says what the type is (a
// record with named fields, a list, a map, an enum, ...), holds the stored names and
// attributes of its fields and cases, and carries a small table of accessors that reach into
// a value of the type through `void*`. The format engines walk descriptors: they are compiled
// once, whatever the number of records.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantrell::serde {

struct TypeDesc;
class Codec;
// Nested descriptors are reached through getters, so that recursive types work and no
// descriptor is built before it is needed.
using DescFn = const TypeDesc& (*)();

enum class Kind : std::uint8_t {
  Bool,
  Int,       // signed, `width` bits
  UInt,      // unsigned, `width` bits
  Float,     // `width` 32 or 64
  String,    // std::string
  Bytes,     // std::vector<std::byte>
  Unit,      // std::monostate
  Optional,  // std::optional<elem>
  Box,       // std::unique_ptr<elem>, transparent
  Seq,       // std::vector<elem>
  Set,       // std::set / std::unordered_set of elem
  Map,       // std::map / std::unordered_map of key -> elem
  Tuple,     // std::pair / std::tuple; `fields` are the elements
  Record,    // a described struct; `shape` says how it is written
  Enum,      // a described enum without data
  Variant,   // a std::variant of cases with data, with a tagging policy
  Custom,    // a value read and written by a codec
};

// How a record or a variant case is written.
enum class Shape : std::uint8_t {
  Struct,   // named fields: "struct X"
  Tuple,    // unnamed fields in order: "tuple struct X"
  Newtype,  // one unnamed field, transparent except in RON: "tuple struct X"
  Unit,     // no fields: "unit struct X"
};

enum class Presence : std::uint8_t {
  Required,   // absent: "missing field `k`"
  Optional,   // absent or null: none
  Defaulted,  // absent: the declared default
};

enum class Tagging : std::uint8_t {
  External,  // {"Case": content}, unit cases as "Case"
  Internal,  // {"tag": "Case", ...fields of the case}
  Adjacent,  // {"tag": "Case", "content": content}, keys in any order
  Untagged,  // the content alone; cases tried in order
};

struct FieldDesc {
  std::string name;                  // stored name
  std::vector<std::string> aliases;  // further names accepted on read
  Presence presence = Presence::Required;
  bool skip_if_empty = false;   // not written when the value is empty (string, list, map)
  bool omit_if_absent = false;  // not written when an optional value is none
  bool runtime_only = false;    // never written; keeps its initial value on read
  DescFn type = nullptr;
  void* (*get)(void* record) = nullptr;
  const void* (*cget)(const void* record) = nullptr;
  // Puts the declared default into the field; empty: the field keeps its initial value.
  std::function<void(void* field)> set_default;
};

struct EnumCase {
  std::string name;  // stored name
  std::vector<std::string> aliases;
  std::int64_t value = 0;  // the enumerator's value
};

struct VariantCase {
  std::string name;  // stored name of the case
  std::vector<std::string> aliases;
  DescFn type = nullptr;  // the alternative's type
  Shape shape = Shape::Newtype;
  std::string expecting;  // "struct variant E::V", "tuple variant E::V", ...
  std::string declared;   // the alternative's declared name (V above), kept through renames
};

struct TypeDesc {
  Kind kind = Kind::Unit;
  Shape shape = Shape::Struct;  // Record only
  std::uint8_t width = 0;       // Int, UInt, Float: bits
  std::string name;             // declared name ("Chart"); primitive name ("u32") otherwise
  std::string expecting;        // expectation text ("struct Chart", "u32", "a string")

  DescFn elem = nullptr;  // Optional, Box, Seq, Set: element; Map: value
  DescFn key = nullptr;   // Map: key

  std::vector<FieldDesc> fields;  // Record, Tuple (elements named "0", "1", ...)
  std::vector<EnumCase> cases;    // Enum
  std::optional<std::size_t> catch_all;  // Enum / Variant: case taken by unknown names

  std::vector<VariantCase> alts;  // Variant
  Tagging tagging = Tagging::External;
  std::string tag;      // Internal, Adjacent
  std::string content;  // Adjacent

  const Codec* codec = nullptr;  // Custom
  DescFn base = nullptr;         // Custom: the type's own descriptor, if any

  std::size_t size_of = 0;  // sizeof the C++ type

  // Accessors. Which are set depends on the kind.
  void* (*create)() = nullptr;             // a new default value on the heap
  void (*destroy)(void*) = nullptr;        // deletes a value made by `create`
  void (*move_assign)(void* dst, void* src) = nullptr;
  bool (*is_empty)(const void*) = nullptr;  // String, Bytes, Seq, Set, Map, Optional

  void* (*emplace)(void*) = nullptr;              // Optional, Box: engage, return the inner
  void (*reset)(void*) = nullptr;                 // Optional, Box
  const void* (*deref)(const void*) = nullptr;    // Optional, Box: inner or null

  void (*clear)(void*) = nullptr;                 // Seq, Set, Map
  void (*reserve)(void*, std::size_t) = nullptr;  // Seq
  void* (*push)(void*) = nullptr;                 // Seq: append a default element
  std::size_t (*size)(const void*) = nullptr;     // Seq, Set, Map
  const void* (*at)(const void*, std::size_t) = nullptr;  // Seq
  // Set: insert(set, elem, nullptr); Map: insert(map, key, value). Moves from the arguments;
  // a key already present gets the later value.
  void (*insert)(void* c, void* key, void* value) = nullptr;
  // Set, Map: visits the entries, in ascending key order where the key type has one.
  void (*for_each)(const void* c, void* ctx,
                   void (*fn)(void* ctx, const void* key, const void* value)) = nullptr;

  std::int64_t (*get_enum)(const void*) = nullptr;  // Enum
  void (*set_enum)(void*, std::int64_t) = nullptr;  // Enum

  std::size_t (*index)(const void*) = nullptr;                     // Variant
  void* (*emplace_alt)(void*, std::size_t) = nullptr;              // Variant: default case i
  const void* (*get_alt)(const void*, std::size_t) = nullptr;      // Variant

  // "struct X with N elements" ("with 1 element"), for short sequences.
  std::string sequence_expecting() const;
};

// Descriptors of the primitive types (defined once in the library).
const TypeDesc& bool_desc();
const TypeDesc& int_desc(std::uint8_t width);
const TypeDesc& uint_desc(std::uint8_t width);
const TypeDesc& float_desc(std::uint8_t width);
const TypeDesc& string_desc();
const TypeDesc& bytes_desc();
const TypeDesc& unit_desc();

}  // namespace vantrell::serde
