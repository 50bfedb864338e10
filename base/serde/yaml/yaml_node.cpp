#include "base/serde/yaml/yaml_node.h"

#include <yaml.h>

#include <fmt/format.h>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

namespace vantrell {

namespace {

YamlMark mark_of(const yaml_mark_t& m) {
  return YamlMark{static_cast<std::uint32_t>(m.line), static_cast<std::uint32_t>(m.column),
                  m.index};
}

std::string mark_text(const YamlMark& m) {
  return fmt::format("line {} column {}", m.line + 1, m.column + 1);
}

YamlScalarStyle style_of(yaml_scalar_style_t s) {
  switch (s) {
    case YAML_SINGLE_QUOTED_SCALAR_STYLE:
      return YamlScalarStyle::SingleQuoted;
    case YAML_DOUBLE_QUOTED_SCALAR_STYLE:
      return YamlScalarStyle::DoubleQuoted;
    case YAML_LITERAL_SCALAR_STYLE:
      return YamlScalarStyle::Literal;
    case YAML_FOLDED_SCALAR_STYLE:
      return YamlScalarStyle::Folded;
    default:
      return YamlScalarStyle::Plain;
  }
}

std::string text_of(const yaml_char_t* p) {
  return p ? reinterpret_cast<const char*>(p) : "";
}

struct ParserHandle {
  yaml_parser_t parser{};
  ParserHandle() { yaml_parser_initialize(&parser); }
  ~ParserHandle() { yaml_parser_delete(&parser); }
};

struct EventHandle {
  yaml_event_t event{};
  bool live = false;
  ~EventHandle() {
    if (live) yaml_event_delete(&event);
  }
};

YamlError parser_error(const yaml_parser_t& p) {
  YamlError e;
  e.problem = p.problem ? p.problem : "unknown error";
  if (p.problem_mark.line != 0 || p.problem_mark.column != 0) {
    e.problem_mark = mark_of(p.problem_mark);
  } else if (p.problem_offset != 0) {
    e.problem_mark = YamlMark{0, 0, p.problem_offset};
  }
  if (p.context) {
    e.context = p.context;
    YamlMark cm = mark_of(p.context_mark);
    if ((cm.line != 0 || cm.column != 0) && (!e.problem_mark || cm.line != e.problem_mark->line ||
                                             cm.column != e.problem_mark->column)) {
      e.context_mark = cm;
    }
  }
  return e;
}

}  // namespace

std::string YamlError::to_string() const {
  std::string out = problem;
  if (problem_mark) {
    if (problem_mark->line != 0 || problem_mark->column != 0) {
      out += " at " + mark_text(*problem_mark);
    } else if (problem_mark->index != 0) {
      out += fmt::format(" at position {}", problem_mark->index);
    }
  }
  if (!context.empty()) {
    out += ", " + context;
    if (context_mark) out += " at " + mark_text(*context_mark);
  }
  return out;
}

std::size_t YamlDocument::resolve_index(std::size_t i) const {
  // An alias names a node that was complete or open when it was met; a chain of aliases
  // never loops, since an alias never carries an anchor.
  while (nodes[i].kind == YamlNode::Kind::Alias) i = nodes[i].target;
  return i;
}

const YamlNode& YamlDocument::resolve(std::size_t i) const {
  return nodes[resolve_index(i)];
}

bool yaml_without_document(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  bool in_comment = false;
  for (char c : text) {
    if (in_comment) {
      if (c == '\n' || c == '\r') in_comment = false;
      continue;
    }
    if (c == '#') {
      in_comment = true;
    } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
      return false;
    }
  }
  return true;
}

