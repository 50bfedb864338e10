// Our own JSON scanner: the reference reader for JSON text, used whenever the simdjson
// fast path fails, so that every error carries its exact text and place.
#include <charconv>
#include <cmath>
#include <cstring>

#include "base/serde/content.h"
#include "base/serde/json_text.h"

namespace vantrell::serde {

namespace {
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xc0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xe0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  }
}
}  // namespace

SerdeError JsonScanner::error_at(std::string msg, std::size_t index, SerdeError::Kind kind) const {
  SerdeError e(std::move(msg), kind);
  // Line and column of the byte at `index` (1-based column; column 0 on an empty line end).
  std::size_t line = 1, col = 0;
  std::size_t end = std::min(index + 1, in_.size());
  for (std::size_t i = 0; i < end; ++i) {
    if (in_[i] == '\n') {
      ++line;
      col = 0;
    } else {
      ++col;
    }
  }
  e.set_position(line, col);
  return e;
}

SerdeError JsonScanner::eof(std::string msg) const {
  SerdeError e = error_at(std::move(msg), in_.empty() ? 0 : in_.size() - 1, SerdeError::Kind::Eof);
  if (in_.empty()) e.set_position(1, 0);
  return e;
}

void JsonScanner::locate(SerdeError& e) const {
  if (last_ == 0) {
    e.set_position(1, 0);
    return;
  }
  SerdeError p = error_at("", last_ - 1, SerdeError::Kind::Data);
  e.set_position(p.line(), p.column());
}

SerdeError JsonScanner::excess_elements(std::optional<std::size_t>, std::size_t) {
  return trailing_;
}

void JsonScanner::skip_blanks() {
  while (pos_ < in_.size() && is_blank(in_[pos_])) ++pos_;
}

Status JsonScanner::finish() {
  skip_blanks();
  if (pos_ < in_.size()) return std::unexpected(error_at("trailing characters", pos_, SerdeError::Kind::Syntax));
  return {};
}

std::expected<Token, SerdeError> JsonScanner::next(const TypeDesc*) {
  skip_blanks();
  if (stack_.empty()) {
    if (started_) return std::unexpected(eof("EOF while parsing a value"));
    started_ = true;
    return value();
  }
  Frame& f = stack_.back();
  const char* eof_text = f.object ? "EOF while parsing an object" : "EOF while parsing a list";
  if (pos_ >= in_.size()) return std::unexpected(eof(eof_text));
  char c = in_[pos_];
  char close = f.object ? '}' : ']';
  if (f.object && f.state == State::Value) {
    if (c != ':') return std::unexpected(error_at("expected `:`", pos_, SerdeError::Kind::Syntax));
    ++pos_;
    skip_blanks();
    f.state = State::Next;
    return value();
  }
  if (f.state == State::First) {
    if (c == close) {
      last_ = ++pos_;
      stack_.pop_back();
      return Token::end();
    }
  } else {
    if (c == close) {
      last_ = ++pos_;
      stack_.pop_back();
      return Token::end();
    }
    if (c != ',') {
      return std::unexpected(error_at(f.object ? "expected `,` or `}`" : "expected `,` or `]`", pos_,
                                      SerdeError::Kind::Syntax));
    }
    std::size_t comma = pos_;
    ++pos_;
    skip_blanks();
    if (pos_ < in_.size() && in_[pos_] == close) {
      return std::unexpected(error_at("trailing comma", pos_, SerdeError::Kind::Syntax));
    }
    // Kept for a fixed-size reader that finds more elements than it takes.
    trailing_ = error_at("trailing characters", pos_ < in_.size() ? pos_ : comma, SerdeError::Kind::Syntax);
  }
  if (f.object) {
    if (pos_ >= in_.size()) return std::unexpected(eof(eof_text));
    if (in_[pos_] != '"') return std::unexpected(error_at("key must be a string", pos_, SerdeError::Kind::Syntax));
    f.state = State::Value;
    return string_token(true);
  }
  f.state = State::Next;
  if (pos_ >= in_.size()) return std::unexpected(eof(eof_text));
  return value();
}

