// The RON engine: a deserializer that turns RON syntax into the reader core's tokens, guided
// by the type the core expects (RON's forms depend on it: `Name(...)`, `Some(x)`, bare variant
// names), a serializer onto the pretty RON writer, and the engine that ties them together.
//
// Errors are RON's own: the reader's syntax errors come from the parser; the record-level
// errors of the core ("missing field `x`", "unknown variant ...", "invalid length ...") are
// reworded into RON's texts in `locate()`, and every error is shown as "line:column: message".

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/serde/deserializer.h"
#include "base/serde/engine.h"
#include "base/serde/ron/ron_compact.h"
#include "base/serde/ron/ron_parser.h"
#include "base/serde/ron/ron_writer.h"
#include "base/serde/serializer.h"

namespace vantrell::serde {

namespace {

using Unexpected = std::unexpected<SerdeError>;

// Descriptor wrappers that are invisible in RON's syntax.
const TypeDesc* effective(const TypeDesc* d) {
  while (d) {
    if (d->kind == Kind::Box) {
      d = &d->elem();
    } else if (d->kind == Kind::Custom) {
      if (!d->base) return nullptr;
      d = &d->base();
    } else {
      return d;
    }
  }
  return d;
}

class RonDeserializer final : public Deserializer {
 public:
  explicit RonDeserializer(RonParser& p) : p_(p) {}

  Road road() const override { return Road::Ron; }

  std::expected<Token, SerdeError> next(const TypeDesc* hint) override {
    enum_hint_ = nullptr;
    auto t = step(hint);
    if (!t) return Unexpected(raise(t.error()));
    return t;
  }

  Status begin_newtype(const TypeDesc& d) override {
    if (p_.extensions().unwrap_newtypes) return {};
    tok_start_ = p_.offset();
    if (auto st = open_named(d.name, /*struct_like=*/false); !st)
      return Unexpected(raise(st.error()));
    return {};
  }

  Status end_newtype(const TypeDesc&) override {
    if (p_.extensions().unwrap_newtypes) return {};
    if (auto st = close_paren(ron_message::expected_struct_like_end()); !st) {
      return Unexpected(raise(st.error()));
    }
    return {};
  }

  SerdeError excess_elements(std::optional<std::size_t>, std::size_t) override {
    std::string msg = element_closer_ == ']'   ? ron_message::expected_array_end()
                      : element_closer_ == '}' ? ron_message::expected_map_end()
                                               : ron_message::expected_struct_like_end();
    return raise(p_.error_at(std::move(msg), tok_start_));
  }

  SerdeError unit_expected(const Token&) override {
    return raise(p_.error_at(ron_message::expected_unit(), tok_start_));
  }

  void locate(SerdeError& e) const override {
    if (raised_ && e.message() == raised_message_) return;
    std::string text;
    std::size_t at = tok_end_;
    if (auto* d = e.detail_if<SerdeError::MissingField>()) {
      text = ron_message::missing_struct_field(d->key, last_closed_record_);
      at = tok_start_;
    } else if (auto* d = e.detail_if<SerdeError::DuplicateField>()) {
      text = ron_message::duplicate_struct_field(d->key, open_record());
    } else if (auto* d = e.detail_if<SerdeError::UnknownVariant>()) {
      std::vector<std::string_view> names;
      std::string_view enum_name;
      if (enum_hint_) {
        enum_name = enum_hint_->name;
        if (enum_hint_->kind == Kind::Enum) {
          for (auto& c : enum_hint_->cases) names.push_back(c.name);
        } else {
          for (auto& c : enum_hint_->alts) names.push_back(c.name);
        }
      }
      text = ron_message::no_such_enum_variant(names, d->name, enum_name);
    } else if (auto* d = e.detail_if<SerdeError::InvalidLength>()) {
      // "invalid length N, expected X" -> "Expected X but found N elements".
      text = ron_message::expected_different_length(d->expected, d->length);
      at = tok_start_;
    } else {
      text = e.message();
    }
    RonError re = p_.error_at(std::move(text), at);
    e = e.with_message(re.to_string());
  }

  // After the root value: every wrapper closed and only blanks and comments left.
  Status finish() {
    if (auto st = p_.end(); !st) return Unexpected(raise(st.error()));
    return {};
  }

