#pragma once
// The socket side of proxied connects. Internal to exchanges/exchange-core (proxy/ and ws/):
// it carries Asio, so nothing outside the library includes it.
#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "exchanges/exchange-core/proxy/proxy.h"

namespace vantrell::exchange_core {

using TcpSocket = boost::asio::ip::tcp::socket;

// A failed TCP connect: the system's text ("Connection refused"), or "could not resolve to any
// address" when the lookup gave nothing.
struct TcpConnectError {
  std::string message;
  bool resolved_nothing = false;
};

// Resolves `host` (an IP literal without a lookup, a name on the blocking pool) and connects
// `socket` to each address in turn; the first that accepts is kept, else the last failure is
// given. Closing the socket from the connection's strand ends a pending attempt.
boost::asio::awaitable<std::expected<void, TcpConnectError>> connect_tcp(TcpSocket& socket,
                                                                         std::string_view host,
                                                                         uint16_t port);

// Opens a tunnel to `target_host:target_port` through `proxy` on `socket` (SOCKS5 with the
// target name sent to the proxy, or HTTP CONNECT). On success the socket carries the tunnel.
boost::asio::awaitable<std::expected<void, ProxyConnectError>> open_proxy_tunnel(
    TcpSocket& socket, const ProxyConfig& proxy, std::string_view target_host,
    uint16_t target_port);

}  // namespace vantrell::exchange_core
