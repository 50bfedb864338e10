#pragma once

// A RON reader: a cursor over the text with one call per token kind, which the RON
// deserializer drives by the type it expects, and a generic reader of whole values into a
// syntax tree (`RonValue`) for callers that do not know the type.
//
// Conventions: the text is checked to be UTF-8 up front; blanks (the Unicode pattern blanks)
// and comments (`// ...` to the line end, `/* ... */` nested) may stand between any two
// tokens. Every token call expects the cursor at the token and leaves it past the blanks and
// comments that follow, so errors point at the offending token.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/serde/ron/ron_error.h"

namespace vantrell {

// An integer as written: its sign and magnitude, so every width can be checked exactly.
struct RonInteger {
  bool negative = false;
  std::uint64_t magnitude = 0;

  std::optional<std::int64_t> as_i64() const;
  std::optional<std::uint64_t> as_u64() const;
  double as_double() const;
};

// The syntax tree of one RON value.
struct RonValue {
  enum class Kind {
    Unit,    // ()
    Bool,    // true / false
    Int,     // 1, -0x10, 1_000
    Float,   // 1.5, 1e3, inf, NaN
    Char,    // 'c'
    String,  // "text", r#"raw"#
    Ident,   // a bare identifier: a unit variant or unit struct name
    None,    // None
    Some,    // Some(x): items[0]
    List,    // [a, b]
    Map,     // {k: v}
    Tuple,   // (a, b) or Name(a, b); `name` holds the name when one is written
    Struct,  // (a: 1) or Name(a: 1) or Name()
  };

  Kind kind = Kind::Unit;
  RonPosition position;
  bool boolean = false;
  RonInteger integer;
  double floating = 0;
  char32_t character = 0;
  std::string text;  // string contents, identifier, or the struct/tuple name
  std::vector<RonValue> items;
  std::vector<std::pair<RonValue, RonValue>> entries;
  std::vector<std::pair<std::string, RonValue>> fields;
  std::vector<RonPosition> field_positions;

  // Defined in the .cpp, where the pairs of RonValue above are complete: clang checks the
  // members' moves at the first std::expected<RonValue, ...> and refuses the incomplete pairs.
  RonValue();
  RonValue(const RonValue&);
  RonValue(RonValue&&) noexcept;
  RonValue& operator=(const RonValue&);
  RonValue& operator=(RonValue&&) noexcept;
  ~RonValue();
};

struct RonExtensions {
  bool unwrap_newtypes = false;
  bool implicit_some = false;
  bool unwrap_variant_newtypes = false;
  bool explicit_struct_names = false;
};

class RonParser {
 public:
  static constexpr std::size_t kDefaultRecursionLimit = 128;

  // Checks the text for UTF-8, reads the `#![enable(...)]` lines at its head and skips the
  // blanks before the first value.
  static std::expected<RonParser, RonError> create(std::string_view text,
                                                   std::size_t recursion_limit =
                                                       kDefaultRecursionLimit);

  const RonExtensions& extensions() const { return extensions_; }
  std::string_view text() const { return text_; }
  std::size_t offset() const { return pos_; }
  RonPosition position() const { return position_at(pos_); }
  RonPosition position_at(std::size_t offset) const;

  RonError error(std::string message) const;
  RonError error_at(std::string message, std::size_t offset) const;
  RonError error_span(std::string message, std::size_t start_offset) const;

  bool at_end() const { return pos_ >= text_.size(); }
  // The next byte, or 0 at the end.
  char peek() const { return at_end() ? '\0' : text_[pos_]; }
  char32_t peek_char() const;

  // Consumes one punctuation byte (and the blanks after it) when it is next.
  std::expected<bool, RonError> consume(char c);
  // Consumes the identifier `word` when it is next as a whole identifier.
  std::expected<bool, RonError> consume_ident(std::string_view word);
  bool check_ident(std::string_view word) const;
  // The identifier at the cursor without moving (raw identifiers without their `r#`).
  std::optional<std::string_view> peek_identifier() const;
  bool at_identifier() const { return peek_identifier().has_value(); }

  std::expected<std::string_view, RonError> identifier();
  std::expected<bool, RonError> boolean();
  std::expected<RonInteger, RonError> integer();
  std::expected<double, RonError> floating();
  std::expected<std::string, RonError> string();
  std::expected<char32_t, RonError> character();
  // Whether a number (integer or float) starts here, and whether it is written as a float.
  bool at_number() const;
  bool number_is_float() const;
  bool at_string() const;

  // Before a record: an optional name, which must be `name` when written.
  std::expected<void, RonError> consume_struct_name(std::string_view name);
  // After "(": whether named fields follow (an identifier and a colon).
  bool check_struct_fields() const;
  // After "(": whether a tuple follows, as opposed to named fields.
  bool check_tuple() const { return !check_struct_fields(); }

  // After an element: a comma (consumed) or the closing byte (left in place). Anything else
  // fails with `missing_separator`.
  std::expected<bool, RonError> comma();

  // Nesting budget: every (, [, { and Some( takes one level.
  std::expected<void, RonError> enter();
  void leave() { ++budget_; }

  // After the root value: only blanks and comments may remain.
  std::expected<void, RonError> end() const;

  // Reads any value into a syntax tree.
  std::expected<RonValue, RonError> value();
  // Reads and drops one value (used for fields of other names).
  std::expected<void, RonError> skip_value();

  std::expected<void, RonError> skip_ws();

 private:
  RonParser(std::string_view text, std::size_t limit) : text_(text), budget_(limit) {}
  std::expected<void, RonError> read_extensions();
  std::expected<std::uint32_t, RonError> escape(bool in_string);
  std::expected<std::string, RonError> raw_string();
  std::expected<RonValue, RonError> paren_value(RonValue v);
  // Comma-separated values into `out` up to the closing byte `close`, which stays in place.
  std::expected<void, RonError> items_until(char close, std::vector<RonValue>& out);

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t budget_;
  RonExtensions extensions_;
};

// Reads a whole text as one value (nothing but blanks and comments may follow).
std::expected<RonValue, RonError> parse_ron(std::string_view text,
                                            std::size_t recursion_limit =
                                                RonParser::kDefaultRecursionLimit);

// UTF-8 checks shared by the RON and YAML engines: the length of the valid prefix.
std::size_t utf8_valid_prefix(std::string_view text);
// Appends the UTF-8 bytes of the code point `c`.
void append_utf8(std::string& out, char32_t c);

}  // namespace vantrell