 private:
  enum class FrameKind : std::uint8_t {
    Fields,      // `( name: value, ... )` given as a map
    Seq,         // `[ ... ]` or `( ... )` given as a sequence
    Map,         // `{ key: value, ... }`
    Wrap,        // `Some(` / `Name(` around one value: closed after the value
    EmptyMap,    // a record written `()` or `Name()`: a map without entries
    VariantMap,  // `Name(...)` given as the one-entry map {Name: content}
  };
  struct Frame {
    FrameKind kind;
    char closer = ')';
    std::size_t count = 0;
    bool at_value = false;              // Fields/Map: the next token is an entry's value
    std::string record;                 // Fields: the record's name for error texts
    const TypeDesc* content = nullptr;  // VariantMap: the case's content type
    Shape shape = Shape::Unit;          // VariantMap: the case's shape
    std::string_view name;              // VariantMap: the case name
    int state = 0;                      // VariantMap: 0 key, 1 content, 2 end
  };

  SerdeError raise(const RonError& e) {
    raised_ = true;
    raised_message_ = e.to_string();
    return SerdeError(raised_message_, SerdeError::Kind::Syntax);
  }
  SerdeError raise(SerdeError e) {
    // Errors made here already carry RON's wording and place.
    raised_ = true;
    raised_message_ = e.message();
    return e;
  }

  std::string open_record() const {
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
      if (it->kind == FrameKind::Fields || it->kind == FrameKind::EmptyMap) return it->record;
      if (it->kind != FrameKind::Wrap) break;
    }
    return {};
  }

  std::expected<void, RonError> open_named(std::string_view name, bool struct_like) {
    (void)struct_like;
    if (auto st = p_.consume_struct_name(name); !st) return std::unexpected(st.error());
    if (p_.peek() != '(') {
      if (p_.at_end()) return std::unexpected(p_.error(ron_message::eof()));
      return std::unexpected(p_.error(ron_message::expected_named_struct_like(name)));
    }
    if (auto st = p_.enter(); !st) return std::unexpected(st.error());
    if (auto st = p_.consume('('); !st) return std::unexpected(st.error());
    return {};
  }

  std::expected<void, RonError> close_paren(std::string message) {
    if (auto st = p_.comma(); !st) return std::unexpected(st.error());
    if (p_.peek() != ')') {
      if (p_.at_end()) return std::unexpected(p_.error(ron_message::eof()));
      return std::unexpected(p_.error(std::move(message)));
    }
    tok_start_ = p_.offset();
    if (auto st = p_.consume(')'); !st) return std::unexpected(st.error());
    p_.leave();
    return {};
  }

  std::expected<void, RonError> open(char bracket) {
    if (auto st = p_.enter(); !st) return std::unexpected(st.error());
    if (auto st = p_.consume(bracket); !st) return std::unexpected(st.error());
    return {};
  }

  // Called once a whole value has been read: closes the wrappers around it.
  std::expected<void, RonError> value_done() {
    while (!frames_.empty()) {
      Frame& f = frames_.back();
      if (f.kind == FrameKind::Wrap) {
        if (auto st = close_paren(f.closer == ')' ? ron_message::expected_option_end()
                                                  : ron_message::expected_struct_like_end());
            !st) {
          return st;
        }
        frames_.pop_back();
        continue;
      }
      if (f.kind == FrameKind::Map && f.state == 1) {
        // A map key ends with ":".
        auto colon = p_.consume(':');
        if (!colon) return std::unexpected(colon.error());
        if (!*colon) return std::unexpected(p_.error(ron_message::expected_map_colon()));
        f.state = 2;
      } else if (f.kind == FrameKind::Map && f.state == 2) {
        f.state = 0;
        ++f.count;
      } else if (f.kind == FrameKind::Fields) {
        if (f.at_value) {
          f.at_value = false;
          ++f.count;
        }
      } else if (f.kind == FrameKind::Seq) {
        ++f.count;
      } else if (f.kind == FrameKind::VariantMap && f.state == 1) {
        f.state = 2;
      }
      break;
    }
    return {};
  }

  std::expected<Token, SerdeError> scalar(Token t) {
    tok_end_ = p_.offset();
    if (auto st = value_done(); !st) return Unexpected(raise(st.error()));
    return t;
  }

  std::expected<Token, SerdeError> push(Frame f, Token t) {
    frames_.push_back(std::move(f));
    tok_end_ = p_.offset();
    return t;
  }