std::expected<Token, SerdeError> JsonScanner::value() {
  if (pos_ >= in_.size()) return std::unexpected(eof("EOF while parsing a value"));
  char c = in_[pos_];
  auto literal = [&](std::string_view word) -> std::expected<void, SerdeError> {
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (pos_ + i >= in_.size()) return std::unexpected(eof("EOF while parsing a value"));
      if (in_[pos_ + i] != word[i]) return std::unexpected(error_at("expected ident", pos_ + i, SerdeError::Kind::Syntax));
    }
    pos_ += word.size();
    last_ = pos_;
    return {};
  };
  switch (c) {
    case 'n':
      if (auto r = literal("null"); !r) return std::unexpected(r.error());
      return Token::null();
    case 't':
      if (auto r = literal("true"); !r) return std::unexpected(r.error());
      return Token::boolean(true);
    case 'f':
      if (auto r = literal("false"); !r) return std::unexpected(r.error());
      return Token::boolean(false);
    case '"': return string_token(false);
    case '[':
    case '{': {
      if (stack_.size() >= kJsonDepthLimit) {
        return std::unexpected(error_at("recursion limit exceeded", pos_, SerdeError::Kind::Syntax));
      }
      last_ = ++pos_;
      stack_.push_back({c == '{', State::First});
      return c == '{' ? Token::map() : Token::seq();
    }
    default:
      if (c == '-' || (c >= '0' && c <= '9')) return number();
      return std::unexpected(error_at("expected value", pos_, SerdeError::Kind::Syntax));
  }
}

std::expected<Token, SerdeError> JsonScanner::number() {
  std::size_t start = pos_;
  bool neg = false;
  if (in_[pos_] == '-') {
    neg = true;
    ++pos_;
  }
  auto digit = [&](std::size_t i) { return i < in_.size() && in_[i] >= '0' && in_[i] <= '9'; };
  if (pos_ >= in_.size()) return std::unexpected(eof("EOF while parsing a value"));
  if (!digit(pos_)) return std::unexpected(error_at("invalid number", pos_, SerdeError::Kind::Syntax));
  if (in_[pos_] == '0') {
    ++pos_;
    if (digit(pos_)) return std::unexpected(error_at("invalid number", pos_, SerdeError::Kind::Syntax));
  } else {
    while (digit(pos_)) ++pos_;
  }
  bool is_float = false;
  if (pos_ < in_.size() && in_[pos_] == '.') {
    is_float = true;
    ++pos_;
    if (pos_ >= in_.size()) return std::unexpected(eof("EOF while parsing a value"));
    if (!digit(pos_)) return std::unexpected(error_at("invalid number", pos_, SerdeError::Kind::Syntax));
    while (digit(pos_)) ++pos_;
  }
  if (pos_ < in_.size() && (in_[pos_] == 'e' || in_[pos_] == 'E')) {
    is_float = true;
    ++pos_;
    if (pos_ < in_.size() && (in_[pos_] == '+' || in_[pos_] == '-')) ++pos_;
    if (pos_ >= in_.size()) return std::unexpected(eof("EOF while parsing a value"));
    if (!digit(pos_)) return std::unexpected(error_at("invalid number", pos_, SerdeError::Kind::Syntax));
    while (digit(pos_)) ++pos_;
  }
  last_ = pos_;
  const char* b = in_.data() + start;
  const char* e = in_.data() + pos_;
  if (!is_float) {
    if (neg) {
      std::int64_t v;
      auto r = std::from_chars(b, e, v);
      if (r.ec == std::errc() && r.ptr == e) return v == 0 ? Token::uint(0) : Token::sint(v);
    } else {
      std::uint64_t v;
      auto r = std::from_chars(b, e, v);
      if (r.ec == std::errc() && r.ptr == e) return Token::uint(v);
    }
  }
  double d = 0;
  auto r = std::from_chars(b, e, d);
  if (r.ec == std::errc::result_out_of_range || !std::isfinite(d)) {
    // Underflow reads as zero; overflow is refused.
    bool tiny = false;
    for (const char* p = b; p < e; ++p)
      if (*p == 'e' || *p == 'E') tiny = p + 1 < e && p[1] == '-';
    if (!tiny) return std::unexpected(error_at("number out of range", pos_ - 1, SerdeError::Kind::Syntax));
    d = neg ? -0.0 : 0.0;
  }
  return Token::floating(d);
}

