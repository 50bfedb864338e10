// The YAML engine: a deserializer over the node tree of one document, guided by the type the
// core expects (plain scalars are typed by the YAML core schema, tags name enum cases), and a
// serializer onto the block-style writer.
//
// Errors carry the path of the failing node ("panes.links: ", "[0].name: ") and its place
// (" at line L column C", left out at line 1 column 1); a missing or repeated field is placed
// at the start of its mapping.

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/serde/content.h"
#include "base/serde/deserializer.h"
#include "base/serde/engine.h"
#include "base/serde/ron/text_forms.h"
#include "base/serde/serializer.h"
#include "base/serde/yaml/yaml_node.h"
#include "base/serde/yaml/yaml_writer.h"

namespace vantrell::serde {

namespace {

using Unexpected = std::unexpected<SerdeError>;

constexpr std::size_t kRecursionLimit = 128;
constexpr std::string_view kNullTag = "tag:yaml.org,2002:null";
constexpr std::string_view kTagWanted = "a YAML tag starting with '!'";

const TypeDesc* effective(const TypeDesc* d) {
  while (d) {
    if (d->kind == Kind::Box) {
      d = &d->elem();
    } else if (d->kind == Kind::Custom) {
      if (!d->base) return nullptr;
      d = &d->base();
    } else if (d->kind == Kind::Record && d->shape == Shape::Newtype) {
      d = &d->fields[0].type();
    } else {
      return d;
    }
  }
  return d;
}

bool has_case_tag(const YamlNode& n) {
  return n.tag.size() > 1 && n.tag[0] == '!';
}

bool is_null_scalar(const YamlNode& n) {
  if (n.kind != YamlNode::Kind::Scalar) return false;
  if (n.tag == kNullTag) return yaml_scalar::is_null(n.value);
  return n.tag.empty() && n.is_plain() && yaml_scalar::is_null(n.value);
}

bool is_empty_plain(const YamlNode& n) {
  return n.kind == YamlNode::Kind::Scalar && n.tag.empty() && n.is_plain() && n.value.empty();
}

// An empty plain scalar, or the empty content of a case's tag (`!FinRes` with no value): the
// tag is set aside, so the content is an empty plain scalar too.
bool is_empty_content(const YamlNode& n, bool as_content) {
  if (!as_content) return is_empty_plain(n);
  return n.kind == YamlNode::Kind::Scalar && n.is_plain() && n.value.empty();
}

class YamlDeserializer final : public Deserializer {
 public:
  explicit YamlDeserializer(const YamlDocument& doc) : doc_(doc) {
    alias_budget_ = 100 * std::max<std::size_t>(doc.event_count, 1);
  }

  Road road() const override { return Road::Yaml; }

  std::expected<Token, SerdeError> next(const TypeDesc* hint) override {
    std::size_t before = frames_.size();
    auto t = step(hint);
    if (!t) return Unexpected(t.error());
    opened_last_ = frames_.size() > before;
    return t;
  }

  Status skip(const Token& first) override {
    // A container that is skipped is not walked: its frame is dropped whole.
    if (first.tok != Tok::SeqBegin && first.tok != Tok::MapBegin) return {};
    if (!frames_.empty()) {
      frames_.pop_back();
      --depth_;
      advance();
    }
    return {};
  }

  void locate(SerdeError& e) const override {
    const std::string& m = e.message();
    bool duplicate = e.detail_if<SerdeError::DuplicateField>() != nullptr;
    bool missing = e.detail_if<SerdeError::MissingField>() != nullptr;
    std::size_t node = last_node_;
    std::string path;
    if (duplicate && !frames_.empty()) {
      node = frames_.back().node;
      path = path_of(frames_.size() - 1);
    } else if (missing && closed_node_ != YamlDocument::kNone) {
      node = closed_node_;
      path = path_of(frames_.size());
    } else {
      // An error on a container's first token belongs to the container, not to its items.
      path = path_of(frames_.size() - (opened_last_ && !frames_.empty() ? 1 : 0));
    }
    std::string text = path == "." ? m : fmt::format("{}: {}", path, m);
    SerdeError out = e.with_message(std::move(text));
    if (node != YamlDocument::kNone) {
      const YamlMark& mark = doc_.node(node).start;
      if (mark.line != 0 || mark.column != 0) out.set_position(mark.line + 1, mark.column + 1);
    }
    e = std::move(out);
  }

