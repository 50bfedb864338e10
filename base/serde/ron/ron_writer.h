#pragma once

// The RON writer: an event interface that lays the text out as the stores write it.
//
// Pretty style: "\n" line breaks, four blanks per level, one blank after ":", every record,
// list and map one element per line with a comma after each (the last too), tuple members on
// one line separated by ", ", no record names, no index comments, no number suffixes, no
// extension header, no final line break. Compact style: the same tokens with no blanks or line
// breaks and no trailing commas. Both refuse nesting deeper than the recursion limit.
//
// Usage: a value written inside a list, tuple or map starts a new element by itself; inside a
// record call `field(name)` before each value. In a map, values alternate key, value.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "base/serde/ron/ron_error.h"

namespace vantrell {

enum class RonStyle { Pretty, Compact };

class RonWriter {
 public:
  static constexpr std::size_t kDefaultRecursionLimit = 128;

  explicit RonWriter(RonStyle style = RonStyle::Pretty,
                     std::size_t recursion_limit = kDefaultRecursionLimit)
      : style_(style), budget_(recursion_limit) {}

  const std::string& text() const { return out_; }
  std::string take() { return std::move(out_); }

  // Scalars.
  void write_unit();  // ()
  void write_bool(bool v);
  void write_i64(std::int64_t v);
  void write_u64(std::uint64_t v);
  void write_f64(double v);
  void write_f32(float v);
  void write_char(char32_t c);
  void write_string(std::string_view s);
  // A bare identifier: a unit variant, or a record name where one is wanted.
  void write_ident(std::string_view name);
  void write_none();

  // Compounds. Each begin_* takes one level of the nesting budget.
  // `Some(` ... `)`.
  std::expected<void, RonError> begin_some();
  void end_some();
  // `(` value `)` for a newtype record, `Name(` value `)` for a newtype variant.
  std::expected<void, RonError> begin_newtype(std::string_view variant = {});
  void end_newtype();
  // `(` fields `)`, or `Name(` fields `)` for a struct variant.
  std::expected<void, RonError> begin_struct(std::string_view variant = {});
  void field(std::string_view name);
  void end_struct();
  // `(a, b)` or `Name(a, b)`.
  std::expected<void, RonError> begin_tuple(std::string_view variant = {});
  void end_tuple();
  std::expected<void, RonError> begin_list();
  void end_list();
  std::expected<void, RonError> begin_map();
  void end_map();

  std::size_t depth() const { return frames_.size(); }

 private:
  enum class Kind { Struct, List, Map, Tuple, Wrap };
  struct Frame {
    Kind kind;
    std::size_t count = 0;
    bool map_value = false;  // in a map: the next value is an entry's value
  };

  bool pretty() const { return style_ == RonStyle::Pretty; }
  void before_value();
  void after_value();
  std::expected<void, RonError> open(Kind kind, std::string_view prefix, char bracket);
  void close(char bracket);
  void new_line_and_indent(std::size_t levels);
  std::size_t indent_levels() const;

  RonStyle style_;
  std::size_t budget_;
  std::string out_;
  std::vector<Frame> frames_;
};

}  // namespace vantrell
