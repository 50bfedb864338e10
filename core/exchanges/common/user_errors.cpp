#include "core/exchanges/common/user_errors.h"

#include <array>
#include <cstdint>

namespace vantrell::core::exchanges::common {
namespace {

struct Decoded {
  char32_t cp = 0;
  std::size_t len = 1;
};

// One UTF-8 character at `i`; a byte that starts no valid sequence counts as one character.
Decoded decode(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return {b0, 1};
  std::size_t len = 0;
  char32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    return {0xFFFD, 1};
  }
  if (i + len > s.size()) return {0xFFFD, 1};
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return {0xFFFD, 1};
    cp = (cp << 6) | (b & 0x3F);
  }
  return {cp, len};
}

// Unicode's White_Space characters.
bool is_blank(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::size_t skip_blanks(std::string_view s, std::size_t i) {
  while (i < s.size()) {
    const Decoded d = decode(s, i);
    if (!is_blank(d.cp)) break;
    i += d.len;
  }
  return i;
}

std::string_view trim(std::string_view s) {
  const std::size_t start = skip_blanks(s, 0);
  std::size_t end = start;
  for (std::size_t i = start; i < s.size();) {
    const Decoded d = decode(s, i);
    i += d.len;
    if (!is_blank(d.cp)) end = i;
  }
  return s.substr(start, end - start);
}

// The string value of `key` in the answer; none when the key yields nothing.
std::optional<std::string> string_value(std::string_view answer, std::string_view key) {
  std::string quoted;
  quoted.reserve(key.size() + 2);
  quoted.push_back('"');
  quoted.append(key);
  quoted.push_back('"');
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = answer.find(quoted, from);
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t i = skip_blanks(answer, at + quoted.size());
    if (i >= answer.size() || answer[i] != ':') {
      from = at + quoted.size();
      continue;
    }
    i = skip_blanks(answer, i + 1);
    if (i >= answer.size() || answer[i] != '"') return std::nullopt;
    std::string value;
    for (++i; i < answer.size(); ++i) {
      const char c = answer[i];
      if (c == '"') break;
      if (c != '\\') {
        value.push_back(c);
        continue;
      }
      if (++i >= answer.size()) break;
      const char e = answer[i];
      value.push_back(e == 'n' || e == 'r' || e == 't' ? ' ' : e);
    }
    return value;
  }
}

}  // namespace

std::string user_error_text(std::string_view raw, const ErrorHumanizer& humanize) {
  if (humanize) {
    if (auto known = humanize(raw)) return *known;
  }
  std::string message(raw);
  constexpr std::string_view kMarker = "Response: {";
  if (const std::size_t at = raw.find(kMarker); at != std::string_view::npos) {
    const std::string_view answer = raw.substr(at + kMarker.size() - 1);
    constexpr std::array<std::string_view, 6> kKeys = {"msg",  "message", "retMsg",
                                                       "sMsg", "label",   "error"};
    for (std::string_view key : kKeys) {
      auto value = string_value(answer, key);
      if (!value) continue;
      if (!trim(*value).empty()) message = std::move(*value);
      break;
    }
  }

  std::string_view line(message);
  if (const std::size_t nl = line.find('\n'); nl != std::string_view::npos) {
    line = line.substr(0, nl);
  }
  line = trim(line);

  std::size_t chars = 0;
  std::size_t i = 0;
  while (i < line.size() && chars < kUserErrorMaxChars) {
    i += decode(line, i).len;
    ++chars;
  }
  if (i < line.size()) return std::string(line.substr(0, i)) + "…";
  return std::string(line);
}

std::string with_proxy_hint_text(std::string_view text) {
  std::string out(text);
  if (text.find("error sending request for url") != std::string_view::npos) out.append(kProxyHint);
  return out;
}

std::string with_proxy_hint(ErrorRef error) {
  return with_proxy_hint_text(error.to_string());
}

}  // namespace vantrell::core::exchanges::common
