#include "base/serde/ron/ron_parser.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vantrell {

RonValue::RonValue() = default;
RonValue::RonValue(const RonValue&) = default;
RonValue::RonValue(RonValue&&) noexcept = default;
RonValue& RonValue::operator=(const RonValue&) = default;
RonValue& RonValue::operator=(RonValue&&) noexcept = default;
RonValue::~RonValue() = default;

#define RON_TRY(expr)                                            \
  do {                                                           \
    if (auto ron_try_result = (expr); !ron_try_result) {         \
      return std::unexpected(std::move(ron_try_result.error())); \
    }                                                            \
  } while (false)

namespace {

bool is_ident_first(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool is_ident_rest(char c) { return is_ident_first(c) || (c >= '0' && c <= '9'); }
bool is_raw_ident_char(char c) {
  return is_ident_rest(c) || c == '.' || c == '+' || c == '-';
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Decodes the UTF-8 sequence at `pos` (the text is known to be valid).
char32_t decode_at(std::string_view s, std::size_t pos, std::size_t* len) {
  auto b = static_cast<unsigned char>(s[pos]);
  if (b < 0x80) {
    *len = 1;
    return b;
  }
  int n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
  char32_t c = b & (0x7F >> n);
  for (int i = 1; i < n && pos + i < s.size(); ++i) {
    c = (c << 6) | (static_cast<unsigned char>(s[pos + i]) & 0x3F);
  }
  *len = n;
  return c;
}

// Pattern_White_Space.
std::size_t blank_length(std::string_view s, std::size_t pos) {
  char c = s[pos];
  if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') return 1;
  if (static_cast<unsigned char>(c) < 0x80) return 0;
  std::size_t len = 0;
  char32_t cp = decode_at(s, pos, &len);
  if (cp == 0x85 || cp == 0x200E || cp == 0x200F || cp == 0x2028 || cp == 0x2029) return len;
  return 0;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::size_t utf8_valid_prefix(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t n;
    std::uint32_t min;
    if ((b & 0xE0) == 0xC0) {
      n = 2;
      min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      n = 3;
      min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      n = 4;
      min = 0x10000;
    } else {
      return i;
    }
    if (i + n > s.size()) return i;
    std::uint32_t cp = b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
    i += n;
  }
  return i;
}

void append_utf8(std::string& out, char32_t c) {
  auto u = static_cast<std::uint32_t>(c);
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

std::optional<std::int64_t> RonInteger::as_i64() const {
  if (!negative) {
    if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(magnitude);
  }
  if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(0 - magnitude);
}

std::optional<std::uint64_t> RonInteger::as_u64() const {
  if (negative && magnitude != 0) return std::nullopt;
  return magnitude;
}

double RonInteger::as_double() const {
  double d = static_cast<double>(magnitude);
  return negative ? -d : d;
}

std::expected<RonParser, RonError> RonParser::create(std::string_view text,
                                                     std::size_t recursion_limit) {
  RonParser p(text, recursion_limit);
  std::size_t valid = utf8_valid_prefix(text);
  if (valid != text.size()) {
    return std::unexpected(p.error_at(ron_message::utf8_error(valid), valid));
  }
  RON_TRY(p.skip_ws());
  RON_TRY(p.read_extensions());
  return p;
}

RonPosition RonParser::position_at(std::size_t offset) const {
  RonPosition p;
  std::size_t i = 0;
  while (i < offset && i < text_.size()) {
    auto b = static_cast<unsigned char>(text_[i]);
    if (b == '\n') {
      ++p.line;
      p.column = 1;
    } else if ((b & 0xC0) != 0x80) {
      ++p.column;
    }
    ++i;
  }
  return p;
}

RonError RonParser::error(std::string message) const { return error_at(std::move(message), pos_); }

RonError RonParser::error_at(std::string message, std::size_t offset) const {
  RonPosition p = position_at(offset);
  return RonError{std::move(message), p, p};
}

RonError RonParser::error_span(std::string message, std::size_t start_offset) const {
  return RonError{std::move(message), position_at(start_offset), position_at(pos_)};
}

char32_t RonParser::peek_char() const {
  if (at_end()) return 0;
  std::size_t len;
  return decode_at(text_, pos_, &len);
}

std::expected<void, RonError> RonParser::skip_ws() {
  while (pos_ < text_.size()) {
    if (std::size_t n = blank_length(text_, pos_); n > 0) {
      pos_ += n;
      continue;
    }
    if (text_[pos_] == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
      while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      continue;
    }
    if (text_[pos_] == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
      pos_ += 2;
      int level = 1;
      while (level > 0) {
        if (pos_ >= text_.size()) return std::unexpected(error(ron_message::unclosed_block_comment()));
        if (text_.compare(pos_, 2, "/*") == 0) {
          ++level;
          pos_ += 2;
        } else if (text_.compare(pos_, 2, "*/") == 0) {
          --level;
          pos_ += 2;
        } else {
          ++pos_;
        }
      }
      continue;
    }
    if (text_[pos_] == '/') return std::unexpected(error(ron_message::unexpected_char('/')));
    break;
  }
  return {};
}

std::expected<void, RonError> RonParser::read_extensions() {
  while (peek() == '#') {
    std::size_t start = pos_;
    ++pos_;
    RON_TRY(skip_ws());
    bool ok = false;
    {
      auto bang = consume('!');
      if (!bang) return std::unexpected(bang.error());
      auto open = *bang ? consume('[') : std::expected<bool, RonError>(false);
      if (!open) return std::unexpected(open.error());
      auto enable = *open ? consume_ident("enable") : std::expected<bool, RonError>(false);
      if (!enable) return std::unexpected(enable.error());
      auto paren = *enable ? consume('(') : std::expected<bool, RonError>(false);
      if (!paren) return std::unexpected(paren.error());
      ok = *paren;
    }
    if (!ok) return std::unexpected(error_span(ron_message::expected_attribute(), start));
    while (peek() != ')') {
      std::size_t name_start = pos_;
      auto name = identifier();
      if (!name) return std::unexpected(name.error());
      if (*name == "unwrap_newtypes") {
        extensions_.unwrap_newtypes = true;
      } else if (*name == "implicit_some") {
        extensions_.implicit_some = true;
      } else if (*name == "unwrap_variant_newtypes") {
        extensions_.unwrap_variant_newtypes = true;
      } else if (*name == "explicit_struct_names") {
        extensions_.explicit_struct_names = true;
      } else {
        return std::unexpected(error_span(ron_message::no_such_extension(*name), name_start));
      }
      auto more = consume(',');
      if (!more) return std::unexpected(more.error());
      if (!*more) break;
    }
    auto close = consume(')');
    if (!close) return std::unexpected(close.error());
    auto bracket = close.value() ? consume(']') : std::expected<bool, RonError>(false);
    if (!bracket) return std::unexpected(bracket.error());
    if (!*close || !*bracket) return std::unexpected(error(ron_message::expected_attribute_end()));
  }
  return {};
}

std::expected<bool, RonError> RonParser::consume(char c) {
  if (peek() != c) return false;
  ++pos_;
  RON_TRY(skip_ws());
  return true;
}

std::optional<std::string_view> RonParser::peek_identifier() const {
  std::size_t i = pos_;
  if (i + 2 < text_.size() && text_[i] == 'r' && text_[i + 1] == '#' &&
      is_raw_ident_char(text_[i + 2])) {
    std::size_t start = i + 2;
    std::size_t end = start;
    while (end < text_.size() && is_raw_ident_char(text_[end])) ++end;
    return text_.substr(start, end - start);
  }
  if (i >= text_.size() || !is_ident_first(text_[i])) return std::nullopt;
  // `r"..."` and `b"..."` start strings, not identifiers.
  if ((text_[i] == 'r' || text_[i] == 'b') && i + 1 < text_.size() &&
      (text_[i + 1] == '"' || (text_[i] == 'r' && text_[i + 1] == '#'))) {
    return std::nullopt;
  }
  std::size_t end = i + 1;
  while (end < text_.size() && is_ident_rest(text_[end])) ++end;
  return text_.substr(i, end - i);
}

bool RonParser::check_ident(std::string_view word) const {
  if (text_.compare(pos_, word.size(), word) != 0) return false;
  std::size_t after = pos_ + word.size();
  return after >= text_.size() || !is_ident_rest(text_[after]);
}

std::expected<bool, RonError> RonParser::consume_ident(std::string_view word) {
  if (!check_ident(word)) return false;
  pos_ += word.size();
  RON_TRY(skip_ws());
  return true;
}

std::expected<std::string_view, RonError> RonParser::identifier() {
  auto id = peek_identifier();
  if (!id) {
    if (at_end()) return std::unexpected(error(ron_message::eof()));
    return std::unexpected(error(ron_message::expected_identifier()));
  }
  std::size_t raw = (text_.compare(pos_, 2, "r#") == 0 && id->data() != text_.data() + pos_) ? 2 : 0;
  pos_ += raw + id->size();
  RON_TRY(skip_ws());
  return *id;
}

std::expected<bool, RonError> RonParser::boolean() {
  if (check_ident("true")) {
    pos_ += 4;
    RON_TRY(skip_ws());
    return true;
  }
  if (check_ident("false")) {
    pos_ += 5;
    RON_TRY(skip_ws());
    return false;
  }
  if (at_end()) return std::unexpected(error(ron_message::eof()));
  return std::unexpected(error(ron_message::expected_boolean()));
}

bool RonParser::at_number() const {
  std::size_t i = pos_;
  if (i < text_.size() && (text_[i] == '+' || text_[i] == '-')) ++i;
  if (i >= text_.size()) return false;
  if (is_digit(text_[i])) return true;
  if (text_[i] == '.' && i + 1 < text_.size() && is_digit(text_[i + 1])) return true;
  return text_.compare(i, 3, "inf") == 0 || text_.compare(i, 3, "NaN") == 0;
}

bool RonParser::number_is_float() const {
  std::size_t i = pos_;
  if (i < text_.size() && (text_[i] == '+' || text_[i] == '-')) ++i;
  if (text_.compare(i, 3, "inf") == 0 || text_.compare(i, 3, "NaN") == 0) return true;
  if (text_.compare(i, 2, "0x") == 0 || text_.compare(i, 2, "0b") == 0 ||
      text_.compare(i, 2, "0o") == 0) {
    return false;
  }
  while (i < text_.size() && (is_digit(text_[i]) || text_[i] == '_')) ++i;
  return i < text_.size() && (text_[i] == '.' || text_[i] == 'e' || text_[i] == 'E');
}

std::expected<RonInteger, RonError> RonParser::integer() {
  std::size_t start = pos_;
  RonInteger out;
  if (peek() == '+' || peek() == '-') {
    out.negative = peek() == '-';
    ++pos_;
  }
  unsigned base = 10;
  if (text_.compare(pos_, 2, "0x") == 0) {
    base = 16;
  } else if (text_.compare(pos_, 2, "0b") == 0) {
    base = 2;
  } else if (text_.compare(pos_, 2, "0o") == 0) {
    base = 8;
  }
  if (base != 10) pos_ += 2;
  if (peek() == '_') return std::unexpected(error(ron_message::underscore_at_beginning()));
  std::size_t digits = 0;
  bool overflow = false;
  while (!at_end()) {
    char c = peek();
    if (c == '_') {
      ++pos_;
      continue;
    }
    int v = hex_value(c);
    if (v < 0 || static_cast<unsigned>(v) >= base) break;
    ++digits;
    if (out.magnitude > (std::numeric_limits<std::uint64_t>::max() - v) / base) overflow = true;
    out.magnitude = out.magnitude * base + v;
    ++pos_;
  }
  if (digits == 0) {
    pos_ = start;
    if (at_end()) return std::unexpected(error(ron_message::eof()));
    return std::unexpected(error(ron_message::expected_integer()));
  }
  if (base == 10 && !at_end() && (peek() == '.' || peek() == 'e' || peek() == 'E')) {
    std::size_t at = start;
    pos_ = start;
    return std::unexpected(error_at(ron_message::expected_integer(), at));
  }
  if (overflow) return std::unexpected(error_span(ron_message::integer_out_of_bounds(), start));
  RON_TRY(skip_ws());
  return out;
}

std::expected<double, RonError> RonParser::floating() {
  std::size_t start = pos_;
  bool negative = false;
  if (peek() == '+' || peek() == '-') {
    negative = peek() == '-';
    ++pos_;
  }
  double value;
  if (check_ident("inf")) {
    pos_ += 3;
    value = std::numeric_limits<double>::infinity();
  } else if (check_ident("NaN")) {
    pos_ += 3;
    value = std::numeric_limits<double>::quiet_NaN();
  } else {
    std::size_t body = pos_;
    bool underscore = false;
    auto digits = [&] {
      std::size_t n = 0;
      while (!at_end() && (is_digit(peek()) || peek() == '_')) {
        if (peek() == '_') underscore = true;
        ++pos_;
        ++n;
      }
      return n;
    };
    std::size_t n = digits();
    if (peek() == '.') {
      ++pos_;
      n += digits();
    }
    if (n > 0 && (peek() == 'e' || peek() == 'E')) {
      std::size_t save = pos_;
      ++pos_;
      if (peek() == '+' || peek() == '-') ++pos_;
      if (digits() == 0) pos_ = save;
    }
    if (n == 0) {
      pos_ = start;
      if (at_end()) return std::unexpected(error(ron_message::eof()));
      return std::unexpected(error(ron_message::expected_float()));
    }
    if (underscore) {
      pos_ = start;
      return std::unexpected(error(ron_message::float_underscore()));
    }
    std::string token(text_.substr(body, pos_ - body));
    auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec == std::errc::result_out_of_range) {
      // Overflow reads as infinity, underflow as zero, as in the usual float parsers.
      value = std::strtod(token.c_str(), nullptr);
    } else if (ec != std::errc() || ptr != token.data() + token.size()) {
      pos_ = start;
      return std::unexpected(error(ron_message::expected_float()));
    }
  }
  if (!at_end() && is_ident_rest(peek())) {
    pos_ = start;
    return std::unexpected(error(ron_message::expected_float()));
  }
  RON_TRY(skip_ws());
  return negative ? -value : value;
}

std::expected<std::uint32_t, RonError> RonParser::escape(bool in_string) {
  // The cursor stands after the backslash.
  std::size_t start = pos_ - 1;
  if (at_end()) return std::unexpected(error(ron_message::expected_string_end()));
  char c = text_[pos_++];
  switch (c) {
    case '"':
      return '"';
    case '\'':
      return '\'';
    case '\\':
      return '\\';
    case '/':
      return '/';
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    case '0':
      return 0;
    case 'x': {
      if (pos_ + 2 > text_.size()) {
        return std::unexpected(error_span(ron_message::invalid_escape("Non-hex digit found"), start));
      }
      int hi = hex_value(text_[pos_]);
      int lo = hex_value(text_[pos_ + 1]);
      if (hi < 0 || lo < 0) {
        return std::unexpected(error_span(ron_message::invalid_escape("Non-hex digit found"), start));
      }
      pos_ += 2;
      std::uint32_t v = static_cast<std::uint32_t>(hi * 16 + lo);
      if (v > 0x7F) {
        return std::unexpected(
            error_span(ron_message::invalid_escape("Non-ASCII character in \\x escape"), start));
      }
      return v;
    }
    case 'u': {
      std::uint32_t v = 0;
      if (peek() == '{') {
        ++pos_;
        int n = 0;
        while (!at_end() && peek() != '}') {
          int h = hex_value(peek());
          if (h < 0 || n == 6) {
            return std::unexpected(
                error_span(ron_message::invalid_escape("Non-hex digit found"), start));
          }
          v = v * 16 + h;
          ++n;
          ++pos_;
        }
        if (at_end() || n == 0) {
          return std::unexpected(
              error_span(ron_message::invalid_escape("Non-hex digit found"), start));
        }
        ++pos_;
      } else {
        for (int i = 0; i < 4; ++i) {
          int h = at_end() ? -1 : hex_value(peek());
          if (h < 0) {
            return std::unexpected(
                error_span(ron_message::invalid_escape("Non-hex digit found"), start));
          }
          v = v * 16 + h;
          ++pos_;
        }
      }
      if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
        return std::unexpected(error_span(ron_message::invalid_escape("Not a valid char"), start));
      }
      return v;
    }
    default:
      (void)in_string;
      pos_ = start;
      return std::unexpected(error(ron_message::invalid_escape("Unknown escape character")));
  }
}

bool RonParser::at_string() const {
  if (peek() == '"') return true;
  if (peek() == 'r' && pos_ + 1 < text_.size()) {
    std::size_t i = pos_ + 1;
    while (i < text_.size() && text_[i] == '#') ++i;
    return i < text_.size() && text_[i] == '"';
  }
  return false;
}

std::expected<std::string, RonError> RonParser::raw_string() {
  std::size_t start = pos_;
  ++pos_;  // r
  std::size_t hashes = 0;
  while (peek() == '#') {
    ++hashes;
    ++pos_;
  }
  ++pos_;  // "
  std::string closing;
  closing.reserve(hashes + 1);
  closing += '"';
  closing.append(hashes, '#');
  std::size_t end = text_.find(closing, pos_);
  if (end == std::string_view::npos) {
    pos_ = text_.size();
    return std::unexpected(error_span(ron_message::expected_string_end(), start));
  }
  std::string out(text_.substr(pos_, end - pos_));
  pos_ = end + closing.size();
  RON_TRY(skip_ws());
  return out;
}

std::expected<std::string, RonError> RonParser::string() {
  if (peek() == 'r' && at_string()) return raw_string();
  if (peek() != '"') {
    if (at_end()) return std::unexpected(error(ron_message::eof()));
    return std::unexpected(error(ron_message::expected_string()));
  }
  std::size_t start = pos_;
  ++pos_;
  std::string out;
  while (true) {
    if (at_end()) return std::unexpected(error_span(ron_message::expected_string_end(), start));
    char c = text_[pos_];
    if (c == '"') {
      ++pos_;
      break;
    }
    if (c == '\\') {
      ++pos_;
      auto v = escape(true);
      if (!v) return std::unexpected(v.error());
      append_utf8(out, *v);
      continue;
    }
    std::size_t next = text_.find_first_of("\"\\", pos_);
    if (next == std::string_view::npos) next = text_.size();
    out.append(text_.substr(pos_, next - pos_));
    pos_ = next;
  }
  RON_TRY(skip_ws());
  return out;
}

std::expected<char32_t, RonError> RonParser::character() {
  if (peek() != '\'') {
    if (at_end()) return std::unexpected(error(ron_message::eof()));
    return std::unexpected(error(ron_message::expected_char()));
  }
  std::size_t start = pos_;
  ++pos_;
  if (at_end()) return std::unexpected(error(ron_message::expected_char()));
  char32_t c;
  if (peek() == '\\') {
    ++pos_;
    auto v = escape(false);
    if (!v) return std::unexpected(v.error());
    c = *v;
  } else {
    std::size_t len;
    c = decode_at(text_, pos_, &len);
    pos_ += len;
  }
  if (peek() != '\'') {
    pos_ = start;
    return std::unexpected(error(ron_message::expected_char()));
  }
  ++pos_;
  RON_TRY(skip_ws());
  return c;
}

std::expected<void, RonError> RonParser::consume_struct_name(std::string_view name) {
  if (peek() == '(') return {};
  auto id = peek_identifier();
  if (!id) {
    if (at_end()) return std::unexpected(error(ron_message::eof()));
    return std::unexpected(error(ron_message::expected_named_struct_like(name)));
  }
  std::size_t start = pos_;
  auto got = identifier();
  if (!got) return std::unexpected(got.error());
  if (*got != name) {
    return std::unexpected(
        error_span(ron_message::expected_different_struct_name(name, *got), start));
  }
  return {};
}

bool RonParser::check_struct_fields() const {
  RonParser probe = *this;
  auto id = probe.identifier();
  if (!id) return false;
  return probe.peek() == ':';
}

std::expected<bool, RonError> RonParser::comma() {
  if (peek() == ',') {
    ++pos_;
    RON_TRY(skip_ws());
    return true;
  }
  return false;
}

std::expected<void, RonError> RonParser::enter() {
  if (budget_ == 0) return std::unexpected(error(ron_message::exceeded_recursion_limit()));
  --budget_;
  return {};
}

std::expected<void, RonError> RonParser::end() const {
  if (!at_end()) return std::unexpected(error(ron_message::trailing_characters()));
  return {};
}

std::expected<RonValue, RonError> RonParser::paren_value(RonValue v) {
  // The cursor stands at "(".
  RON_TRY(enter());
  RON_TRY(consume('('));
  if (v.text.empty() && peek() == ')') {
    RON_TRY(consume(')'));
    leave();
    v.kind = RonValue::Kind::Unit;
    return v;
  }
  if (peek() == ')' || check_struct_fields()) {
    v.kind = RonValue::Kind::Struct;
    while (peek() != ')') {
      RonPosition at = position();
      auto name = identifier();
      if (!name) return std::unexpected(name.error());
      std::string key(*name);
      auto colon = consume(':');
      if (!colon) return std::unexpected(colon.error());
      if (!*colon) return std::unexpected(error(ron_message::expected_map_colon()));
      auto field = value();
      if (!field) return std::unexpected(field.error());
      v.fields.emplace_back(std::move(key), std::move(*field));
      v.field_positions.push_back(at);
      auto more = comma();
      if (!more) return std::unexpected(more.error());
      if (!*more) break;
    }
  } else {
    v.kind = RonValue::Kind::Tuple;
    RON_TRY(items_until(')', v.items));
  }
  if (peek() != ')') {
    if (at_end()) return std::unexpected(error(ron_message::eof()));
    return std::unexpected(error(v.kind == RonValue::Kind::Struct
                                     ? ron_message::expected_struct_like_end()
                                     : ron_message::expected_comma()));
  }
  RON_TRY(consume(')'));
  leave();
  return v;
}

std::expected<void, RonError> RonParser::items_until(char close, std::vector<RonValue>& out) {
  while (peek() != close) {
    auto item = value();
    if (!item) return std::unexpected(item.error());
    out.push_back(std::move(*item));
    auto more = comma();
    if (!more) return std::unexpected(more.error());
    if (!*more) break;
  }
  return {};
}

std::expected<RonValue, RonError> RonParser::value() {
  RonValue v;
  v.position = position();
  if (at_end()) return std::unexpected(error(ron_message::eof()));
  char c = peek();
  if (c == '(') return paren_value(std::move(v));
  if (c == '[') {
    RON_TRY(enter());
    RON_TRY(consume('['));
    v.kind = RonValue::Kind::List;
    RON_TRY(items_until(']', v.items));
    if (peek() != ']') {
      if (at_end()) return std::unexpected(error(ron_message::eof()));
      return std::unexpected(error(ron_message::expected_array_end()));
    }
    RON_TRY(consume(']'));
    leave();
    return v;
  }
  if (c == '{') {
    RON_TRY(enter());
    RON_TRY(consume('{'));
    v.kind = RonValue::Kind::Map;
    while (peek() != '}') {
      auto key = value();
      if (!key) return std::unexpected(key.error());
      auto colon = consume(':');
      if (!colon) return std::unexpected(colon.error());
      if (!*colon) return std::unexpected(error(ron_message::expected_map_colon()));
      auto item = value();
      if (!item) return std::unexpected(item.error());
      v.entries.emplace_back(std::move(*key), std::move(*item));
      auto more = comma();
      if (!more) return std::unexpected(more.error());
      if (!*more) break;
    }
    if (peek() != '}') {
      if (at_end()) return std::unexpected(error(ron_message::eof()));
      return std::unexpected(error(ron_message::expected_map_end()));
    }
    RON_TRY(consume('}'));
    leave();
    return v;
  }
  if (at_string()) {
    auto s = string();
    if (!s) return std::unexpected(s.error());
    v.kind = RonValue::Kind::String;
    v.text = std::move(*s);
    return v;
  }
  if (c == '\'') {
    auto ch = character();
    if (!ch) return std::unexpected(ch.error());
    v.kind = RonValue::Kind::Char;
    v.character = *ch;
    return v;
  }
  if (at_number()) {
    if (number_is_float()) {
      auto f = floating();
      if (!f) return std::unexpected(f.error());
      v.kind = RonValue::Kind::Float;
      v.floating = *f;
    } else {
      auto i = integer();
      if (!i) return std::unexpected(i.error());
      v.kind = RonValue::Kind::Int;
      v.integer = *i;
    }
    return v;
  }
  auto id = peek_identifier();
  if (!id) return std::unexpected(error(ron_message::unexpected_char(peek_char())));
  bool raw = text_.compare(pos_, 2, "r#") == 0;
  if (!raw) {
    if (*id == "true" || *id == "false") {
      auto b = boolean();
      if (!b) return std::unexpected(b.error());
      v.kind = RonValue::Kind::Bool;
      v.boolean = *b;
      return v;
    }
    if (*id == "inf" || *id == "NaN") {
      auto f = floating();
      if (!f) return std::unexpected(f.error());
      v.kind = RonValue::Kind::Float;
      v.floating = *f;
      return v;
    }
    if (*id == "None") {
      RON_TRY(identifier());
      v.kind = RonValue::Kind::None;
      return v;
    }
    if (*id == "Some") {
      RON_TRY(identifier());
      if (peek() != '(') return std::unexpected(error(ron_message::expected_option()));
      RON_TRY(enter());
      RON_TRY(consume('('));
      auto inner = value();
      if (!inner) return std::unexpected(inner.error());
      RON_TRY(comma());
      if (peek() != ')') return std::unexpected(error(ron_message::expected_option_end()));
      RON_TRY(consume(')'));
      leave();
      v.kind = RonValue::Kind::Some;
      v.items.push_back(std::move(*inner));
      return v;
    }
  }
  auto name = identifier();
  if (!name) return std::unexpected(name.error());
  v.text = std::string(*name);
  if (peek() == '(') return paren_value(std::move(v));
  v.kind = RonValue::Kind::Ident;
  return v;
}

std::expected<void, RonError> RonParser::skip_value() {
  auto v = value();
  if (!v) return std::unexpected(v.error());
  return {};
}

std::expected<RonValue, RonError> parse_ron(std::string_view text, std::size_t recursion_limit) {
  auto parser = RonParser::create(text, recursion_limit);
  if (!parser) return std::unexpected(parser.error());
  auto v = parser->value();
  if (!v) return std::unexpected(v.error());
  RON_TRY(parser->end());
  return v;
}

}  // namespace vantrell