 private:
  struct Frame {
    std::size_t node;     // the container node (resolved)
    std::size_t pos = 0;  // the next child
    bool mapping = false;
    bool empty = false;  // an empty scalar read as a container
    // A tagged node read as the one-entry map {Tag: content}: 0 key, 1 content, 2 end.
    int tagged = -1;
    std::string key;  // the key of the entry being read (for the path)
    std::size_t index = 0;
    std::string outer;  // tagged: the enum's name, for the nested-enum error
    // Buffered for a tagged or untagged enum: every scalar below, keys included, is typed by
    // how it is written (a key `1` is the integer 1, not the text).
    bool content = false;
  };

  bool in_content() const { return !frames_.empty() && frames_.back().content; }

  std::size_t resolve(std::size_t i) {
    while (doc_.node(i).kind == YamlNode::Kind::Alias) {
      if (alias_budget_ == 0) {
        repetition_exceeded_ = true;
        return i;
      }
      --alias_budget_;
      i = doc_.node(i).target;
    }
    return i;
  }

  std::string path_of(std::size_t frames) const {
    std::string path = ".";
    for (std::size_t i = 0; i < frames; ++i) {
      const Frame& f = frames_[i];
      if (f.tagged >= 0) continue;
      if (f.mapping) {
        if (f.key.empty() && f.pos == 0) continue;
        path = path == "." ? f.key : path + "." + f.key;
      } else if (!f.empty) {
        path += fmt::format("[{}]", f.index);
      }
    }
    return path;
  }

  // Moves the innermost frame past the child just read.
  void advance() {
    if (frames_.empty()) return;
    Frame& f = frames_.back();
    if (f.tagged >= 0) {
      if (f.tagged == 1) f.tagged = 2;
      return;
    }
    f.pos += 1;
  }

  SerdeError fail(SerdeError e) { return e; }

  std::expected<Token, SerdeError> open(std::size_t node, bool mapping, Token t) {
    if (depth_ >= kRecursionLimit) return Unexpected(SerdeError("recursion limit exceeded"));
    ++depth_;
    Frame f{.node = node, .mapping = mapping};
    f.content = in_content() || opening_content_;
    opening_content_ = false;
    frames_.push_back(std::move(f));
    return t;
  }

  std::expected<Token, SerdeError> open_empty(std::size_t node, bool mapping) {
    if (depth_ >= kRecursionLimit) return Unexpected(SerdeError("recursion limit exceeded"));
    ++depth_;
    frames_.push_back(Frame{.node = node, .mapping = mapping, .empty = true});
    return mapping ? Token::map(0) : Token::seq(0);
  }

  std::expected<Token, SerdeError> step(const TypeDesc* hint) {
    if (frames_.empty()) {
      if (root_done_) return Unexpected(SerdeError("EOF while parsing a value"));
      root_done_ = true;
      return node_token(doc_.root, hint);
    }
    Frame& f = frames_.back();
    if (f.tagged >= 0) {
      if (f.tagged == 0) {
        f.tagged = 1;
        last_node_ = f.node;
        const YamlNode& n = doc_.node(f.node);
        text_ = n.tag.substr(1);
        return Token::str(text_);
      }
      if (f.tagged == 1) return tagged_content(f, hint);
      return close();
    }
    const YamlNode& c = doc_.node(f.node);
    if (f.empty || f.pos >= c.children.size()) return close();
    std::size_t child = c.children[f.pos];
    if (f.mapping) {
      bool is_key = f.pos % 2 == 0;
      if (is_key) {
        const YamlNode& k = doc_.resolve(child);
        f.key = k.kind == YamlNode::Kind::Scalar ? k.value : "?";
        f.index = f.pos / 2;
      }
    } else {
      f.index = f.pos;
    }
    return node_token(child, hint);
  }

  std::expected<Token, SerdeError> close() {
    Frame f = std::move(frames_.back());
    frames_.pop_back();
    --depth_;
    closed_node_ = f.node;
    last_node_ = f.node;
    advance();
    return Token::end();
  }

