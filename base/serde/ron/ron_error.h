#pragma once

// Errors of the RON reader and writer: a message in RON's own wording and the place in the
// text (line and column, both from 1) where the reader stopped, or the span it was looking at.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vantrell {

struct RonPosition {
  std::uint32_t line = 1;
  std::uint32_t column = 1;

  friend bool operator==(const RonPosition&, const RonPosition&) = default;
};

struct RonError {
  std::string message;
  RonPosition start;
  RonPosition end;
  // A writer error (or an error made outside any text) carries no place.
  bool has_position = true;

  // "<line>:<col>: <message>", or "<l>:<c>-<l>:<c>: <message>" when the error covers a span.
  std::string to_string() const;
};

// The messages, one function per kind, so that every caller words a case the same way.
namespace ron_message {
std::string eof();
std::string expected_array();
std::string expected_array_end();
std::string expected_attribute();
std::string expected_attribute_end();
std::string expected_boolean();
std::string expected_comma();
std::string expected_char();
std::string expected_float();
std::string float_underscore();
std::string expected_integer();
std::string expected_option();
std::string expected_option_end();
std::string expected_map();
std::string expected_map_colon();
std::string expected_map_end();
std::string expected_different_struct_name(std::string_view expected, std::string_view found);
std::string expected_struct_like();
std::string expected_named_struct_like(std::string_view name);
std::string expected_struct_like_end();
std::string expected_unit();
std::string expected_string();
std::string expected_string_end();
std::string expected_identifier();
std::string integer_out_of_bounds();
std::string no_such_extension(std::string_view name);
std::string unclosed_block_comment();
std::string underscore_at_beginning();
std::string unexpected_char(char32_t c);
std::string utf8_error(std::size_t valid_up_to);
std::string trailing_characters();
std::string exceeded_recursion_limit();
// "Expected <expected> but found <zero elements|one element|N elements>".
std::string expected_different_length(std::string_view expected, std::size_t found);
// "Expected <expected> but found <found> instead".
std::string invalid_value_for_type(std::string_view expected, std::string_view found);
// "Unexpected variant named `x` in enum `E`, expected ... instead"; without an enum name:
// "Unexpected enum variant named `x`, ...".
std::string no_such_enum_variant(std::span<const std::string_view> expected, std::string_view found,
                                 std::string_view enum_name);
std::string no_such_struct_field(std::span<const std::string_view> expected, std::string_view found,
                                 std::string_view struct_name);
// "Unexpected missing field named `f`" and, with a record name, " in `R`".
std::string missing_struct_field(std::string_view field, std::string_view struct_name);
std::string duplicate_struct_field(std::string_view field, std::string_view struct_name);
std::string invalid_escape(std::string_view what);
}  // namespace ron_message

}  // namespace vantrell
