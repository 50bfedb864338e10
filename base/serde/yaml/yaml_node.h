#pragma once

// YAML documents as node trees, read through libyaml's event parser (kept out of this
// header). Each node keeps what the readers need to tell forms apart: a scalar's raw text and
// style (so an empty value, `~`, `null` and `'null'` stay apart), tags, anchors, aliases (a
// node of its own that names its target), and the place of the node in the text. Mappings
// keep every entry in document order, so repeated keys are visible.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

// A place in the text, counted from 0 as the parser reports it; shown from 1.
struct YamlMark {
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  std::size_t index = 0;

  friend bool operator==(const YamlMark&, const YamlMark&) = default;
};

// A parse error in the YAML reader's own words: "<problem> at line L column C", and
// ", <context> at line L column C" when the parser names one.
struct YamlError {
  std::string problem;
  std::optional<YamlMark> problem_mark;
  std::string context;
  std::optional<YamlMark> context_mark;

  std::string to_string() const;
};

enum class YamlScalarStyle : std::uint8_t { Plain, SingleQuoted, DoubleQuoted, Literal, Folded };

struct YamlNode {
  enum class Kind : std::uint8_t { Scalar, Sequence, Mapping, Alias };

  Kind kind = Kind::Scalar;
  YamlScalarStyle style = YamlScalarStyle::Plain;
  std::string tag;     // as the parser resolves it: "!Split", "tag:yaml.org,2002:str"; or empty
  std::string anchor;  // the anchor defined on this node, or empty
  std::string value;   // Scalar: the text; Alias: the anchor name
  YamlMark start;
  YamlMark end;
  // Sequence: the item nodes; Mapping: key and value nodes alternating.
  std::vector<std::size_t> children;
  // Alias: the node that the anchor names.
  std::size_t target = 0;

  bool is_plain() const { return kind == Kind::Scalar && style == YamlScalarStyle::Plain; }
  std::size_t entry_count() const { return children.size() / 2; }
};

struct YamlDocument {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  std::vector<YamlNode> nodes;
  std::size_t root = kNone;  // kNone when the text holds no document
  // True when a second document begins after the first.
  bool more_documents = false;
  // Parser events of the first document (limits alias expansion).
  std::size_t event_count = 0;

  const YamlNode& node(std::size_t i) const { return nodes[i]; }
  // Follows aliases to the node they name.
  const YamlNode& resolve(std::size_t i) const;
  std::size_t resolve_index(std::size_t i) const;
};

// Parses the first document of `text` and notes whether another one follows. Aliases to an
// anchor that was never defined fail with "unknown anchor".
std::expected<YamlDocument, YamlError> parse_yaml(std::string_view text);

// A text that holds no document: only blanks, line breaks, comments and a byte-order mark.
bool yaml_without_document(std::string_view text);

// The YAML core schema as the readers apply it to plain scalars.
namespace yaml_scalar {
// "", "~", "null", "Null", "NULL".
bool is_null(std::string_view text);
// "true", "True", "TRUE" / "false", "False", "FALSE".
std::optional<bool> parse_bool(std::string_view text);
// Decimal with an optional "+", or "0x", "0o", "0b" after the optional "+"; no sign after a
// prefix; a leading zero before more digits is text. Values above 64 bits give nullopt.
std::optional<std::uint64_t> parse_unsigned(std::string_view text);
// A negative integer ("-5", "-0x10") that fits 64 bits.
std::optional<std::int64_t> parse_negative(std::string_view text);
// A finite float, or ".inf", "-.inf", "+.inf", ".nan" in their three spellings.
std::optional<double> parse_float(std::string_view text);
// Leading zeros followed by digits only ("007", "-01"): text, never a number.
bool digits_but_not_number(std::string_view text);
// Every form that a plain scalar could be read back as other than text: null, a boolean of
// YAML 1.2 or 1.1 (yes/no/on/off/y/n in three letter cases), a number. Such a text is written
// quoted.
bool is_ambiguous(std::string_view text);
}  // namespace yaml_scalar

}  // namespace vantrell