  // The tag of a case is read; now its content: the same node without the tag.
  std::expected<Token, SerdeError> tagged_content(Frame& f, const TypeDesc* hint) {
    std::size_t node = f.node;
    const TypeDesc* d = effective(hint);
    const YamlNode& n = doc_.node(node);
    if (d &&
        (d->kind == Kind::Enum || (d->kind == Kind::Variant && d->tagging == Tagging::External))) {
      if (n.kind != YamlNode::Kind::Scalar || n.value.empty()) {
        std::string where = f.outer.empty() ? fmt::format("!{}", n.tag.substr(1))
                                            : fmt::format("{}::{}", f.outer, n.tag.substr(1));
        return Unexpected(SerdeError(
            fmt::format("deserializing nested enum in {} from YAML is not supported yet", where)));
      }
    }
    last_node_ = node;
    return untagged_token(node, hint, /*as_content=*/true);
  }

  std::expected<Token, SerdeError> node_token(std::size_t index, const TypeDesc* hint) {
    std::size_t i = resolve(index);
    if (repetition_exceeded_) return Unexpected(SerdeError("repetition limit exceeded"));
    last_node_ = i;
    const YamlNode& n = doc_.node(i);
    const TypeDesc* d = effective(hint);
    bool key_position = !frames_.empty() && frames_.back().mapping && frames_.back().tagged < 0 &&
                        frames_.back().pos % 2 == 0 && !frames_.back().content;
    if (!key_position && d && (d->kind == Kind::Enum || d->kind == Kind::Variant) &&
        (d->kind == Kind::Enum || d->tagging == Tagging::External)) {
      return enum_token(i, *d);
    }
    if (has_case_tag(n) && !key_position) {
      if (d && d->kind == Kind::Optional) {
        // An optional enum case: the tag stays with the inner value.
        return enum_or_content(i, &d->elem());
      }
      // A tagged value outside an enum reads as the one-entry map {Tag: content}.
      if (depth_ >= kRecursionLimit) return Unexpected(SerdeError("recursion limit exceeded"));
      ++depth_;
      frames_.push_back(Frame{.node = i, .tagged = 0});
      return Token::map(1);
    }
    opening_content_ = d && d->kind == Kind::Variant;
    return untagged_token(i, hint, false);
  }

  std::expected<Token, SerdeError> enum_or_content(std::size_t i, const TypeDesc* hint) {
    const TypeDesc* d = effective(hint);
    if (d && (d->kind == Kind::Enum || d->kind == Kind::Variant)) return enum_token(i, *d);
    return untagged_token(i, hint, false);
  }

  std::expected<Token, SerdeError> enum_token(std::size_t i, const TypeDesc& d) {
    const YamlNode& n = doc_.node(i);
    if (has_case_tag(n)) {
      std::string name = n.tag.substr(1);
      if (d.kind == Kind::Enum) {
        if (n.kind != YamlNode::Kind::Scalar) {
          return Unexpected(SerdeError::invalid_type(
              n.kind == YamlNode::Kind::Mapping ? found::kMap : found::kSequence, "unit"));
        }
        if (!yaml_scalar::is_null(n.value) || n.style != YamlScalarStyle::Plain) {
          // A case without data takes only an empty or null value.
          return Unexpected(SerdeError::invalid_value(found::string(n.value), "null"));
        }
        text_ = std::move(name);
        advance();
        return Token::str(text_);
      }
      if (depth_ >= kRecursionLimit) return Unexpected(SerdeError("recursion limit exceeded"));
      ++depth_;
      frames_.push_back(Frame{.node = i, .tagged = 0, .outer = d.name});
      return Token::map(1);
    }
    if (n.kind == YamlNode::Kind::Mapping) {
      return Unexpected(SerdeError::invalid_type(found::kMap, kTagWanted));
    }
    if (n.kind == YamlNode::Kind::Sequence) {
      return Unexpected(SerdeError::invalid_type(found::kSequence, kTagWanted));
    }
    if (d.kind == Kind::Variant && is_null_scalar(n) && n.value.empty()) {
      return untagged_token(i, nullptr, false);
    }
    text_ = n.value;
    advance();
    return Token::str(text_);
  }