std::expected<YamlDocument, YamlError> parse_yaml(std::string_view text) {
  auto handle = std::make_unique<ParserHandle>();
  yaml_parser_t& parser = handle->parser;
  yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()),
                               text.size());
  yaml_parser_set_encoding(&parser, YAML_UTF8_ENCODING);

  YamlDocument doc;
  std::map<std::string, std::size_t, std::less<>> anchors;
  std::vector<std::size_t> open;  // containers being filled
  int documents = 0;
  bool in_document = false;

  auto add_node = [&](YamlNode node) -> std::size_t {
    std::size_t index = doc.nodes.size();
    if (!node.anchor.empty()) anchors[node.anchor] = index;
    doc.nodes.push_back(std::move(node));
    if (!open.empty()) {
      doc.nodes[open.back()].children.push_back(index);
    } else {
      doc.root = index;
    }
    return index;
  };

  while (true) {
    EventHandle ev;
    if (!yaml_parser_parse(&parser, &ev.event)) return std::unexpected(parser_error(parser));
    ev.live = true;
    const yaml_event_t& e = ev.event;
    if (in_document) ++doc.event_count;
    switch (e.type) {
      case YAML_STREAM_START_EVENT:
      case YAML_NO_EVENT:
        break;
      case YAML_STREAM_END_EVENT:
        return doc;
      case YAML_DOCUMENT_START_EVENT:
        if (++documents > 1) {
          doc.more_documents = true;
          return doc;
        }
        in_document = true;
        doc.event_count = 1;
        break;
      case YAML_DOCUMENT_END_EVENT:
        in_document = false;
        break;
      case YAML_ALIAS_EVENT: {
        YamlNode node;
        node.kind = YamlNode::Kind::Alias;
        node.value = text_of(e.data.alias.anchor);
        node.start = mark_of(e.start_mark);
        node.end = mark_of(e.end_mark);
        auto it = anchors.find(node.value);
        if (it == anchors.end()) {
          return std::unexpected(YamlError{"unknown anchor", node.start, {}, {}});
        }
        node.target = it->second;
        add_node(std::move(node));
        break;
      }
      case YAML_SCALAR_EVENT: {
        YamlNode node;
        node.kind = YamlNode::Kind::Scalar;
        node.style = style_of(e.data.scalar.style);
        node.tag = text_of(e.data.scalar.tag);
        node.anchor = text_of(e.data.scalar.anchor);
        node.value.assign(reinterpret_cast<const char*>(e.data.scalar.value), e.data.scalar.length);
        node.start = mark_of(e.start_mark);
        node.end = mark_of(e.end_mark);
        add_node(std::move(node));
        break;
      }
      case YAML_SEQUENCE_START_EVENT:
      case YAML_MAPPING_START_EVENT: {
        YamlNode node;
        bool seq = e.type == YAML_SEQUENCE_START_EVENT;
        node.kind = seq ? YamlNode::Kind::Sequence : YamlNode::Kind::Mapping;
        node.tag = text_of(seq ? e.data.sequence_start.tag : e.data.mapping_start.tag);
        node.anchor = text_of(seq ? e.data.sequence_start.anchor : e.data.mapping_start.anchor);
        node.start = mark_of(e.start_mark);
        std::size_t index = add_node(std::move(node));
        open.push_back(index);
        break;
      }
      case YAML_SEQUENCE_END_EVENT:
      case YAML_MAPPING_END_EVENT:
        doc.nodes[open.back()].end = mark_of(e.end_mark);
        open.pop_back();
        break;
    }
  }
}

namespace yaml_scalar {

bool is_null(std::string_view t) {
  return t.empty() || t == "~" || t == "null" || t == "Null" || t == "NULL";
}

std::optional<bool> parse_bool(std::string_view t) {
  if (t == "true" || t == "True" || t == "TRUE") return true;
  if (t == "false" || t == "False" || t == "FALSE") return false;
  return std::nullopt;
}

bool digits_but_not_number(std::string_view t) {
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.remove_prefix(1);
  if (t.size() <= 1 || t[0] != '0') return false;
  for (char c : t.substr(1)) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

namespace {

std::optional<std::uint64_t> digits_in_base(std::string_view t, int base) {
  if (t.empty()) return std::nullopt;
  std::uint64_t v = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v, base);
  if (ec != std::errc() || ptr != t.data() + t.size()) return std::nullopt;
  return v;
}

// The magnitude of an integer without its sign, by the prefix rules.
std::optional<std::uint64_t> magnitude(std::string_view t) {
  for (auto [prefix, base] : {std::pair{"0x", 16}, std::pair{"0o", 8}, std::pair{"0b", 2}}) {
    if (t.starts_with(prefix)) {
      std::string_view rest = t.substr(2);
      if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) return std::nullopt;
      return digits_in_base(rest, base);
    }
  }
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) return std::nullopt;
  return digits_in_base(t, 10);
}

}  // namespace

