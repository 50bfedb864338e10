#include "core/proxy/redact.h"

#include <fmt/format.h>

namespace vantrell::core::proxy {

namespace {

// Removes the user info of the authority that starts at `from` (just after "://", or the
// start of a bare address): everything up to the last '@' before the authority ends.
std::string strip_at(std::string text, std::size_t from) {
  std::size_t end = text.find_first_of("/?# \t\r\n\"'", from);
  if (end == std::string::npos) end = text.size();
  const std::size_t at = text.rfind('@', end == 0 ? 0 : end - 1);
  if (at == std::string::npos || at < from || at >= end) return text;
  text.erase(from, at + 1 - from);
  return text;
}

// Values shorter than this are not searched for: they would match inside ordinary words.
constexpr std::size_t kMinScrubbedLength = 4;

void replace_all(std::string& text, std::string_view what, std::string_view with) {
  if (what.size() < kMinScrubbedLength) return;
  for (std::size_t pos = text.find(what); pos != std::string::npos;
       pos = text.find(what, pos + with.size())) {
    text.replace(pos, what.size(), with);
  }
}

}  // namespace

std::string strip_proxy_userinfo(std::string_view address) {
  const std::size_t scheme_end = address.find("://");
  const std::size_t from = scheme_end == std::string_view::npos ? 0 : scheme_end + 3;
  return strip_at(std::string(address), from);
}

std::string proxy_log_text(const exchange_core::ProxyConfig& proxy) {
  return fmt::format("{} {}", exchange_core::to_string(proxy.kind),
                     strip_proxy_userinfo(proxy.address));
}

std::string scrub_proxy_secrets(std::string_view text, const exchange_core::ProxyConfig& proxy) {
  std::string out(text);
  for (std::size_t pos = out.find("://"); pos != std::string::npos;
       pos = out.find("://", pos + 3)) {
    out = strip_at(std::move(out), pos + 3);
  }
  // Longest first, so a password that contains the user name is replaced whole.
  const bool password_first = proxy.password.size() >= proxy.username.size();
  replace_all(out, password_first ? proxy.password : proxy.username, "<redacted>");
  replace_all(out, password_first ? proxy.username : proxy.password, "<redacted>");
  return out;
}

}  // namespace vantrell::core::proxy