  std::expected<Token, SerdeError> untagged_token(std::size_t i, const TypeDesc* hint,
                                                  bool as_content) {
    const YamlNode& n = doc_.node(i);
    const TypeDesc* d = effective(hint);
    bool key_position = !as_content && !frames_.empty() && frames_.back().mapping &&
                        frames_.back().tagged < 0 && frames_.back().pos % 2 == 0 &&
                        !frames_.back().content;
    const bool opening = std::exchange(opening_content_, false);
    if (n.kind == YamlNode::Kind::Mapping) {
      opening_content_ = opening;
      return open(i, true, Token::map(n.entry_count()));
    }
    if (n.kind == YamlNode::Kind::Sequence) {
      if (d && d->kind == Kind::Record && d->shape == Shape::Struct) {
        return Unexpected(SerdeError::invalid_type(found::kSequence, d->expecting));
      }
      opening_content_ = opening;
      return open(i, false, Token::seq(n.children.size()));
    }
    // A scalar.
    if (key_position || !d) {
      Token t = key_position ? Token::str(n.value) : scalar_any(n);
      advance();
      return t;
    }
    switch (d->kind) {
      case Kind::String:
        if (n.tag == kNullTag) break;
        advance();
        return Token::str(n.value);
      case Kind::Optional:
        if (n.tag == kNullTag && !yaml_scalar::is_null(n.value)) {
          return Unexpected(SerdeError::invalid_value(found::string(n.value), "null"));
        }
        if (is_null_scalar(n)) {
          advance();
          return Token::null();
        }
        return untagged_token(i, &d->elem(), as_content);
      case Kind::Record:
        if (d->shape == Shape::Struct && is_empty_content(n, as_content)) {
          return open_empty(i, true);
        }
        break;
      case Kind::Map:
        if (is_empty_plain(n)) return open_empty(i, true);
        break;
      case Kind::Seq:
      case Kind::Set:
        if (is_empty_plain(n)) return open_empty(i, false);
        break;
      case Kind::Unit:
        // The content of a case's tag without data (`!All`, `!All ~`): the tag is read.
        if (as_content && n.is_plain() && yaml_scalar::is_null(n.value)) {
          advance();
          return Token::unit();
        }
        if (as_content && n.kind == YamlNode::Kind::Scalar) {
          // A case without data takes only an empty or null value.
          return Unexpected(SerdeError::invalid_value(found::string(n.value), "null"));
        }
        break;
      default:
        break;
    }
    Token t = scalar_any(n);
    advance();
    return t;
  }

  // A scalar by the core schema: plain scalars by their text, quoted ones as text.
  Token scalar_any(const YamlNode& n) {
    if (!n.is_plain() && n.tag.empty()) return Token::str(n.value);
    std::string_view v = n.value;
    if (n.tag == kNullTag || (n.tag.empty() && yaml_scalar::is_null(v))) return Token::unit();
    if (n.tag == "tag:yaml.org,2002:str") return Token::str(v);
    if (auto b = yaml_scalar::parse_bool(v)) return Token::boolean(*b);
    if (auto u = yaml_scalar::parse_unsigned(v)) return Token::uint(*u);
    if (auto s = yaml_scalar::parse_negative(v)) return Token::sint(*s);
    if (!yaml_scalar::digits_but_not_number(v)) {
      if (auto f = yaml_scalar::parse_float(v)) return Token::floating(*f);
    }
    return Token::str(v);
  }

  const YamlDocument& doc_;
  std::vector<Frame> frames_;
  std::size_t depth_ = 0;
  bool root_done_ = false;
  bool opening_content_ = false;  // the container opened next is buffered (Frame::content)
  std::size_t last_node_ = YamlDocument::kNone;
  std::size_t closed_node_ = YamlDocument::kNone;
  std::size_t alias_budget_;
  bool repetition_exceeded_ = false;
  bool opened_last_ = false;
  std::string text_;
};

class YamlSerializer final : public Serializer {
 public:
  bool writes_variant_tags() const override { return true; }
  explicit YamlSerializer(YamlWriter& w) : w_(w) {}

  void null() override { plain("null"); }
  void unit() override { plain("null"); }
  void boolean(bool v) override { plain(v ? "true" : "false"); }
  void integer(std::int64_t v, std::uint8_t) override { plain(fmt::format("{}", v)); }
  void unsigned_integer(std::uint64_t v, std::uint8_t) override { plain(fmt::format("{}", v)); }
  void floating(double v, std::uint8_t width) override {
    plain(width == 32 ? yaml_float_text(static_cast<float>(v)) : yaml_float_text(v));
  }
  void string(std::string_view v) override { w_.write_string(v, take_tag()); }
  void bytes(std::span<const std::byte> v) override {
    w_.begin_sequence(take_tag());
    for (std::byte b : v) w_.write_u64(static_cast<std::uint8_t>(b));
    w_.end_sequence();
  }

