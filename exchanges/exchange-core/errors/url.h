#pragma once
// Absolute URLs for REST requests, their parse error, and the percent-encoding that every
// connector applies to text from outside (symbols, order ids, tokens) before it goes into a
// path or a query, signed or not.
#include <boost/describe/enum.hpp>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/debug/debug.h"

namespace vantrell::exchange_core {

enum class UrlErrorKind : std::uint8_t {
  EmptyHost,
  IdnaError,
  InvalidPort,
  InvalidIpv4Address,
  InvalidIpv6Address,
  InvalidDomainCharacter,
  RelativeUrlWithoutBase,
  RelativeUrlWithCannotBeABaseBase,
  SetHostOnCannotBeABaseUrl,
  Overflow,
};
BOOST_DESCRIBE_ENUM(UrlErrorKind, EmptyHost, IdnaError, InvalidPort, InvalidIpv4Address,
                    InvalidIpv6Address, InvalidDomainCharacter, RelativeUrlWithoutBase,
                    RelativeUrlWithCannotBeABaseBase, SetHostOnCannotBeABaseUrl, Overflow)

// The URL parser's error. Texts: "empty host", "invalid port number", "relative URL without a
// base", "invalid domain character", "invalid IPv6 address", ...; debug form: the kind's name.
struct UrlError {
  UrlErrorKind kind = UrlErrorKind::RelativeUrlWithoutBase;
  std::string to_string() const;
  void debug_fmt(DebugWriter& w) const;
  friend bool operator==(const UrlError&, const UrlError&) = default;
};

// A parsed absolute URL. Scheme and host are lower-case; the path starts with "/" for the
// schemes with an authority (http, https, ws, wss); query and fragment keep their text as given.
class Url {
 public:
  static std::expected<Url, UrlError> parse(std::string_view text);

  const std::string& scheme() const { return scheme_; }
  const std::string& host() const { return host_; }
  // The explicit port, if the text gave one other than the scheme's default.
  std::optional<std::uint16_t> port() const { return port_; }
  // The explicit port, else the scheme's default (80/443, none for other schemes).
  std::optional<std::uint16_t> port_or_default() const;
  const std::string& path() const { return path_; }
  const std::optional<std::string>& query() const { return query_; }
  const std::optional<std::string>& fragment() const { return fragment_; }
  // "user:password@" part, kept for the text form only.
  const std::string& userinfo() const { return userinfo_; }

  // Replaces the query (none removes it). The text is used as it is: build it with
  // `encode_query` or `percent_encode`.
  void set_query(std::optional<std::string> query) { query_ = std::move(query); }
  void set_path(std::string path);

  // The whole URL.
  std::string to_string() const;
  // The URL without user info, query and fragment: the form error texts and logs may show.
  std::string to_log_string() const;

  friend bool operator==(const Url&, const Url&) = default;

 private:
  std::string scheme_;
  std::string userinfo_;
  std::string host_;
  std::optional<std::uint16_t> port_;
  std::string path_;
  std::optional<std::string> query_;
  std::optional<std::string> fragment_;
};

// RFC 3986 percent-encoding of one path segment or query component: every byte other than
// the unreserved A-Z a-z 0-9 - . _ ~ becomes %XX (upper-case hex). "BTC/USDT" -> "BTC%2FUSDT".
std::string percent_encode(std::string_view text);
// "k1=v1&k2=v2" with keys and values percent-encoded, in the given order.
std::string encode_query(const std::vector<std::pair<std::string, std::string>>& params);

}  // namespace vantrell::exchange_core