  // An element separator or the closing bracket of the innermost frame.
  std::expected<bool, RonError> at_close(Frame& f) {
    if (f.count > 0) {
      auto comma = p_.comma();
      if (!comma) return std::unexpected(comma.error());
      if (!*comma && p_.peek() != f.closer) {
        if (p_.at_end()) return std::unexpected(p_.error(ron_message::eof()));
        return std::unexpected(p_.error(ron_message::expected_comma()));
      }
    }
    if (p_.at_end()) return std::unexpected(p_.error(ron_message::eof()));
    return p_.peek() == f.closer;
  }

  std::expected<Token, SerdeError> close_frame() {
    Frame f = std::move(frames_.back());
    frames_.pop_back();
    tok_start_ = p_.offset();
    if (f.kind == FrameKind::Fields || f.kind == FrameKind::EmptyMap)
      last_closed_record_ = f.record;
    else
      last_closed_record_.clear();
    if (f.kind != FrameKind::EmptyMap && f.kind != FrameKind::VariantMap) {
      if (auto st = p_.consume(f.closer); !st) return Unexpected(raise(st.error()));
      p_.leave();
    }
    return scalar(Token::end());
  }

  std::expected<Token, SerdeError> step(const TypeDesc* hint) {
    tok_start_ = p_.offset();
    if (!frames_.empty()) {
      Frame& f = frames_.back();
      switch (f.kind) {
        case FrameKind::EmptyMap:
          return close_frame();
        case FrameKind::VariantMap:
          if (f.state == 0) {
            f.state = 1;
            return Token::str(f.name);
          }
          if (f.state == 1) return variant_content(f);
          return close_frame();
        case FrameKind::Fields:
          if (!f.at_value) {
            auto closing = at_close(f);
            if (!closing) return Unexpected(raise(closing.error()));
            if (*closing) return close_frame();
            tok_start_ = p_.offset();
            auto id = p_.identifier();
            if (!id) return Unexpected(raise(id.error()));
            tok_end_ = p_.offset();
            key_ = std::string(*id);
            auto colon = p_.consume(':');
            if (!colon) return Unexpected(raise(colon.error()));
            if (!*colon) return Unexpected(raise(p_.error(ron_message::expected_map_colon())));
            f.at_value = true;
            return Token::str(key_);
          }
          break;
        case FrameKind::Map:
          if (f.state == 0) {
            auto closing = at_close(f);
            if (!closing) return Unexpected(raise(closing.error()));
            if (*closing) return close_frame();
            element_closer_ = f.closer;
            f.state = 1;
            return value(hint);
          }
          break;
        case FrameKind::Seq: {
          auto closing = at_close(f);
          if (!closing) return Unexpected(raise(closing.error()));
          if (*closing) return close_frame();
          element_closer_ = f.closer;
          tok_start_ = p_.offset();
          break;
        }
        case FrameKind::Wrap:
          break;
      }
    }
    return value(hint);
  }

  std::expected<Token, SerdeError> finish_scalar(Token t) { return scalar(t); }

