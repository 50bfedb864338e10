#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell::test {

// What a proxy was asked to reach.
struct ProxyRequest {
  enum class AddressType { Ipv4, Domain, Ipv6 };
  AddressType address_type = AddressType::Domain;  // SOCKS5 only; CONNECT targets are text
  std::string host;  // as requested: a dotted address or a name the proxy resolved
  uint16_t port = 0;
  std::string username;                      // SOCKS5 user name sent, if any
  std::optional<std::string> authorization;  // HTTP CONNECT: the Proxy-Authorization value
  bool granted = false;
};

// A SOCKS5 proxy on 127.0.0.1 (RFC 1928 CONNECT with IPv4, IPv6 and domain-name targets). With
// credentials it demands user name and password (RFC 1929) and refuses others with status 1;
// without, it offers "no authentication". Names are resolved by the proxy (so a test sees
// whether the client resolved remotely), and it relays only to loopback targets: any other
// target is refused with reply 2 (not allowed by ruleset).
class Socks5Proxy {
 public:
  struct Options {
    std::optional<std::string> username;  // set both to require user name and password
    std::optional<std::string> password;
    std::optional<uint8_t> reply_code;  // answer every CONNECT with this non-zero code
  };
  Socks5Proxy();
  explicit Socks5Proxy(Options options);
  ~Socks5Proxy();
  Socks5Proxy(const Socks5Proxy&) = delete;
  Socks5Proxy& operator=(const Socks5Proxy&) = delete;

  uint16_t port() const;
  std::string address() const;  // "127.0.0.1:<port>"
  std::vector<ProxyRequest> requests() const;
  std::size_t accepted_connections() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// An HTTP proxy on 127.0.0.1 that serves CONNECT tunnels. With credentials it demands
// "Proxy-Authorization: Basic ..." and answers 407 otherwise; `status_line` replaces the
// answer to every CONNECT (for refusals). Relays only to loopback targets (403 otherwise).
class HttpConnectProxy {
 public:
  struct Options {
    std::optional<std::string> username;
    std::optional<std::string> password;
    std::optional<std::string> status_line;  // e.g. "HTTP/1.1 502 Bad Gateway"
  };
  HttpConnectProxy();
  explicit HttpConnectProxy(Options options);
  ~HttpConnectProxy();
  HttpConnectProxy(const HttpConnectProxy&) = delete;
  HttpConnectProxy& operator=(const HttpConnectProxy&) = delete;

  uint16_t port() const;
  std::string address() const;  // "127.0.0.1:<port>"
  std::vector<ProxyRequest> requests() const;
  std::size_t accepted_connections() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Standard Base64 with padding.
std::string base64_encode(std::string_view data);

}  // namespace vantrell::test