  void seq_begin(std::size_t, SeqKind) override { w_.begin_sequence(take_tag()); }
  void element() override {}
  void seq_end() override { w_.end_sequence(); }

  void map_begin(std::size_t) override { w_.begin_mapping(take_tag()); }
  void key() override {}
  void value() override {}
  void map_end() override { w_.end_mapping(); }

  void struct_begin(const TypeDesc&, std::size_t) override { w_.begin_mapping(take_tag()); }
  void field(std::string_view name) override { w_.write_string(name); }
  void struct_end() override { w_.end_mapping(); }

  // A unit case under a case's tag is that tag's scalar (`!Exchange Okx`); only a case with
  // data of its own cannot be nested.
  void unit_variant(const TypeDesc&, std::size_t, std::string_view name) override {
    w_.write_string(name, take_tag());
  }
  void variant_begin(const TypeDesc&, std::size_t, std::string_view name, Shape) override {
    if (!tag_.empty()) {
      nested();
      return;
    }
    tag_.assign(1, '!');
    tag_.append(name);
  }
  void variant_end() override { tag_.clear(); }

 private:
  std::string take_tag() { return std::exchange(tag_, {}); }
  void plain(std::string_view text) { w_.write_scalar(text, YamlScalarStyle::Plain, take_tag()); }
  void nested() {
    fail(SerdeError("serializing nested enums in YAML is not supported yet",
                    SerdeError::Kind::Unsupported));
  }

  YamlWriter& w_;
  std::string tag_;
};

// libyaml slows down badly on deeply nested flow collections, so the text is scanned for
// flow brackets first: input whose flow nesting exceeds the engine's limit is refused before
// libyaml sees it. Brackets inside quoted scalars, comments and block scalars do not count;
// so the scan refuses nothing that the engine would read. Returns the 1-based line and column
// of the first bracket past the limit.
std::optional<std::pair<std::size_t, std::size_t>> flow_nesting_exceeded(std::string_view text,
                                                                         std::size_t limit) {
  std::size_t depth = 0;
  std::size_t line = 1;
  std::size_t line_start = 0;
  // The last significant character of the line so far (0 at the line's start).
  char last = 0;
  // Outside flow collections: whether the next character may start a node.
  bool expect_node = true;
  std::size_t line_indent = 0;
  bool indent_done = false;
  // Skipping the body of a block scalar: lines indented deeper than this are content.
  std::optional<std::size_t> block_parent;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') {
      ++line;
      line_start = i + 1;
      last = 0;
      expect_node = true;
      line_indent = 0;
      indent_done = false;
      continue;
    }
    if (!indent_done) {
      if (c == ' ') {
        ++line_indent;
        continue;
      }
      indent_done = true;
      if (block_parent) {
        if (c != '\r' && c != '\t' && line_indent > *block_parent) {
          // A content line of the block scalar: skip to its end.
          while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
          continue;
        }
        if (c != '\r' && c != '\t') block_parent.reset();
      }
    }
    if (c == ' ' || c == '\t' || c == '\r') continue;
    bool after_blank = i > 0 && (text[i - 1] == ' ' || text[i - 1] == '\t');
    bool next_blank = i + 1 >= text.size() || text[i + 1] == ' ' || text[i + 1] == '\t' ||
                      text[i + 1] == '\r' || text[i + 1] == '\n';
    // Outside flow collections a node starts only at the line's start or after the
    // indicators "- " and "? " there, or after ": "; any other text is a plain scalar, whose
    // brackets and commas are text ("m |{{", "a:[[", "x - [[").
    bool node_start = depth > 0 ? (last == 0 || last == '[' || last == '{' || last == ',' ||
                                   last == ':' || last == '-' || last == '?')
                                : expect_node;
    if (c == '#' && (i == line_start || after_blank)) {
      while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
      continue;
    }
    if ((c == '\'' || c == '"') && node_start) {
      // A quoted scalar, possibly over several lines.
      char q = c;
      for (++i; i < text.size(); ++i) {
        if (text[i] == '\n') {
          ++line;
          line_start = i + 1;
        } else if (q == '"' && text[i] == '\\') {
          if (i + 1 < text.size() && text[i + 1] == '\n') {
            ++line;
            line_start = i + 2;
          }
          ++i;
        } else if (text[i] == q) {
          if (q == '\'' && i + 1 < text.size() && text[i + 1] == '\'') {
            ++i;
          } else {
            break;
          }
        }
      }
      last = q;
      if (depth == 0) expect_node = false;
      continue;
    }
    if ((c == '|' || c == '>') && depth == 0 && node_start) {
      block_parent = line_indent;
      while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
      continue;
    }
    if ((c == '[' || c == '{') && (node_start || depth > 0)) {
      if (++depth > limit) return std::pair{line, i - line_start + 1};
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
      if (depth == 0) expect_node = false;
    } else if (depth == 0) {
      if ((c == '-' || c == '?') && expect_node && next_blank) {
        // a sequence entry or a complex key: the node follows
      } else {
        expect_node = c == ':' && next_blank;
      }
    }
    last = c;
  }
  return std::nullopt;
}