std::optional<std::uint64_t> parse_unsigned(std::string_view t) {
  if (digits_but_not_number(t)) return std::nullopt;
  if (t.starts_with('+')) t.remove_prefix(1);
  return magnitude(t);
}

std::optional<std::int64_t> parse_negative(std::string_view t) {
  if (!t.starts_with('-') || digits_but_not_number(t)) return std::nullopt;
  auto m = magnitude(t.substr(1));
  if (!m) return std::nullopt;
  constexpr auto limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
  if (*m > limit) return std::nullopt;
  if (*m == 0) return std::nullopt;  // "-0" is read as the unsigned 0 first
  return static_cast<std::int64_t>(0 - *m);
}

std::optional<double> parse_float(std::string_view t) {
  std::string_view unsigned_part = t;
  if (t.starts_with('+')) {
    unsigned_part = t.substr(1);
    if (unsigned_part.starts_with('+') || unsigned_part.starts_with('-')) return std::nullopt;
  }
  if (unsigned_part == ".inf" || unsigned_part == ".Inf" || unsigned_part == ".INF") {
    return std::numeric_limits<double>::infinity();
  }
  if (t == "-.inf" || t == "-.Inf" || t == "-.INF") return -std::numeric_limits<double>::infinity();
  if (t == ".nan" || t == ".NaN" || t == ".NAN") return std::numeric_limits<double>::quiet_NaN();
  if (unsigned_part.empty()) return std::nullopt;
  // Decimal notation only: digits, one point, an exponent.
  std::string_view body = unsigned_part;
  if (body.starts_with('-')) body.remove_prefix(1);
  bool digits = false;
  std::size_t i = 0;
  while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
    ++i;
    digits = true;
  }
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
      ++i;
      digits = true;
    }
  }
  if (!digits) return std::nullopt;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
    std::size_t start = i;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i;
    if (i == start) return std::nullopt;
  }
  if (i != body.size()) return std::nullopt;
  std::string token(unsigned_part);
  if (token[0] == '-') token.erase(0, 1);
  double v = 0;
  auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
  if (ec == std::errc::result_out_of_range) {
    v = std::strtod(token.c_str(), nullptr);
  } else if (ec != std::errc()) {
    return std::nullopt;
  }
  if (!std::isfinite(v)) return std::nullopt;
  return unsigned_part.starts_with('-') ? -v : v;
}

bool is_ambiguous(std::string_view t) {
  static constexpr std::string_view kWords[] = {
      "~",     "null", "Null", "NULL", "true", "True", "TRUE", "false", "False",
      "FALSE", "y",    "Y",    "yes",  "Yes",  "YES",  "n",    "N",     "no",
      "No",    "NO",   "on",   "On",   "ON",   "off",  "Off",  "OFF"};
  if (t.empty()) return true;
  for (std::string_view w : kWords) {
    if (t == w) return true;
  }
  if (digits_but_not_number(t)) return true;
  if (parse_unsigned(t) || parse_negative(t) || parse_float(t)) return true;
  // Integers beyond 64 bits read back as numbers too.
  std::string_view digits = t;
  if (digits.starts_with('+') || digits.starts_with('-')) digits.remove_prefix(1);
  if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos) {
    return true;
  }
  return false;
}

}  // namespace yaml_scalar

}  // namespace vantrell
