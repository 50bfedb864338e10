#include "base/serde/ron/ron_error.h"

#include <fmt/format.h>

namespace vantrell {

namespace {

std::string position_text(RonPosition p) { return fmt::format("{}:{}", p.line, p.column); }

// An identifier in backquotes, as RON names fields, variants and records in its messages.
std::string quoted(std::string_view name) { return fmt::format("`{}`", name); }

std::string one_of(std::span<const std::string_view> alts, std::string_view none) {
  switch (alts.size()) {
    case 0:
      return fmt::format("there are no {}", none);
    case 1:
      return fmt::format("expected {} instead", quoted(alts[0]));
    case 2:
      return fmt::format("expected either {} or {} instead", quoted(alts[0]), quoted(alts[1]));
    default: {
      std::string out = "expected one of ";
      for (std::size_t i = 0; i < alts.size(); ++i) {
        if (i > 0) out += ", ";
        if (i + 1 == alts.size()) out += "or ";
        out += quoted(alts[i]);
      }
      out += " instead";
      return out;
    }
  }
}

}  // namespace

std::string RonError::to_string() const {
  if (!has_position) return message;
  if (start == end) return fmt::format("{}: {}", position_text(start), message);
  return fmt::format("{}-{}: {}", position_text(start), position_text(end), message);
}

namespace ron_message {

std::string eof() { return "Unexpected end of RON"; }
std::string expected_array() { return "Expected opening `[`"; }
std::string expected_array_end() { return "Expected closing `]`"; }
std::string expected_attribute() { return "Expected an `#![enable(...)]` attribute"; }
std::string expected_attribute_end() {
  return "Expected closing `)]` after the enable attribute";
}
std::string expected_boolean() { return "Expected boolean"; }
std::string expected_comma() { return "Expected comma"; }
std::string expected_char() { return "Expected char"; }
std::string expected_float() { return "Expected float"; }
std::string float_underscore() { return "Unexpected underscore in float"; }
std::string expected_integer() { return "Expected integer"; }
std::string expected_option() { return "Expected option"; }
std::string expected_option_end() { return "Expected closing `)`"; }
std::string expected_map() { return "Expected opening `{`"; }
std::string expected_map_colon() { return "Expected colon"; }
std::string expected_map_end() { return "Expected closing `}`"; }
std::string expected_different_struct_name(std::string_view expected, std::string_view found) {
  return fmt::format("Expected struct {} but found {}", quoted(expected), quoted(found));
}
std::string expected_struct_like() { return "Expected opening `(`"; }
std::string expected_named_struct_like(std::string_view name) {
  if (name.empty()) return "Expected only opening `(`, no name, for un-nameable struct";
  return fmt::format("Expected opening `(` for struct {}", quoted(name));
}
std::string expected_struct_like_end() { return "Expected closing `)`"; }
std::string expected_unit() { return "Expected unit"; }
std::string expected_string() { return "Expected string"; }
std::string expected_string_end() { return "Expected end of string"; }
std::string expected_identifier() { return "Expected identifier"; }
std::string integer_out_of_bounds() { return "Integer is out of bounds"; }
std::string no_such_extension(std::string_view name) {
  return fmt::format("No RON extension named {}", quoted(name));
}
std::string unclosed_block_comment() { return "Unclosed block comment"; }
std::string underscore_at_beginning() { return "Unexpected leading underscore in a number"; }
std::string unexpected_char(char32_t c) {
  if (c < 0x80) {
    char ch = static_cast<char>(c);
    if (ch == '\'') return "Unexpected char '\\''";
    if (ch == '\\') return "Unexpected char '\\\\'";
    if (ch == '\n') return "Unexpected char '\\n'";
    if (ch == '\r') return "Unexpected char '\\r'";
    if (ch == '\t') return "Unexpected char '\\t'";
    if (c < 0x20 || c == 0x7f) return fmt::format("Unexpected char '\\u{{{:x}}}'", unsigned(c));
    return fmt::format("Unexpected char '{}'", ch);
  }
  std::string utf8;
  auto u = static_cast<std::uint32_t>(c);
  if (u < 0x800) {
    utf8 += static_cast<char>(0xC0 | (u >> 6));
    utf8 += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    utf8 += static_cast<char>(0xE0 | (u >> 12));
    utf8 += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    utf8 += static_cast<char>(0xF0 | (u >> 18));
    utf8 += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    utf8 += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (u & 0x3F));
  }
  return fmt::format("Unexpected char '{}'", utf8);
}
std::string utf8_error(std::size_t valid_up_to) {
  return fmt::format("invalid utf-8 sequence of 1 bytes from index {}", valid_up_to);
}
std::string trailing_characters() { return "Non-whitespace trailing characters"; }
std::string exceeded_recursion_limit() { return "Exceeded recursion limit"; }
std::string expected_different_length(std::string_view expected, std::size_t found) {
  std::string count = found == 0   ? std::string("zero elements")
                      : found == 1 ? std::string("one element")
                                   : fmt::format("{} elements", found);
  return fmt::format("Expected {} but found {}", expected, count);
}
std::string invalid_value_for_type(std::string_view expected, std::string_view found) {
  return fmt::format("Expected {} but found {} instead", expected, found);
}
std::string no_such_enum_variant(std::span<const std::string_view> expected, std::string_view found,
                                 std::string_view enum_name) {
  if (enum_name.empty()) {
    return fmt::format("Unexpected enum variant named {}, {}", quoted(found),
                       one_of(expected, "variants"));
  }
  return fmt::format("Unexpected variant named {} in enum {}, {}", quoted(found),
                     quoted(enum_name), one_of(expected, "variants"));
}
std::string no_such_struct_field(std::span<const std::string_view> expected, std::string_view found,
                                 std::string_view struct_name) {
  std::string out = fmt::format("Unexpected field named {}", quoted(found));
  if (!struct_name.empty()) out += fmt::format(" in {}", quoted(struct_name));
  out += fmt::format(", {}", one_of(expected, "fields"));
  return out;
}
std::string missing_struct_field(std::string_view field, std::string_view struct_name) {
  std::string out = fmt::format("Unexpected missing field named {}", quoted(field));
  if (!struct_name.empty()) out += fmt::format(" in {}", quoted(struct_name));
  return out;
}
std::string duplicate_struct_field(std::string_view field, std::string_view struct_name) {
  std::string out = fmt::format("Unexpected duplicate field named {}", quoted(field));
  if (!struct_name.empty()) out += fmt::format(" in {}", quoted(struct_name));
  return out;
}
std::string invalid_escape(std::string_view what) { return std::string(what); }

}  // namespace ron_message

}  // namespace vantrell