// The nesting of the document as written: the root collection is level 1 and every mapping
// or sequence inside a collection one level deeper, block and flow alike. Values that the
// reader later skips count too, so a document is refused on its shape, not on the type read.
// Aliases are not followed here (the reader counts what it walks through them). Returns the
// 1-based line and column of the first collection past the limit.
std::optional<std::pair<std::size_t, std::size_t>> document_nesting_exceeded(
    const YamlDocument& doc, std::size_t limit) {
  if (doc.root == YamlDocument::kNone) return std::nullopt;
  // Nodes are stored in document order, so a parent always precedes its children.
  std::vector<std::size_t> level(doc.nodes.size(), 0);
  for (std::size_t i = doc.root; i < doc.nodes.size(); ++i) {
    const YamlNode& n = doc.nodes[i];
    if (n.kind != YamlNode::Kind::Sequence && n.kind != YamlNode::Kind::Mapping) continue;
    level[i] += 1;
    if (level[i] > limit) return std::pair{n.start.line + 1, n.start.column + 1};
    for (std::size_t c : n.children) level[c] = level[i];
  }
  return std::nullopt;
}

class YamlEngine final : public FormatEngine {
 public:
  Status read(std::string_view input, const TypeDesc& desc, void* out) const override {
    if (auto at = flow_nesting_exceeded(input, kRecursionLimit)) {
      SerdeError e("recursion limit exceeded");
      e.set_position(at->first, at->second);
      return Unexpected(std::move(e));
    }
    auto doc = parse_yaml(input);
    if (!doc) return Unexpected(SerdeError(doc.error().to_string(), SerdeError::Kind::Syntax));
    if (auto at = document_nesting_exceeded(*doc, kRecursionLimit)) {
      SerdeError e("recursion limit exceeded");
      e.set_position(at->first, at->second);
      return Unexpected(std::move(e));
    }
    if (doc->root == YamlDocument::kNone) {
      // An empty document (or one of comments only) is null to a reader that takes any
      // value, as tagged and untagged enums do, and a mapping without entries to a record
      // with named fields, so that each field takes its absent-value rule; every other
      // reader finds no value.
      if (desc.kind == Kind::Variant && desc.tagging != Tagging::External) {
        Content null_value;
        null_value.tok = Tok::Null;
        ContentDeserializer cd(null_value);
        return read_value(desc, out, cd);
      }
      if (desc.kind != Kind::Record || desc.shape != Shape::Struct) {
        return Unexpected(SerdeError("EOF while parsing a value", SerdeError::Kind::Eof));
      }
      doc = parse_yaml("{}");
      if (!doc) return Unexpected(SerdeError(doc.error().to_string(), SerdeError::Kind::Syntax));
    }
    YamlDeserializer de(*doc);
    if (auto st = read_value(desc, out, de); !st) return st;
    if (doc->more_documents) {
      return Unexpected(
          SerdeError("deserializing from YAML containing more than one document is not supported",
                     SerdeError::Kind::Syntax));
    }
    return {};
  }

  std::expected<std::string, SerdeError> write(const TypeDesc& desc,
                                               const void* value) const override {
    YamlWriter w;
    YamlSerializer s(w);
    write_value(desc, value, s);
    if (s.error()) return Unexpected(*s.error());
    auto text = w.finish();
    if (!text) return Unexpected(SerdeError(text.error().message, SerdeError::Kind::Unsupported));
    return std::move(*text);
  }
};

}  // namespace

const FormatEngine& yaml_engine() {
  static const YamlEngine engine;
  return engine;
}

}  // namespace vantrell::serde