  std::expected<Token, SerdeError> value(const TypeDesc* hint) {
    tok_start_ = p_.offset();
    const TypeDesc* d = effective(hint);
    if (!d) return any();
    switch (d->kind) {
      case Kind::Bool: {
        auto b = p_.boolean();
        if (!b) return Unexpected(raise(b.error()));
        return finish_scalar(Token::boolean(*b));
      }
      case Kind::Int:
      case Kind::UInt:
        return integer(*d);
      case Kind::Float: {
        auto f = p_.floating();
        if (!f) return Unexpected(raise(f.error()));
        return finish_scalar(Token::floating(*f, d->width == 32 ? 32 : 64));
      }
      case Kind::String: {
        auto s = p_.string();
        if (!s) return Unexpected(raise(s.error()));
        text_ = std::move(*s);
        return finish_scalar(Token::str(text_));
      }
      case Kind::Bytes:
        if (p_.peek() == '[') return seq(']');
        return any();
      case Kind::Unit: {
        if (p_.peek() == '(' && p_.text().substr(p_.offset()).starts_with("()")) {
          if (auto st = p_.consume('('); !st) return Unexpected(raise(st.error()));
          if (auto st = p_.consume(')'); !st) return Unexpected(raise(st.error()));
          return finish_scalar(Token::unit());
        }
        return Unexpected(
            raise(p_.error(p_.at_end() ? ron_message::eof() : ron_message::expected_unit())));
      }
      case Kind::Optional:
        return option(*d);
      case Kind::Seq:
      case Kind::Set:
        if (p_.peek() != '[') {
          return Unexpected(
              raise(p_.error(p_.at_end() ? ron_message::eof() : ron_message::expected_array())));
        }
        return seq(']');
      case Kind::Map:
        if (p_.peek() != '{') {
          return Unexpected(
              raise(p_.error(p_.at_end() ? ron_message::eof() : ron_message::expected_map())));
        }
        if (auto st = open('{'); !st) return Unexpected(raise(st.error()));
        return push(Frame{.kind = FrameKind::Map, .closer = '}'}, Token::map());
      case Kind::Tuple:
        if (p_.peek() != '(') {
          return Unexpected(raise(
              p_.error(p_.at_end() ? ron_message::eof() : ron_message::expected_struct_like())));
        }
        return seq(')');
      case Kind::Record:
        return record(*d);
      case Kind::Enum: {
        auto id = p_.identifier();
        if (!id) return Unexpected(raise(id.error()));
        text_ = std::string(*id);
        auto t = finish_scalar(Token::str(text_));
        enum_hint_ = d;
        return t;
      }
      case Kind::Variant:
        if (d->tagging == Tagging::External) return variant(*d);
        return any();
      case Kind::Box:
      case Kind::Custom:
        break;
    }
    return any();
  }

  std::expected<Token, SerdeError> integer(const TypeDesc& d) {
    std::size_t start = p_.offset();
    if (p_.at_number() && p_.number_is_float()) {
      return Unexpected(raise(p_.error(ron_message::expected_integer())));
    }
    auto i = p_.integer();
    if (!i) return Unexpected(raise(i.error()));
    auto out_of_bounds = [&] {
      return Unexpected(raise(p_.error_span(ron_message::integer_out_of_bounds(), start)));
    };
    if (d.kind == Kind::UInt) {
      auto v = i->as_u64();
      if (!v) return out_of_bounds();
      if (d.width < 64 && *v > (std::uint64_t{1} << d.width) - 1) return out_of_bounds();
      return finish_scalar(Token::uint(*v, d.width));
    }
    auto v = i->as_i64();
    if (!v) return out_of_bounds();
    if (d.width < 64) {
      std::int64_t hi = (std::int64_t{1} << (d.width - 1)) - 1;
      if (*v > hi || *v < -hi - 1) return out_of_bounds();
    }
    return finish_scalar(Token::sint(*v, d.width));
  }

  std::expected<Token, SerdeError> seq(char closer) {
    if (auto st = open(closer == ']' ? '[' : '('); !st) return Unexpected(raise(st.error()));
    return push(Frame{.kind = FrameKind::Seq, .closer = closer}, Token::seq());
  }

  std::expected<Token, SerdeError> option(const TypeDesc& d) {
    if (p_.check_ident("None")) {
      (void)p_.consume_ident("None");
      return finish_scalar(Token::null());
    }
    if (p_.check_ident("Some")) {
      std::size_t save = p_.offset();
      (void)p_.consume_ident("Some");
      if (p_.peek() == '(') {
        if (auto st = open('('); !st) return Unexpected(raise(st.error()));
        frames_.push_back(Frame{.kind = FrameKind::Wrap, .closer = ')'});
        return value(&d.elem());
      }
      if (!p_.extensions().implicit_some) {
        return Unexpected(raise(p_.error(ron_message::expected_option())));
      }
      (void)save;
    }
    if (p_.extensions().implicit_some) return value(&d.elem());
    return Unexpected(
        raise(p_.error(p_.at_end() ? ron_message::eof() : ron_message::expected_option())));
  }

