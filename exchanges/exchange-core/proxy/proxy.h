#pragma once
// Proxies of WebSocket connects: the proxy that applies to a connection (`ProxyConfig`), the
// shared source that names it (`ProxyProvider`), the error of a proxied connect
// (`ProxyConnectError`, with the SOCKS5 client's `Socks5Error`), and the byte-level pieces of
// our own SOCKS5 (RFC 1928 / RFC 1929) and HTTP CONNECT clients. The socket work lives in
// tunnel.h (Asio, internal to exchange-core); this header carries no Asio.
#include <boost/describe/class.hpp>

#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error/error.h"
#include "exchanges/exchange-core/http/http_transport.h"

namespace vantrell::exchange_core {

enum class ProxyKind : uint8_t { Http, Socks5 };
// "HTTP" / "SOCKS5".
std::string_view to_string(ProxyKind kind);

// The proxy that applies to one connection. `address` is the proxy's host (a name or an IP
// literal, IPv6 in brackets), a colon and its port; no default port is added. Empty user name
// and password mean no credentials.
struct ProxyConfig {
  std::string address;
  std::string username;
  std::string password;
  ProxyKind kind = ProxyKind::Http;

  // "{kind} {address}": the form log fields show (never the credentials).
  std::string display() const;
  friend bool operator==(const ProxyConfig&, const ProxyConfig&) = default;
};

// The same proxy in the REST client's settings: an address without "://" gets "http://" or
// "socks5h://" (names resolved by the proxy, as the WebSocket road does); user name and
// password become the client's proxy credentials when either is set.
HttpProxy to_http_proxy(const ProxyConfig& proxy);

// A connection set to a proxy by its name when no proxy of that name exists any more: the
// connection is not made at all, never directly instead.
struct ProxyUnavailable {
  std::string name;
  std::string to_string() const {
    return "The proxy \"" + name + "\" set for this connection is not in the proxy list";
  }
};
BOOST_DESCRIBE_STRUCT(ProxyUnavailable, (), (name))

// The shared proxy source of one account connection. Safe to share between threads.
class ProxyProvider {
 public:
  virtual ~ProxyProvider() = default;
  // The proxy to use now, or none for a direct connection (also none when the proxy set for
  // the connection is missing: see route()).
  virtual std::optional<ProxyConfig> current_proxy() = 0;
  // The road a connect takes now: a proxy, none for direct, or the error of a proxy set by
  // name that no longer exists. Asked once per connect and per request.
  virtual std::expected<std::optional<ProxyConfig>, ProxyUnavailable> route() {
    return current_proxy();
  }
  // A connection could not be made or a time-out ran out (direct road only).
  virtual void report_failure() {}
  // The outcome of a connection that used the current choice.
  virtual void report_result(bool /*success*/) {}
  // The proxies this provider may choose from.
  virtual std::vector<ProxyConfig> candidates() const { return {}; }
};

// A provider that always names the same proxy (or none); failures are counted, not acted on.
class FixedProxyProvider final : public ProxyProvider {
 public:
  explicit FixedProxyProvider(std::optional<ProxyConfig> proxy) : proxy_(std::move(proxy)) {}
  std::optional<ProxyConfig> current_proxy() override { return proxy_; }
  void report_failure() override;
  std::vector<ProxyConfig> candidates() const override;
  std::size_t failures_reported() const;

 private:
  std::optional<ProxyConfig> proxy_;
  mutable std::mutex mutex_;
  std::size_t failures_ = 0;
};

// ---- Errors -------------------------------------------------------------------------------

// The SOCKS5 client's failures; each shows its own text.
struct Socks5Error {
  enum class Kind : uint8_t {
    Io,                       // a socket error: the system's text
    InvalidTargetAddress,     // "Target address is invalid: {detail}"
    ProxyServerUnreachable,   // "Proxy server unreachable"
    InvalidResponseVersion,   // "Invalid response version"
    NoAcceptableAuthMethods,  // "No acceptable auth methods"
    UnknownAuthMethod,        // "Unknown auth method"
    Reply,                    // a non-zero reply code: "General SOCKS server failure", ...
    InvalidReservedByte,      // "Invalid reserved byte"
    UnknownAddressType,       // "Unknown address type"
    InvalidAuthValues,        // "Invalid auth values: {detail}"
    PasswordAuthFailure,      // "Password auth failure, code: {code}"
  };
  Kind kind = Kind::Io;
  std::string detail;  // Io: the system text; InvalidTargetAddress / InvalidAuthValues: the reason
  uint8_t code = 0;    // Reply: the reply code; PasswordAuthFailure: the status byte

