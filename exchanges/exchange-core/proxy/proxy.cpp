#include "exchanges/exchange-core/proxy/proxy.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "base/crypto/encoding.h"
#include "base/debug/debug.h"

namespace vantrell::exchange_core {

std::string_view to_string(ProxyKind kind) {
  return kind == ProxyKind::Socks5 ? "SOCKS5" : "HTTP";
}

std::string ProxyConfig::display() const {
  return fmt::format("{} {}", to_string(kind), address);
}

HttpProxy to_http_proxy(const ProxyConfig& proxy) {
  HttpProxy out;
  if (proxy.address.find("://") != std::string::npos) {
    out.url = proxy.address;
  } else {
    out.url = (proxy.kind == ProxyKind::Socks5 ? "socks5h://" : "http://") + proxy.address;
  }
  if (!proxy.username.empty() || !proxy.password.empty()) {
    out.credentials.emplace(proxy.username, proxy.password);
  }
  return out;
}

void FixedProxyProvider::report_failure() {
  std::lock_guard lock(mutex_);
  ++failures_;
}

std::vector<ProxyConfig> FixedProxyProvider::candidates() const {
  if (proxy_) return {*proxy_};
  return {};
}

std::size_t FixedProxyProvider::failures_reported() const {
  std::lock_guard lock(mutex_);
  return failures_;
}

// ---- Errors -------------------------------------------------------------------------------

std::string_view socks5_reply_text(uint8_t code) {
  switch (code) {
    case 1:
      return "General SOCKS server failure";
    case 2:
      return "Connection not allowed by ruleset";
    case 3:
      return "Network unreachable";
    case 4:
      return "Host unreachable";
    case 5:
      return "Connection refused";
    case 6:
      return "TTL expired";
    case 7:
      return "Command not supported";
    case 8:
      return "Address type not supported";
    default:
      return "Unknown error";
  }
}

namespace {
std::string_view socks5_kind_name(Socks5Error::Kind kind) {
  using K = Socks5Error::Kind;
  switch (kind) {
    case K::Io:
      return "Io";
    case K::InvalidTargetAddress:
      return "InvalidTargetAddress";
    case K::ProxyServerUnreachable:
      return "ProxyServerUnreachable";
    case K::InvalidResponseVersion:
      return "InvalidResponseVersion";
    case K::NoAcceptableAuthMethods:
      return "NoAcceptableAuthMethods";
    case K::UnknownAuthMethod:
      return "UnknownAuthMethod";
    case K::Reply:
      return "Reply";
    case K::InvalidReservedByte:
      return "InvalidReservedByte";
    case K::UnknownAddressType:
      return "UnknownAddressType";
    case K::InvalidAuthValues:
      return "InvalidAuthValues";
    case K::PasswordAuthFailure:
      return "PasswordAuthFailure";
  }
  return "Io";
}
}  // namespace

std::string Socks5Error::to_string() const {
  using K = Kind;
  switch (kind) {
    case K::Io:
      return detail;
    case K::InvalidTargetAddress:
      return "Target address is invalid: " + detail;
    case K::ProxyServerUnreachable:
      return "Proxy server unreachable";
    case K::InvalidResponseVersion:
      return "Invalid response version";
    case K::NoAcceptableAuthMethods:
      return "No acceptable auth methods";
    case K::UnknownAuthMethod:
      return "Unknown auth method";
    case K::Reply:
      return std::string(socks5_reply_text(code));
    case K::InvalidReservedByte:
      return "Invalid reserved byte";
    case K::UnknownAddressType:
      return "Unknown address type";
    case K::InvalidAuthValues:
      return "Invalid auth values: " + detail;
    case K::PasswordAuthFailure:
      return fmt::format("Password auth failure, code: {}", code);
  }
  return detail;
}

void Socks5Error::debug_fmt(DebugWriter& w) const {
  auto t = w.debug_tuple(socks5_kind_name(kind));
  if (kind == Kind::Reply || kind == Kind::PasswordAuthFailure) {
    t.field(static_cast<unsigned>(code));
  } else if (!detail.empty()) {
    t.field(detail);
  }
  t.finish();
}

bool ProxyConnectError::is_connect_failure() const {
  if (is<proxy_error::Io>() || is<proxy_error::Tls>()) return true;
  if (const auto* s = get_if<proxy_error::Socks5>()) {
    return s->error.kind == Socks5Error::Kind::ProxyServerUnreachable ||
           s->error.kind == Socks5Error::Kind::Io;
  }
  return false;
}

// ---- Targets and addresses ------------------------------------------------------------------

std::expected<ProxyTarget, ProxyConnectError> proxy_target_from_url(std::string_view url) {
  ProxyTarget out;
  const auto scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) return std::unexpected(proxy_error::InvalidHost{});
  out.scheme = std::string(url.substr(0, scheme_end));
  std::ranges::transform(out.scheme, out.scheme.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::string_view rest = url.substr(scheme_end + 3);
  const auto authority_end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authority_end);
  out.target =
      authority_end == std::string_view::npos ? "/" : std::string(rest.substr(authority_end));
  if (auto hash = out.target.find('#'); hash != std::string::npos) out.target.resize(hash);
  if (out.target.empty() || out.target.front() != '/') {
    std::string rooted;
    rooted.reserve(out.target.size() + 1);
    rooted += '/';
    rooted += out.target;
    out.target = std::move(rooted);
  }
  if (auto at = authority.rfind('@'); at != std::string_view::npos) {
    authority = authority.substr(at + 1);
  }
  std::string_view host = authority;
  std::string_view port_text;
  if (!authority.empty() && authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return std::unexpected(proxy_error::InvalidHost{});
    host = authority.substr(0, close + 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::unexpected(proxy_error::InvalidHost{});
      port_text = after.substr(1);
    }
  } else if (auto colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port_text = authority.substr(colon + 1);
  }
  if (host.empty() || host == "[]") return std::unexpected(proxy_error::InvalidHost{});
  out.host = std::string(host);
  if (!port_text.empty()) {
    unsigned value = 0;
    auto [p, ec] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), value);
    if (ec != std::errc() || p != port_text.data() + port_text.size() || value > 65535) {
      return std::unexpected(proxy_error::InvalidHost{});
    }
    out.port = static_cast<uint16_t>(value);
  } else {
    out.port = (out.scheme == "wss" || out.scheme == "https") ? 443 : 80;
  }
  return out;
}

