#include "base/serde/ron/ron_writer.h"

#include <fmt/format.h>

#include "base/serde/ron/text_forms.h"

namespace vantrell {

std::size_t RonWriter::indent_levels() const {
  std::size_t n = 0;
  for (const Frame& f : frames_) {
    if (f.kind == Kind::Struct || f.kind == Kind::List || f.kind == Kind::Map) ++n;
  }
  return n;
}

void RonWriter::new_line_and_indent(std::size_t levels) {
  out_ += '\n';
  for (std::size_t i = 0; i < levels; ++i) out_ += "    ";
}

void RonWriter::before_value() {
  if (frames_.empty()) return;
  Frame& f = frames_.back();
  switch (f.kind) {
    case Kind::List:
      if (f.count > 0) out_ += ',';
      if (pretty()) new_line_and_indent(indent_levels());
      break;
    case Kind::Map:
      if (!f.map_value) {
        if (f.count > 0) out_ += ',';
        if (pretty()) new_line_and_indent(indent_levels());
      }
      break;
    case Kind::Tuple:
      if (f.count > 0) out_ += pretty() ? ", " : ",";
      break;
    case Kind::Struct:  // `field()` wrote the separator and the name
    case Kind::Wrap:
      break;
  }
}

void RonWriter::after_value() {
  if (frames_.empty()) return;
  Frame& f = frames_.back();
  if (f.kind == Kind::Map) {
    if (!f.map_value) {
      out_ += pretty() ? ": " : ":";
      f.map_value = true;
      return;
    }
    f.map_value = false;
  }
  ++f.count;
}

void RonWriter::write_unit() {
  before_value();
  out_ += "()";
  after_value();
}

void RonWriter::write_bool(bool v) {
  before_value();
  out_ += v ? "true" : "false";
  after_value();
}

void RonWriter::write_i64(std::int64_t v) {
  before_value();
  out_ += fmt::format("{}", v);
  after_value();
}

void RonWriter::write_u64(std::uint64_t v) {
  before_value();
  out_ += fmt::format("{}", v);
  after_value();
}

void RonWriter::write_f64(double v) {
  before_value();
  out_ += ron_float_text(v);
  after_value();
}

void RonWriter::write_f32(float v) {
  before_value();
  out_ += ron_float_text(v);
  after_value();
}

void RonWriter::write_char(char32_t c) {
  before_value();
  append_ron_char(out_, c);
  after_value();
}

void RonWriter::write_string(std::string_view s) {
  before_value();
  append_ron_string(out_, s);
  after_value();
}

void RonWriter::write_ident(std::string_view name) {
  before_value();
  out_ += name;
  after_value();
}

void RonWriter::write_none() { write_ident("None"); }

std::expected<void, RonError> RonWriter::open(Kind kind, std::string_view prefix, char bracket) {
  if (budget_ == 0) {
    return std::unexpected(
        RonError{ron_message::exceeded_recursion_limit(), {}, {}, /*has_position=*/false});
  }
  --budget_;
  before_value();
  out_ += prefix;
  out_ += bracket;
  frames_.push_back(Frame{kind});
  return {};
}

void RonWriter::close(char bracket) {
  Frame f = frames_.back();
  frames_.pop_back();
  ++budget_;
  bool lined = f.kind == Kind::Struct || f.kind == Kind::List || f.kind == Kind::Map;
  if (lined && f.count > 0 && pretty()) {
    out_ += ',';
    new_line_and_indent(indent_levels());
  }
  out_ += bracket;
  after_value();
}

std::expected<void, RonError> RonWriter::begin_some() { return open(Kind::Wrap, "Some", '('); }
void RonWriter::end_some() { close(')'); }

std::expected<void, RonError> RonWriter::begin_newtype(std::string_view variant) {
  return open(Kind::Wrap, variant, '(');
}
void RonWriter::end_newtype() { close(')'); }

std::expected<void, RonError> RonWriter::begin_struct(std::string_view variant) {
  return open(Kind::Struct, variant, '(');
}

void RonWriter::field(std::string_view name) {
  Frame& f = frames_.back();
  if (f.count > 0) out_ += ',';
  if (pretty()) new_line_and_indent(indent_levels());
  out_ += name;
  out_ += pretty() ? ": " : ":";
}

void RonWriter::end_struct() { close(')'); }

std::expected<void, RonError> RonWriter::begin_tuple(std::string_view variant) {
  return open(Kind::Tuple, variant, '(');
}
void RonWriter::end_tuple() { close(')'); }

std::expected<void, RonError> RonWriter::begin_list() { return open(Kind::List, {}, '['); }
void RonWriter::end_list() { close(']'); }

std::expected<void, RonError> RonWriter::begin_map() { return open(Kind::Map, {}, '{'); }
void RonWriter::end_map() { close('}'); }

}  // namespace vantrell
