#include "exchanges/exchange-core/errors/url.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace vantrell::exchange_core {

std::string UrlError::to_string() const {
  switch (kind) {
    case UrlErrorKind::EmptyHost:
      return "empty host";
    case UrlErrorKind::IdnaError:
      return "invalid international domain name";
    case UrlErrorKind::InvalidPort:
      return "invalid port number";
    case UrlErrorKind::InvalidIpv4Address:
      return "invalid IPv4 address";
    case UrlErrorKind::InvalidIpv6Address:
      return "invalid IPv6 address";
    case UrlErrorKind::InvalidDomainCharacter:
      return "invalid domain character";
    case UrlErrorKind::RelativeUrlWithoutBase:
      return "relative URL without a base";
    case UrlErrorKind::RelativeUrlWithCannotBeABaseBase:
      return "relative URL with a cannot-be-a-base base";
    case UrlErrorKind::SetHostOnCannotBeABaseUrl:
      return "a cannot-be-a-base URL doesn\xe2\x80\x99t have a host to set";
    case UrlErrorKind::Overflow:
      return "URLs more than 4 GB are not supported";
  }
  return "invalid URL";
}

void UrlError::debug_fmt(DebugWriter& w) const {
  w.value(kind);
}

namespace {

bool is_scheme_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

std::optional<std::uint16_t> default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  return std::nullopt;
}

bool special(std::string_view scheme) {
  return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss";
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool forbidden_host_char(char c) {
  static constexpr std::string_view kForbidden = " #%/:<>?@[\\]^|\t\r\n\"'`{}";
  return static_cast<unsigned char>(c) < 0x20 || c == 0x7f ||
         kForbidden.find(c) != std::string_view::npos;
}

}  // namespace

std::expected<Url, UrlError> Url::parse(std::string_view text) {
  auto fail = [](UrlErrorKind k) { return std::unexpected(UrlError{k}); };
  // Leading and trailing C0 controls and blanks are ignored, as browsers do.
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
  if (text.size() > 0xffffffffu) return fail(UrlErrorKind::Overflow);

  std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 ||
      !std::isalpha(static_cast<unsigned char>(text[0])) ||
      !std::all_of(text.begin(), text.begin() + colon, is_scheme_char)) {
    return fail(UrlErrorKind::RelativeUrlWithoutBase);
  }
  Url url;
  url.scheme_ = lower(text.substr(0, colon));
  std::string_view rest = text.substr(colon + 1);

  // Fragment and query first.
  if (auto hash = rest.find('#'); hash != std::string_view::npos) {
    url.fragment_ = std::string(rest.substr(hash + 1));
    rest = rest.substr(0, hash);
  }
  if (auto q = rest.find('?'); q != std::string_view::npos) {
    url.query_ = std::string(rest.substr(q + 1));
    rest = rest.substr(0, q);
  }

  const bool has_authority = rest.starts_with("//");
  if (!has_authority) {
    if (special(url.scheme_)) return fail(UrlErrorKind::EmptyHost);
    url.path_ = std::string(rest);
    return url;
  }
  rest.remove_prefix(2);
  std::size_t path_at = rest.find('/');
  std::string_view authority = rest.substr(0, path_at);
  url.path_ = path_at == std::string_view::npos ? std::string() : std::string(rest.substr(path_at));
  if (url.path_.empty() && special(url.scheme_)) url.path_.push_back('/');

  if (auto at = authority.rfind('@'); at != std::string_view::npos) {
    url.userinfo_ = std::string(authority.substr(0, at));
    authority = authority.substr(at + 1);
  }
  std::string_view host = authority;
  std::string_view port_text;
  bool has_port = false;
  if (host.starts_with('[')) {
    auto close = host.find(']');
    if (close == std::string_view::npos) return fail(UrlErrorKind::InvalidIpv6Address);
    std::string_view inner = host.substr(1, close - 1);
    if (inner.empty() || !std::all_of(inner.begin(), inner.end(), [](char c) {
          return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
        })) {
      return fail(UrlErrorKind::InvalidIpv6Address);
    }
    std::string_view after = host.substr(close + 1);
    host = host.substr(0, close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return fail(UrlErrorKind::InvalidIpv6Address);
      has_port = true;
      port_text = after.substr(1);
    }
  } else if (auto c = host.rfind(':'); c != std::string_view::npos) {
    has_port = true;
    port_text = host.substr(c + 1);
    host = host.substr(0, c);
  }
  if (host.empty()) {
    if (special(url.scheme_)) return fail(UrlErrorKind::EmptyHost);
  }
  if (!host.starts_with('[') && std::any_of(host.begin(), host.end(), forbidden_host_char)) {
    return fail(UrlErrorKind::InvalidDomainCharacter);
  }
  url.host_ = lower(host);
  if (has_port && !port_text.empty()) {
    unsigned value = 0;
    auto [p, ec] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), value);
    if (ec != std::errc() || p != port_text.data() + port_text.size() || value > 65535) {
      return fail(UrlErrorKind::InvalidPort);
    }
    if (default_port(url.scheme_) != static_cast<std::uint16_t>(value)) {
      url.port_ = static_cast<std::uint16_t>(value);
    }
  }
  return url;
}

std::optional<std::uint16_t> Url::port_or_default() const {
  return port_ ? port_ : default_port(scheme_);
}

void Url::set_path(std::string path) {
  if (special(scheme_) && !path.starts_with('/')) path.insert(path.begin(), '/');
  path_ = std::move(path);
}

std::string Url::to_string() const {
  std::string out = scheme_ + ":";
  if (!host_.empty() || special(scheme_)) {
    out += "//";
    if (!userinfo_.empty()) out += userinfo_ + "@";
    out += host_;
    if (port_) {
      out += ':';
      out += std::to_string(*port_);
    }
  }
  out += path_;
  if (query_) {
    out += '?';
    out += *query_;
  }
  if (fragment_) {
    out += '#';
    out += *fragment_;
  }
  return out;
}

std::string Url::to_log_string() const {
  std::string out = scheme_ + ":";
  if (!host_.empty() || special(scheme_)) {
    out += "//";
    out += host_;
    if (port_) {
      out += ':';
      out += std::to_string(*port_);
    }
  }
  out += path_;
  return out;
}

std::string percent_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (alnum || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    }
  }
  return out;
}

std::string encode_query(const std::vector<std::pair<std::string, std::string>>& params) {
  std::string out;
  for (const auto& [k, v] : params) {
    if (!out.empty()) out += '&';
    out += percent_encode(k);
    out += '=';
    out += percent_encode(v);
  }
  return out;
}

}  // namespace vantrell::exchange_core