std::expected<HostPort, std::string> parse_host_port(std::string_view address) {
  std::string_view host;
  std::string_view port_text;
  if (!address.empty() && address.front() == '[') {
    const auto close = address.find("]:");
    if (close == std::string_view::npos) return std::unexpected("invalid socket address");
    host = address.substr(1, close - 1);
    port_text = address.substr(close + 2);
  } else {
    const auto colon = address.rfind(':');
    if (colon == std::string_view::npos) return std::unexpected("invalid socket address");
    host = address.substr(0, colon);
    port_text = address.substr(colon + 1);
  }
  unsigned value = 0;
  auto [p, ec] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), value);
  if (port_text.empty() || ec != std::errc() || p != port_text.data() + port_text.size() ||
      value > 65535) {
    return std::unexpected("invalid port value");
  }
  if (host.empty()) return std::unexpected("invalid socket address");
  return HostPort{std::string(host), static_cast<uint16_t>(value)};
}

// ---- HTTP CONNECT ---------------------------------------------------------------------------

std::string http_connect_request(std::string_view host, uint16_t port, std::string_view username,
                                 std::string_view password) {
  const std::string credentials = fmt::format("{}:{}", username, password);
  return fmt::format(
      "CONNECT {}:{} HTTP/1.1\r\nHost: {}:{}\r\nProxy-Authorization: Basic {}\r\n\r\n", host, port,
      host, port, base64_encode(credentials, Base64::Standard));
}

std::optional<std::size_t> find_reply_head_end(std::string_view buffer) {
  if (buffer.size() < 4) return std::nullopt;
  const auto pos = buffer.find("\r\n\r\n");
  if (pos == std::string_view::npos) return std::nullopt;
  return pos + 4;
}