  std::expected<Token, SerdeError> record(const TypeDesc& d) {
    switch (d.shape) {
      case Shape::Newtype: {
        if (p_.extensions().unwrap_newtypes) return value(&d.fields[0].type());
        if (auto st = open_named(d.name, false); !st) return Unexpected(raise(st.error()));
        frames_.push_back(Frame{.kind = FrameKind::Wrap, .closer = ']'});
        return value(&d.fields[0].type());
      }
      case Shape::Unit: {
        if (p_.check_ident(d.name)) {
          (void)p_.consume_ident(d.name);
          return finish_scalar(Token::unit());
        }
        return value(&unit_desc());
      }
      case Shape::Tuple: {
        if (auto st = open_named(d.name, false); !st) return Unexpected(raise(st.error()));
        return push(Frame{.kind = FrameKind::Seq, .closer = ')'}, Token::seq());
      }
      case Shape::Struct:
        break;
    }
    if (auto st = open_named(d.name, true); !st) return Unexpected(raise(st.error()));
    if (p_.peek() == ')') {
      return push(Frame{.kind = FrameKind::Fields, .closer = ')', .record = d.name}, Token::map());
    }
    if (!p_.check_struct_fields()) {
      if (p_.at_identifier()) {
        // `Name(x ...)`: an identifier not followed by ":".
        auto probe = p_;
        (void)probe.identifier();
        return Unexpected(raise(probe.error(ron_message::expected_map_colon())));
      }
      return Unexpected(raise(p_.error(ron_message::expected_identifier())));
    }
    return push(Frame{.kind = FrameKind::Fields, .closer = ')', .record = d.name}, Token::map());
  }

  std::expected<Token, SerdeError> variant(const TypeDesc& d) {
    std::size_t start = p_.offset();
    auto id = p_.identifier();
    if (!id) return Unexpected(raise(id.error()));
    text_ = std::string(*id);
    tok_end_ = p_.offset();
    const VariantCase* c = nullptr;
    for (auto& alt : d.alts) {
      if (alt.name == text_) c = &alt;
      for (auto& a : alt.aliases) {
        if (a == text_) c = &alt;
      }
    }
    if (!c && !d.catch_all && p_.peek() == '(') {
      // An unknown name with content (`Full((...))`): refused at its name, before its
      // parentheses are taken for the enclosing value's.
      std::vector<std::string_view> names;
      for (auto& alt : d.alts) names.push_back(alt.name);
      return Unexpected(
          raise(p_.error_at(ron_message::no_such_enum_variant(names, text_, d.name), tok_end_)));
    }
    if (!c || c->shape == Shape::Unit) {
      auto t = finish_scalar(Token::str(text_));
      enum_hint_ = &d;
      return t;
    }
    (void)start;
    if (p_.peek() != '(') {
      return Unexpected(
          raise(p_.error(p_.at_end() ? ron_message::eof() : ron_message::expected_struct_like())));
    }
    if (auto st = open('('); !st) return Unexpected(raise(st.error()));
    Frame f{.kind = FrameKind::VariantMap};
    f.content = &c->type();
    f.shape = c->shape;
    f.name = c->name;
    enum_hint_ = &d;
    return push(std::move(f), Token::map(1));
  }

  // The content of `Name(...)` after its "(".
  std::expected<Token, SerdeError> variant_content(Frame& f) {
    const TypeDesc& at = *f.content;
    switch (f.shape) {
      case Shape::Newtype: {
        const TypeDesc* inner = at.kind == Kind::Record ? &at.fields[0].type() : &at;
        // The ")" of the case closes after its value, as a wrapper does.
        f.state = 1;
        const TypeDesc* target = effective(inner);
        if (p_.extensions().unwrap_variant_newtypes && target && target->kind == Kind::Record &&
            target->shape == Shape::Struct) {
          // `Name(field: value, ...)`: the case's parentheses hold the record's fields.
          if (p_.peek() != ')' && !p_.check_struct_fields()) {
            return Unexpected(raise(p_.error(ron_message::expected_identifier())));
          }
          return push(Frame{.kind = FrameKind::Fields, .closer = ')', .record = target->name},
                      Token::map());
        }
        frames_.push_back(Frame{.kind = FrameKind::Wrap, .closer = ']'});
        return value(inner);
      }
      case Shape::Tuple:
        // The "(" is open already: the items follow.
        return push(Frame{.kind = FrameKind::Seq, .closer = ')'}, Token::seq());
      case Shape::Struct:
        if (p_.peek() != ')' && !p_.check_struct_fields()) {
          return Unexpected(raise(p_.error(ron_message::expected_identifier())));
        }
        return push(Frame{.kind = FrameKind::Fields, .closer = ')', .record = {}}, Token::map());
      case Shape::Unit:
        break;
    }
    return Unexpected(raise(p_.error(ron_message::expected_unit())));
  }