  std::string to_string() const;
  void debug_fmt(DebugWriter& w) const;
};

// Text of a SOCKS5 reply code ("Connection refused" for 5, "Unknown error" past 8).
std::string_view socks5_reply_text(uint8_t code);

namespace proxy_error {
// A system I/O error (resolving or reaching the proxy, the CONNECT request and its reply).
struct Io {
  std::string message;
  bool timed_out = false;
  std::string to_string() const { return message; }
  static constexpr bool debug_as_tuple = true;
};
BOOST_DESCRIBE_STRUCT(Io, (), (message))
// The WebSocket client's error (upgrade refused, bad reply, protocol error).
struct WebSocket {
  std::string message;
  std::string to_string() const { return message; }
  static constexpr bool debug_as_tuple = true;
};
BOOST_DESCRIBE_STRUCT(WebSocket, (), (message))
// The TLS layer's error (handshake failed, certificate not trusted).
struct Tls {
  std::string message;
  std::string to_string() const { return message; }
  static constexpr bool debug_as_tuple = true;
};
BOOST_DESCRIBE_STRUCT(Tls, (), (message))
struct Socks5 : Transparent<Socks5, Socks5Error> {
  using Transparent::Transparent;
};
struct InvalidHost {
  std::string to_string() const { return "Invalid host"; }
};
BOOST_DESCRIBE_STRUCT(InvalidHost, (), ())
// The HTTP proxy's status line, trimmed.
struct ConnectionFailed {
  std::string status_line;
  std::string to_string() const { return "Connection failed: " + status_line; }
  static constexpr bool debug_as_tuple = true;
};
BOOST_DESCRIBE_STRUCT(ConnectionFailed, (), (status_line))
struct AuthRequired {
  uint16_t status = 0;
  std::string to_string() const {
    return "Proxy auth required (HTTP " + std::to_string(status) + ")";
  }
  static constexpr bool debug_as_tuple = true;
};
BOOST_DESCRIBE_STRUCT(AuthRequired, (), (status))
}  // namespace proxy_error

// The error of a proxied connect (and of the tunnel alone).
struct ProxyConnectError
    : ErrorEnum<proxy_error::Io, proxy_error::WebSocket, proxy_error::Tls, proxy_error::Socks5,
                proxy_error::InvalidHost, proxy_error::ConnectionFailed, proxy_error::AuthRequired,
                ProxyUnavailable> {
  using ErrorEnum::ErrorEnum;
  static ProxyConnectError io(std::string message) { return proxy_error::Io{std::move(message)}; }
  // An I/O, TLS or SOCKS5-unreachable failure: the proxy (or the road to it) did not work.
  bool is_connect_failure() const;
};

// ---- Targets and addresses ------------------------------------------------------------------

// The host and port a tunnel must reach, from a WebSocket URL: the host as the URL writes it
// (an IPv6 literal with its brackets), the URL's port or else 443 for "wss"/"https" and 80 for
// every other scheme. A URL without a host fails with InvalidHost.
struct ProxyTarget {
  std::string scheme;  // lower case
  std::string host;
  uint16_t port = 0;
  std::string target;  // path and query, "/" when empty
};
std::expected<ProxyTarget, ProxyConnectError> proxy_target_from_url(std::string_view url);

// A proxy address "host:port" ("[v6]:port" for IPv6) split into host (without brackets) and
// port. Errors are the resolver's texts: "invalid socket address", "invalid port value".
struct HostPort {
  std::string host;
  uint16_t port = 0;
};
std::expected<HostPort, std::string> parse_host_port(std::string_view address);

// ---- HTTP CONNECT ---------------------------------------------------------------------------

// "CONNECT h:p HTTP/1.1\r\nHost: h:p\r\nProxy-Authorization: Basic b64(user:pass)\r\n\r\n";
// the authorization line is sent even with empty credentials.
std::string http_connect_request(std::string_view host, uint16_t port, std::string_view username,
                                 std::string_view password);

// Where the reply head ends (the index just past "\r\n\r\n"), if it has ended.
std::optional<std::size_t> find_reply_head_end(std::string_view buffer);

// The decision on a complete reply head: 2xx opens the tunnel, 401/403/407 is AuthRequired,
// anything else ConnectionFailed with the trimmed status line.
std::expected<void, ProxyConnectError> check_connect_reply(std::string_view head);

// A bound on the reply head of an HTTP proxy: a longer head fails with an I/O error.
inline constexpr std::size_t kMaxConnectReplyHead = 16 * 1024;

// ---- SOCKS5 ---------------------------------------------------------------------------------

namespace socks5 {
inline constexpr uint8_t kVersion = 5;
inline constexpr uint8_t kNoAuth = 0x00;
inline constexpr uint8_t kUserPassword = 0x02;
inline constexpr uint8_t kNoAcceptable = 0xff;

// Checks the credentials (both empty: no authentication; else each 1 to 255 bytes) and gives
// the greeting: version, method count, methods.
std::expected<std::vector<uint8_t>, Socks5Error> greeting(std::string_view username,
                                                          std::string_view password);
// The method the proxy chose, checked against what was offered.
std::expected<uint8_t, Socks5Error> check_method_reply(std::span<const uint8_t, 2> reply,
                                                       bool offered_password);
// RFC 1929 sub-negotiation request and the check of its two-byte reply.
std::vector<uint8_t> password_request(std::string_view username, std::string_view password);
std::expected<void, Socks5Error> check_password_reply(std::span<const uint8_t, 2> reply);
// The CONNECT request: an IP literal (IPv6 with or without brackets) goes as an address, any
// other host as a domain name the proxy resolves (at most 255 bytes).
std::expected<std::vector<uint8_t>, Socks5Error> connect_request(std::string_view host,
                                                                 uint16_t port);
// The first four bytes of the CONNECT reply: version, reply code, reserved, address type.
// Gives the number of bytes still to read (bound address and port; for a domain, the length
// byte comes first and this gives 0 to ask for it: call domain_reply_rest next).
std::expected<std::size_t, Socks5Error> check_connect_reply_head(std::span<const uint8_t, 4> head);
inline std::size_t domain_reply_rest(uint8_t length) {
  return std::size_t{length} + 2;
}
}  // namespace socks5

}  // namespace vantrell::exchange_core