namespace {

// Decodes UTF-8, replacing each invalid sequence with U+FFFD.
std::u32string decode_utf8_lossy(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((c & 0xE0) == 0xC0) {
      len = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07, min = 0x10000;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    int k = 1;
    for (; k < len && i + k < s.size(); ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) break;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (k < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      i += std::max(1, k);
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

bool is_blank(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string encode_utf8(std::u32string_view s) {
  std::string out;
  for (char32_t cp : s) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::optional<uint16_t> parse_status_code(std::u32string_view word) {
  if (!word.empty() && word.front() == U'+') word.remove_prefix(1);
  if (word.empty()) return std::nullopt;
  uint32_t value = 0;
  for (char32_t c : word) {
    if (c < U'0' || c > U'9') return std::nullopt;
    value = value * 10 + (c - U'0');
    if (value > 65535) return std::nullopt;
  }
  return static_cast<uint16_t>(value);
}

}  // namespace

std::expected<void, ProxyConnectError> check_connect_reply(std::string_view head) {
  std::u32string text = decode_utf8_lossy(head);
  std::u32string_view line(text);
  if (auto lf = line.find(U'\n'); lf != std::u32string_view::npos) line = line.substr(0, lf);
  if (!line.empty() && line.back() == U'\r') line.remove_suffix(1);
  while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);
  const std::string status_line = encode_utf8(line);

  std::vector<std::u32string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !is_blank(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  const auto code = words.size() >= 2 ? parse_status_code(words[1]) : std::nullopt;
  if (code && *code >= 200 && *code <= 299) return {};
  if (code && (*code == 401 || *code == 403 || *code == 407)) {
    return std::unexpected(proxy_error::AuthRequired{*code});
  }
  return std::unexpected(proxy_error::ConnectionFailed{status_line});
}

// ---- SOCKS5 ---------------------------------------------------------------------------------

namespace socks5 {

namespace {
Socks5Error error(Socks5Error::Kind kind, std::string detail = {}, uint8_t code = 0) {
  return Socks5Error{kind, std::move(detail), code};
}
}  // namespace

std::expected<std::vector<uint8_t>, Socks5Error> greeting(std::string_view username,
                                                          std::string_view password) {
  if (username.empty() && password.empty()) return std::vector<uint8_t>{kVersion, 1, kNoAuth};
  if (username.empty() || username.size() > 255) {
    return std::unexpected(
        error(Socks5Error::Kind::InvalidAuthValues, "username length should between 1 to 255"));
  }
  if (password.empty() || password.size() > 255) {
    return std::unexpected(
        error(Socks5Error::Kind::InvalidAuthValues, "password length should between 1 to 255"));
  }
  return std::vector<uint8_t>{kVersion, 1, kUserPassword};
}

std::expected<uint8_t, Socks5Error> check_method_reply(std::span<const uint8_t, 2> reply,
                                                       bool offered_password) {
  if (reply[0] != kVersion)
    return std::unexpected(error(Socks5Error::Kind::InvalidResponseVersion));
  const uint8_t method = reply[1];
  if (method == kNoAcceptable) {
    return std::unexpected(error(Socks5Error::Kind::NoAcceptableAuthMethods));
  }
  const uint8_t offered = offered_password ? kUserPassword : kNoAuth;
  if (method != offered) return std::unexpected(error(Socks5Error::Kind::UnknownAuthMethod));
  return method;
}

std::vector<uint8_t> password_request(std::string_view username, std::string_view password) {
  std::vector<uint8_t> out;
  out.reserve(3 + username.size() + password.size());
  out.push_back(1);
  out.push_back(static_cast<uint8_t>(username.size()));
  out.insert(out.end(), username.begin(), username.end());
  out.push_back(static_cast<uint8_t>(password.size()));
  out.insert(out.end(), password.begin(), password.end());
  return out;
}

std::expected<void, Socks5Error> check_password_reply(std::span<const uint8_t, 2> reply) {
  if (reply[1] != 0) {
    return std::unexpected(error(Socks5Error::Kind::PasswordAuthFailure, {}, reply[1]));
  }
  return {};
}

namespace {

std::optional<std::array<uint8_t, 4>> parse_ipv4(std::string_view s) {
  std::array<uint8_t, 4> out{};
  std::size_t part = 0;
  std::size_t i = 0;
  while (part < 4) {
    const std::size_t start = i;
    unsigned value = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < 3) {
      value = value * 10 + static_cast<unsigned>(s[i] - '0');
      ++i;
    }
    if (i == start || value > 255) return std::nullopt;
    if (i - start > 1 && s[start] == '0') return std::nullopt;
    out[part++] = static_cast<uint8_t>(value);
    if (part < 4) {
      if (i >= s.size() || s[i] != '.') return std::nullopt;
      ++i;
    }
  }
  if (i != s.size()) return std::nullopt;
  return out;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// RFC 4291 text forms, with "::" and an embedded IPv4 tail.
std::optional<std::array<uint8_t, 16>> parse_ipv6(std::string_view s) {
  if (s.size() >= 2 && s.front() == '[' && s.back() == ']') s = s.substr(1, s.size() - 2);
  if (s.empty() || s.find(':') == std::string_view::npos) return std::nullopt;
  std::vector<uint16_t> head;
  std::vector<uint16_t> tail;
  bool gap = false;
  auto* groups = &head;
  std::size_t i = 0;
  if (s.starts_with("::")) {
    gap = true;
    groups = &tail;
    i = 2;
  }
  while (i < s.size()) {
    std::size_t end = s.find(':', i);
    std::string_view piece = s.substr(i, end == std::string_view::npos ? s.size() - i : end - i);
    if (piece.find('.') != std::string_view::npos) {
      if (end != std::string_view::npos) return std::nullopt;
      auto v4 = parse_ipv4(piece);
      if (!v4) return std::nullopt;
      groups->push_back(static_cast<uint16_t>(((*v4)[0] << 8) | (*v4)[1]));
      groups->push_back(static_cast<uint16_t>(((*v4)[2] << 8) | (*v4)[3]));
      i = s.size();
      break;
    }
    if (piece.empty() || piece.size() > 4) return std::nullopt;
    uint16_t v = 0;
    for (char c : piece) {
      const int h = hex_value(c);
      if (h < 0) return std::nullopt;
      v = static_cast<uint16_t>((v << 4) | h);
    }
    groups->push_back(v);
    if (end == std::string_view::npos) {
      i = s.size();
      break;
    }
    if (end + 1 < s.size() && s[end + 1] == ':') {
      if (gap) return std::nullopt;
      gap = true;
      groups = &tail;
      i = end + 2;
    } else {
      i = end + 1;
      if (i == s.size()) return std::nullopt;
    }
  }
  const std::size_t total = head.size() + tail.size();
  if ((gap && total > 7) || (!gap && total != 8)) return std::nullopt;
  std::array<uint8_t, 16> out{};
  std::size_t k = 0;
  for (uint16_t v : head) {
    out[k++] = static_cast<uint8_t>(v >> 8);
    out[k++] = static_cast<uint8_t>(v);
  }
  k = 16 - tail.size() * 2;
  for (uint16_t v : tail) {
    out[k++] = static_cast<uint8_t>(v >> 8);
    out[k++] = static_cast<uint8_t>(v);
  }
  return out;
}

}  // namespace

std::expected<std::vector<uint8_t>, Socks5Error> connect_request(std::string_view host,
                                                                 uint16_t port) {
  std::vector<uint8_t> out{kVersion, 0x01, 0x00};
  if (auto v4 = parse_ipv4(host)) {
    out.push_back(0x01);
    out.insert(out.end(), v4->begin(), v4->end());
  } else if (auto v6 = parse_ipv6(host)) {
    out.push_back(0x04);
    out.insert(out.end(), v6->begin(), v6->end());
  } else {
    if (host.size() > 255) {
      return std::unexpected(error(Socks5Error::Kind::InvalidTargetAddress, "overlong domain"));
    }
    out.push_back(0x03);
    out.push_back(static_cast<uint8_t>(host.size()));
    out.insert(out.end(), host.begin(), host.end());
  }
  out.push_back(static_cast<uint8_t>(port >> 8));
  out.push_back(static_cast<uint8_t>(port));
  return out;
}

std::expected<std::size_t, Socks5Error> check_connect_reply_head(std::span<const uint8_t, 4> head) {
  if (head[0] != kVersion) return std::unexpected(error(Socks5Error::Kind::InvalidResponseVersion));
  if (head[1] != 0) return std::unexpected(error(Socks5Error::Kind::Reply, {}, head[1]));
  if (head[2] != 0) return std::unexpected(error(Socks5Error::Kind::InvalidReservedByte));
  switch (head[3]) {
    case 0x01:
      return std::size_t{4 + 2};
    case 0x04:
      return std::size_t{16 + 2};
    case 0x03:
      return std::size_t{0};
    default:
      return std::unexpected(error(Socks5Error::Kind::UnknownAddressType));
  }
}

}  // namespace socks5

}  // namespace vantrell::exchange_core
