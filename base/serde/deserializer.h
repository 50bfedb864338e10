#pragma once
// The reading side of the serialization layer.
//
// A format engine's reader is a `Deserializer`: a pull source of `Token`s (scalars,
// container starts and ends) over its input. One format-independent reader core
// (`read_value`) walks a type's descriptor and pulls tokens from any deserializer, so record
// rules (field names, presence, duplicates, enum forms, error texts) live in one place.
//
// How a format engine plugs in:
//   1. Implement `Deserializer::next()`: return the next token of the input. A map is
//      MapBegin, then key and value tokens alternating, then End; a sequence is SeqBegin,
//      the elements, then End. `hint` is the type the core is about to read (null while
//      reading a field or variant name); self-describing formats ignore it, formats whose
//      syntax depends on the type (RON's `Name(...)`, YAML's `!Tag`) use it to turn their
//      syntax into this token model: an externally tagged case is a one-entry map from
//      the case name to the content, a unit case a string.
//   2. Optionally override `skip()` (faster skipping), `locate()` (add the place of a fault),
//      `begin_newtype()/end_newtype()` (formats that wrap newtypes, like RON's parentheses),
//      and `excess_elements()` (the text for a sequence longer than a fixed-size reader).
//   3. Call `read_value(desc, out, deserializer)` or wrap it in a `FormatEngine` (engine.h).
//   Texts and byte strings in tokens stay valid until the next call of `next()`.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "base/serde/descriptor.h"
#include "base/serde/error.h"

namespace vantrell::serde {

using Status = std::expected<void, SerdeError>;

// Which road a value is read along; the core keeps the few rules that differ per road.
enum class Road : std::uint8_t {
  JsonText,     // straight from JSON text: document order, duplicates refused
  JsonValue,    // from a parsed JSON value tree: keys in byte order, last repeat wins
  Content,      // from a buffered content tree: document order, integer widths kept
  MessagePack,  // straight from MessagePack
  Ron,
  Yaml,
};

enum class Tok : std::uint8_t {
  Null,      // JSON null ("null")
  Unit,      // MessagePack nil, a unit value ("unit value")
  Bool,
  Int,       // signed integer in `i`, encoded in `width` bits
  UInt,      // unsigned integer in `u`, encoded in `width` bits
  Float,     // `f`, `width` 32 or 64
  Str,       // text in `s` (UTF-8)
  Bytes,     // byte string in `s`
  SeqBegin,  // `len` when the input declares it
  MapBegin,  // `len` when the input declares it
  End,       // the end of the innermost open sequence or map
};

struct Token {
  Tok tok = Tok::Null;
  std::uint8_t width = 64;
  bool b = false;
  std::int64_t i = 0;
  std::uint64_t u = 0;
  double f = 0;
  std::string_view s;
  std::optional<std::size_t> len;
  // An integer taken from one byte of binary data read as a sequence: a plain number, never
  // a variant identifier.
  bool from_bytes = false;

  static Token null() { return {}; }
  static Token unit() { return of(Tok::Unit); }
  static Token boolean(bool v) {
    Token t = of(Tok::Bool);
    t.b = v;
    return t;
  }
  static Token sint(std::int64_t v, std::uint8_t w = 64) {
    Token t = of(Tok::Int);
    t.i = v;
    t.width = w;
    return t;
  }
  static Token uint(std::uint64_t v, std::uint8_t w = 64) {
    Token t = of(Tok::UInt);
    t.u = v;
    t.width = w;
    return t;
  }
  static Token floating(double v, std::uint8_t w = 64) {
    Token t = of(Tok::Float);
    t.f = v;
    t.width = w;
    return t;
  }
  static Token str(std::string_view v) {
    Token t = of(Tok::Str);
    t.s = v;
    return t;
  }
  static Token bytes(std::string_view v) {
    Token t = of(Tok::Bytes);
    t.s = v;
    return t;
  }
  static Token seq(std::optional<std::size_t> n = {}) {
    Token t = of(Tok::SeqBegin);
    t.len = n;
    return t;
  }
  static Token map(std::optional<std::size_t> n = {}) {
    Token t = of(Tok::MapBegin);
    t.len = n;
    return t;
  }
  static Token end() { return of(Tok::End); }
  static Token of(Tok k) {
    Token t;
    t.tok = k;
    return t;
  }
};

// The description of a token for "invalid type: <found>" ("integer `5`", "sequence", ...).
std::string describe(const Token& t);

class Deserializer {
 public:
  virtual ~Deserializer() = default;
  virtual Road road() const = 0;
  // The next token; `hint` is the type about to be read, or null for a field/case name.
  virtual std::expected<Token, SerdeError> next(const TypeDesc* hint) = 0;
  // Skips the rest of a value whose first token was `first` (a container through its End).
  virtual Status skip(const Token& first);
  // Adds the place of the last token read to an error (text formats).
  virtual void locate(SerdeError&) const {}
  // The error for a sequence that holds more elements than a fixed-size reader takes;
  // called after the reader has taken `taken` elements and found no End. `len` is the
  // sequence's length when known.
  virtual SerdeError excess_elements(std::optional<std::size_t> len, std::size_t taken);
  // The same for byte data read as a sequence of integers (a fixed-size reader given more
  // bytes than it takes); by default the sequence's text.
  virtual SerdeError excess_bytes(std::size_t len, std::size_t taken) {
    return excess_elements(len, taken);
  }
  // Formats that read only as many bytes as a fixed-size reader takes and leave the rest
  // unlooked at (MessagePack).
  virtual bool ignores_excess_bytes() const { return false; }
  // The error for a value other than unit where a case without content expects one.
  virtual SerdeError unit_expected(const Token& found);
  // Formats that wrap newtypes (RON) open and close the wrapper here.
  virtual Status begin_newtype(const TypeDesc&) { return {}; }
  virtual Status end_newtype(const TypeDesc&) { return {}; }
};

// Reads one value of the described type into `out` (an existing value of that type, as a
// rule default-constructed). On failure `out` may be partly filled; callers discard it.
Status read_value(const TypeDesc& desc, void* out, Deserializer& de);

// Reads one value whose first token has already been pulled. Codecs use this to read a
// nested value of another type.
Status read_value_from(const TypeDesc& desc, void* out, Deserializer& de, const Token& first);

}  // namespace vantrell::serde
