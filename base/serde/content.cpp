#include "base/serde/content.h"

#include <fmt/format.h>

namespace vantrell::serde {

Token Content::token() const {
  Token t = Token::of(tok);
  t.width = width;
  t.b = b;
  t.i = i;
  t.u = u;
  t.f = f;
  if (tok == Tok::Str || tok == Tok::Bytes) t.s = s;
  if (tok == Tok::SeqBegin) t.len = items.size();
  if (tok == Tok::MapBegin) t.len = items.size() / 2;
  return t;
}

namespace {
Content scalar(const Token& t) {
  Content c;
  c.tok = t.tok;
  c.width = t.width;
  c.b = t.b;
  c.i = t.i;
  c.u = t.u;
  c.f = t.f;
  if (t.tok == Tok::Str || t.tok == Tok::Bytes) c.s.assign(t.s);
  return c;
}
}  // namespace

std::expected<Content, SerdeError> buffer_content(Deserializer& de, const Token& first) {
  if (first.tok != Tok::SeqBegin && first.tok != Tok::MapBegin) return scalar(first);
  Content root;
  root.tok = first.tok;
  // An explicit stack: the depth is bounded by the source's own nesting limit.
  std::vector<Content*> stack{&root};
  while (!stack.empty()) {
    auto t = de.next(nullptr);
    if (!t) return std::unexpected(t.error());
    Content* top = stack.back();
    if (t->tok == Tok::End) {
      stack.pop_back();
      continue;
    }
    top->items.push_back(scalar(*t));
    if (t->tok == Tok::SeqBegin || t->tok == Tok::MapBegin) stack.push_back(&top->items.back());
  }
  return root;
}

std::expected<Token, SerdeError> ContentDeserializer::next(const TypeDesc*) {
  if (stack_.empty()) {
    if (!root_) return std::unexpected(SerdeError("end of content", SerdeError::Kind::Eof));
    const Content* c = root_;
    root_ = nullptr;
    if (c->tok == Tok::SeqBegin || c->tok == Tok::MapBegin) stack_.push_back({c, 0});
    return c->token();
  }
  Frame& f = stack_.back();
  if (f.pos == f.node->items.size()) {
    stack_.pop_back();
    return Token::end();
  }
  const Content* c = &f.node->items[f.pos++];
  if (c->tok == Tok::SeqBegin || c->tok == Tok::MapBegin) stack_.push_back({c, 0});
  return c->token();
}

Status ContentDeserializer::skip(const Token& first) {
  if (first.tok == Tok::SeqBegin || first.tok == Tok::MapBegin) stack_.pop_back();
  return {};
}

SerdeError ContentDeserializer::excess_elements(std::optional<std::size_t> len, std::size_t taken) {
  return SerdeError::invalid_length(len.value_or(taken + 1),
                                    taken == 1 ? std::string("1 element in sequence")
                                               : fmt::format("{} elements in sequence", taken));
}

namespace {
// Length of the valid UTF-8 sequence at `i`, 0 when invalid; `incomplete` when the input
// ends inside an otherwise valid prefix.
std::size_t utf8_seq(std::string_view s, std::size_t i, bool& incomplete, std::size_t& bad_len) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  incomplete = false;
  bad_len = 1;
  if (c < 0x80) return 1;
  std::size_t n;
  unsigned char lo = 0x80, hi = 0xbf;
  if (c >= 0xc2 && c <= 0xdf) {
    n = 2;
  } else if (c >= 0xe0 && c <= 0xef) {
    n = 3;
    if (c == 0xe0) lo = 0xa0;
    if (c == 0xed) hi = 0x9f;
  } else if (c >= 0xf0 && c <= 0xf4) {
    n = 4;
    if (c == 0xf0) lo = 0x90;
    if (c == 0xf4) hi = 0x8f;
  } else {
    return 0;
  }
  for (std::size_t k = 1; k < n; ++k) {
    if (i + k >= s.size()) {
      incomplete = true;
      return 0;
    }
    unsigned char x = b(i + k);
    unsigned char l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xbf;
    if (x < l || x > h) {
      bad_len = k;
      return 0;
    }
  }
  return n;
}
}  // namespace

std::optional<std::string> utf8_error(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    bool incomplete;
    std::size_t bad;
    std::size_t n = utf8_seq(s, i, incomplete, bad);
    if (n == 0) {
      if (incomplete) return fmt::format("incomplete utf-8 byte sequence from index {}", i);
      return fmt::format("invalid utf-8 sequence of {} bytes from index {}", bad, i);
    }
    i += n;
  }
  return std::nullopt;
}

std::string utf8_lossy(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    bool incomplete;
    std::size_t bad;
    std::size_t n = utf8_seq(s, i, incomplete, bad);
    if (n == 0) {
      out += "\xef\xbf\xbd";
      i += incomplete ? s.size() - i : bad;
      continue;
    }
    out.append(s.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace vantrell::serde