  // A value read without knowing its type, as RON's own syntax tells it.
  std::expected<Token, SerdeError> any() {
    tok_start_ = p_.offset();
    if (p_.at_end()) return Unexpected(raise(p_.error(ron_message::eof())));
    char c = p_.peek();
    if (c == '(' || (p_.at_identifier() && !p_.check_ident("true") && !p_.check_ident("false") &&
                     !p_.check_ident("None") && !p_.check_ident("Some") && !p_.check_ident("inf") &&
                     !p_.check_ident("NaN"))) {
      if (c != '(') {
        auto id = p_.identifier();
        if (!id) return Unexpected(raise(id.error()));
        if (p_.peek() != '(') {
          text_ = std::string(*id);
          return finish_scalar(Token::str(text_));
        }
      }
      if (p_.text().substr(p_.offset()).starts_with("()")) {
        (void)p_.consume('(');
        (void)p_.consume(')');
        return finish_scalar(Token::unit());
      }
      if (auto st = open('('); !st) return Unexpected(raise(st.error()));
      if (p_.check_struct_fields()) {
        return push(Frame{.kind = FrameKind::Fields, .closer = ')'}, Token::map());
      }
      return push(Frame{.kind = FrameKind::Seq, .closer = ')'}, Token::seq());
    }
    if (c == '[') return seq(']');
    if (c == '{') {
      if (auto st = open('{'); !st) return Unexpected(raise(st.error()));
      return push(Frame{.kind = FrameKind::Map, .closer = '}'}, Token::map());
    }
    if (p_.at_string()) {
      auto s = p_.string();
      if (!s) return Unexpected(raise(s.error()));
      text_ = std::move(*s);
      return finish_scalar(Token::str(text_));
    }
    if (c == '\'') {
      auto ch = p_.character();
      if (!ch) return Unexpected(raise(ch.error()));
      char_text_.clear();
      append_utf8(char_text_, *ch);
      return finish_scalar(Token::str(char_text_));
    }
    if (p_.check_ident("true") || p_.check_ident("false")) {
      auto b = p_.boolean();
      if (!b) return Unexpected(raise(b.error()));
      return finish_scalar(Token::boolean(*b));
    }
    if (p_.check_ident("None")) {
      (void)p_.consume_ident("None");
      return finish_scalar(Token::null());
    }
    if (p_.check_ident("Some")) {
      (void)p_.consume_ident("Some");
      if (p_.peek() != '(') return Unexpected(raise(p_.error(ron_message::expected_option())));
      if (auto st = open('('); !st) return Unexpected(raise(st.error()));
      frames_.push_back(Frame{.kind = FrameKind::Wrap, .closer = ')'});
      return any();
    }
    if (p_.at_number()) {
      if (p_.number_is_float()) {
        auto f = p_.floating();
        if (!f) return Unexpected(raise(f.error()));
        return finish_scalar(Token::floating(*f));
      }
      auto i = p_.integer();
      if (!i) return Unexpected(raise(i.error()));
      if (auto u = i->as_u64()) return finish_scalar(Token::uint(*u));
      if (auto s = i->as_i64()) return finish_scalar(Token::sint(*s));
      return Unexpected(raise(p_.error_span(ron_message::integer_out_of_bounds(), tok_start_)));
    }
    return Unexpected(raise(p_.error(ron_message::unexpected_char(p_.peek_char()))));
  }

  RonParser& p_;
  std::vector<Frame> frames_;
  std::string key_;
  std::string text_;
  std::string char_text_;
  std::size_t tok_start_ = 0;
  std::size_t tok_end_ = 0;
  char element_closer_ = ')';
  const TypeDesc* enum_hint_ = nullptr;
  std::string last_closed_record_;
  bool raised_ = false;
  std::string raised_message_;
};

class RonSerializer final : public Serializer {
 public:
  explicit RonSerializer(RonWriter& w) : w_(w) {}

  void null() override {
    if (ok()) w_.write_none();
  }
  void some_begin() override { open(w_.begin_some()); }
  void some_end() override {
    close([&] { w_.end_some(); });
  }
  void unit() override {
    if (ok()) w_.write_unit();
  }
  void boolean(bool v) override {
    if (ok()) w_.write_bool(v);
  }
  void integer(std::int64_t v, std::uint8_t) override {
    if (ok()) w_.write_i64(v);
  }
  void unsigned_integer(std::uint64_t v, std::uint8_t) override {
    if (ok()) w_.write_u64(v);
  }
  void floating(double v, std::uint8_t width) override {
    if (!ok()) return;
    if (width == 32) {
      w_.write_f32(static_cast<float>(v));
    } else {
      w_.write_f64(v);
    }
  }
  void string(std::string_view v) override {
    if (ok()) w_.write_string(v);
  }
  void bytes(std::span<const std::byte> v) override {
    if (!open(w_.begin_list())) return;
    for (std::byte b : v) w_.write_u64(static_cast<std::uint8_t>(b));
    close([&] { w_.end_list(); });
  }