std::expected<Token, SerdeError> JsonScanner::string_token(bool) {
  ++pos_;  // opening quote
  scratch_.clear();
  std::size_t run = pos_;
  for (;;) {
    if (pos_ >= in_.size()) return std::unexpected(eof("EOF while parsing a string"));
    unsigned char c = static_cast<unsigned char>(in_[pos_]);
    if (c == '"') {
      scratch_.append(in_.substr(run, pos_ - run));
      last_ = ++pos_;
      if (utf8_error(scratch_)) return std::unexpected(error_at("invalid unicode code point", pos_ - 1, SerdeError::Kind::Syntax));
      return Token::str(scratch_);
    }
    if (c < 0x20) {
      return std::unexpected(error_at("control character (\\u0000-\\u001F) found while parsing a string", pos_,
                                      SerdeError::Kind::Syntax));
    }
    if (c != '\\') {
      ++pos_;
      continue;
    }
    scratch_.append(in_.substr(run, pos_ - run));
    ++pos_;
    if (pos_ >= in_.size()) return std::unexpected(eof("EOF while parsing a string"));
    char esc = in_[pos_++];
    switch (esc) {
      case '"': scratch_ += '"'; break;
      case '\\': scratch_ += '\\'; break;
      case '/': scratch_ += '/'; break;
      case 'b': scratch_ += '\b'; break;
      case 'f': scratch_ += '\f'; break;
      case 'n': scratch_ += '\n'; break;
      case 'r': scratch_ += '\r'; break;
      case 't': scratch_ += '\t'; break;
      case 'u': {
        auto hex4 = [&]() -> std::expected<std::uint32_t, SerdeError> {
          std::uint32_t v = 0;
          for (int i = 0; i < 4; ++i) {
            if (pos_ >= in_.size()) return std::unexpected(eof("EOF while parsing a string"));
            char h = in_[pos_];
            int d = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
            if (d < 0) return std::unexpected(error_at("invalid escape", pos_, SerdeError::Kind::Syntax));
            v = v * 16 + static_cast<std::uint32_t>(d);
            ++pos_;
          }
          return v;
        };
        auto cp = hex4();
        if (!cp) return std::unexpected(cp.error());
        std::uint32_t v = *cp;
        if (v >= 0xdc00 && v <= 0xdfff) {
          return std::unexpected(error_at("lone leading surrogate in hex escape", pos_ - 1, SerdeError::Kind::Syntax));
        }
        if (v >= 0xd800 && v <= 0xdbff) {
          if (pos_ + 1 >= in_.size() || in_[pos_] != '\\' || in_[pos_ + 1] != 'u') {
            if (pos_ >= in_.size()) return std::unexpected(eof("EOF while parsing a string"));
            return std::unexpected(error_at("unexpected end of hex escape", pos_, SerdeError::Kind::Syntax));
          }
          pos_ += 2;
          auto lo = hex4();
          if (!lo) return std::unexpected(lo.error());
          if (*lo < 0xdc00 || *lo > 0xdfff) {
            return std::unexpected(error_at("lone leading surrogate in hex escape", pos_ - 1, SerdeError::Kind::Syntax));
          }
          v = 0x10000 + ((v - 0xd800) << 10) + (*lo - 0xdc00);
        }
        append_utf8(scratch_, v);
        break;
      }
      default: return std::unexpected(error_at("invalid escape", pos_ - 1, SerdeError::Kind::Syntax));
    }
    run = pos_;
  }
}

}  // namespace vantrell::serde
