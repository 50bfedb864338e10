#include "exchanges/exchange-core/ws/redact.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace vantrell::exchange_core {

namespace {

// Byte offsets of the first `n` UTF-8 characters' ends.
std::size_t prefix_bytes(std::string_view s, std::size_t chars) {
  std::size_t i = 0;
  std::size_t count = 0;
  while (i < s.size() && count < chars) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    ++count;
  }
  return i;
}

std::size_t char_count(std::string_view s) {
  return static_cast<std::size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string lower(std::string_view s) {
  std::string out(s);
  std::ranges::transform(out, out.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  out.erase(std::remove(out.begin(), out.end(), '_'), out.end());
  out.erase(std::remove(out.begin(), out.end(), '-'), out.end());
  return out;
}

bool is_secret_key(std::string_view key) {
  static constexpr std::array<std::string_view, 17> kKeys = {
      "apikey",     "key",           "secret", "secretkey",  "sign",        "signature",
      "passphrase", "password",      "token",  "listenkey",  "accesstoken", "refreshtoken",
      "auth",       "authorization", "jwt",    "privatekey", "session"};
  const std::string k = lower(key);
  return std::ranges::find(kKeys, k) != kKeys.end();
}

bool is_login_value(std::string_view value) {
  const std::string v = lower(value);
  return v == "login" || v == "auth" || v == "authenticate" || v == "authorize" ||
         v == "userlogin" || v == "sessionlogon";
}

// One JSON string token: [begin, end) covers the quotes.
struct StringToken {
  std::size_t begin;
  std::size_t end;
  bool is_key;
};

// The string tokens of a JSON-like text (a lenient scan: it never fails).
std::vector<StringToken> scan_strings(std::string_view text) {
  std::vector<StringToken> out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '"') {
      ++i;
      continue;
    }
    const std::size_t begin = i++;
    while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
    const std::size_t end = std::min(i + 1, text.size());
    std::size_t j = end;
    while (j < text.size() && std::isspace(static_cast<unsigned char>(text[j]))) ++j;
    out.push_back({begin, end, j < text.size() && text[j] == ':'});
    i = end;
  }
  return out;
}

std::string_view inner(std::string_view text, const StringToken& t) {
  if (t.end - t.begin < 2) return {};
  return text.substr(t.begin + 1, t.end - t.begin - 2);
}

}  // namespace

std::string secret_prefix(std::string_view secret) {
  if (char_count(secret) <= 4) return "...";
  return std::string(secret.substr(0, prefix_bytes(secret, 4))) + "...";
}

std::string redact_frame_for_log(std::string_view text) {
  const auto tokens = scan_strings(text);
  bool login = false;
  for (const auto& t : tokens) {
    if (!t.is_key && is_login_value(inner(text, t))) login = true;
  }
  std::vector<bool> redact(tokens.size(), false);
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    const auto& t = tokens[k];
    if (t.is_key) {
      if (is_secret_key(inner(text, t)) && k + 1 < tokens.size() && !tokens[k + 1].is_key) {
        // Only a string value right after the key (nothing but ':' and blanks between them).
        std::string_view between = text.substr(t.end, tokens[k + 1].begin - t.end);
        if (between.find_first_not_of(" \t\r\n:") == std::string_view::npos) redact[k + 1] = true;
      }
    } else if (login && char_count(inner(text, t)) > 8) {
      redact[k] = true;
    }
  }
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (!redact[k]) continue;
    out.append(text.substr(pos, tokens[k].begin - pos));
    out += '"';
    out += secret_prefix(inner(text, tokens[k]));
    out += '"';
    pos = tokens[k].end;
  }
  out.append(text.substr(pos));
  return out;
}

std::string redact_url_for_log(std::string_view url) {
  std::string_view rest = url;
  std::string out;
  if (auto scheme = url.find("://"); scheme != std::string_view::npos) {
    out.append(url.substr(0, scheme + 3));
    rest = url.substr(scheme + 3);
  }
  const auto authority_end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authority_end);
  if (auto at = authority.rfind('@'); at != std::string_view::npos) {
    authority = authority.substr(at + 1);
  }
  out.append(authority);
  if (authority_end == std::string_view::npos) return out;
  rest = rest.substr(authority_end);
  if (auto hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
  const auto query_start = rest.find('?');
  std::string_view path = rest.substr(0, query_start);
  // Path segments that look like keys: long runs of letters, digits and - _ . ~
  std::size_t i = 0;
  while (i < path.size()) {
    const std::size_t slash = path.find('/', i);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    std::string_view segment = path.substr(i, end - i);
    const bool keylike = segment.size() >= 24 && std::ranges::all_of(segment, [](char c) {
                           return std::isalnum(static_cast<unsigned char>(c)) || c == '-' ||
                                  c == '_' || c == '.' || c == '~' || c == '=' || c == '%';
                         });
    out.append(keylike ? secret_prefix(segment) : std::string(segment));
    if (slash == std::string_view::npos) break;
    out += '/';
    i = slash + 1;
  }
  if (query_start == std::string_view::npos) return out;
  out += '?';
  std::string_view query = rest.substr(query_start + 1);
  bool first = true;
  while (!query.empty()) {
    const auto amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    if (!first) out += '&';
    first = false;
    const auto eq = pair.find('=');
    if (eq != std::string_view::npos && is_secret_key(pair.substr(0, eq))) {
      out.append(pair.substr(0, eq + 1));
      out.append(secret_prefix(pair.substr(eq + 1)));
    } else {
      out.append(pair);
    }
    if (amp == std::string_view::npos) break;
    query = query.substr(amp + 1);
  }
  return out;
}

std::string append_truncated(std::string_view text) {
  const std::size_t n = char_count(text);
  if (n <= 10) return std::string(text);
  const std::size_t head = prefix_bytes(text, 4);
  const std::size_t tail = prefix_bytes(text, n - 4);
  return std::string(text.substr(0, head)) + "..." + std::string(text.substr(tail));
}

}  // namespace vantrell::exchange_core