  void seq_begin(std::size_t, SeqKind kind) override {
    std::string name = std::move(pending_variant_);
    pending_variant_.clear();
    if (kind == SeqKind::Seq) {
      open(w_.begin_list());
      kinds_.push_back(']');
    } else {
      open(w_.begin_tuple(name));
      kinds_.push_back(')');
    }
  }
  void element() override {}
  void seq_end() override {
    char k = kinds_.empty() ? ']' : kinds_.back();
    if (!kinds_.empty()) kinds_.pop_back();
    close([&] {
      if (k == ']') {
        w_.end_list();
      } else {
        w_.end_tuple();
      }
    });
  }

  void map_begin(std::size_t) override { open(w_.begin_map()); }
  void key() override {}
  void value() override {}
  void map_end() override {
    close([&] { w_.end_map(); });
  }

  void struct_begin(const TypeDesc&, std::size_t) override {
    std::string name = std::move(pending_variant_);
    pending_variant_.clear();
    open(w_.begin_struct(name));
  }
  void field(std::string_view name) override {
    if (ok()) w_.field(name);
  }
  void struct_end() override {
    close([&] { w_.end_struct(); });
  }

  void newtype_begin(const TypeDesc&) override { open(w_.begin_newtype()); }
  void newtype_end() override {
    close([&] { w_.end_newtype(); });
  }

  void unit_variant(const TypeDesc&, std::size_t, std::string_view name) override {
    if (ok()) w_.write_ident(name);
  }
  void variant_begin(const TypeDesc&, std::size_t, std::string_view name, Shape shape) override {
    variant_shapes_.push_back(shape);
    if (shape == Shape::Newtype) {
      open(w_.begin_newtype(name));
    } else {
      pending_variant_ = std::string(name);
    }
  }
  void variant_end() override {
    Shape shape = variant_shapes_.empty() ? Shape::Unit : variant_shapes_.back();
    if (!variant_shapes_.empty()) variant_shapes_.pop_back();
    if (shape == Shape::Newtype) close([&] { w_.end_newtype(); });
  }

 private:
  bool ok() const { return !error(); }
  bool open(const std::expected<void, RonError>& st) {
    if (!ok()) {
      ++skipped_;
      return false;
    }
    if (!st) {
      fail(SerdeError(st.error().to_string(), SerdeError::Kind::Unsupported));
      ++skipped_;
      return false;
    }
    return true;
  }
  template <class F>
  void close(F&& f) {
    if (skipped_ > 0) {
      --skipped_;
      return;
    }
    f();
  }

  RonWriter& w_;
  std::string pending_variant_;
  std::vector<char> kinds_;
  std::vector<Shape> variant_shapes_;
  std::size_t skipped_ = 0;
};

class RonEngine final : public FormatEngine {
 public:
  Status read(std::string_view input, const TypeDesc& desc, void* out) const override {
    auto parser = RonParser::create(input);
    if (!parser)
      return Unexpected(SerdeError(parser.error().to_string(), SerdeError::Kind::Syntax));
    RonDeserializer de(*parser);
    if (auto st = read_value(desc, out, de); !st) return st;
    return de.finish();
  }

  std::expected<std::string, SerdeError> write(const TypeDesc& desc,
                                               const void* value) const override {
    RonWriter w(RonStyle::Pretty);
    RonSerializer s(w);
    write_value(desc, value, s);
    if (s.error()) return Unexpected(*s.error());
    return w.take();
  }
};

}  // namespace

const FormatEngine& ron_engine() {
  static const RonEngine engine;
  return engine;
}

std::expected<std::string, SerdeError> write_ron_compact(const TypeDesc& desc, const void* value) {
  RonWriter w(RonStyle::Compact);
  RonSerializer s(w);
  write_value(desc, value, s);
  if (s.error()) return Unexpected(*s.error());
  return w.take();
}

}  // namespace vantrell::serde
