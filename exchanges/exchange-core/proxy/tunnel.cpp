#include "exchanges/exchange-core/proxy/tunnel.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>

#include <array>
#include <vector>

#include "base/async/async.h"

namespace vantrell::exchange_core {

namespace asio = boost::asio;
using boost::system::error_code;
using tcp = asio::ip::tcp;

namespace {

constexpr auto kAwait = asio::as_tuple(asio::use_awaitable);

struct Resolved {
  std::vector<tcp::endpoint> endpoints;
  std::string error;  // the lookup's failure text, when it failed
};

Resolved resolve_blocking(std::string host, uint16_t port) {
  Resolved out;
  asio::io_context ctx;
  tcp::resolver resolver(ctx);
  error_code ec;
  auto results = resolver.resolve(host, std::to_string(port), ec);
  if (ec) {
    out.error = ec.message();
    return out;
  }
  for (const auto& entry : results) out.endpoints.push_back(entry.endpoint());
  return out;
}

}  // namespace

asio::awaitable<std::expected<void, TcpConnectError>> connect_tcp(TcpSocket& socket,
                                                                  std::string_view host_text,
                                                                  uint16_t port) {
  std::string host(host_text);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  std::vector<tcp::endpoint> endpoints;
  error_code parse_ec;
  const auto literal = asio::ip::make_address(host, parse_ec);
  if (!parse_ec) {
    endpoints.emplace_back(literal, port);
  } else {
    auto job = [host, port] { return resolve_blocking(host, port); };
    // The awaitable is named first: the job's by-value copy must not be a temporary of the
    // co_await expression (GCC 12 may destroy it twice when an abort unwinds through it).
    auto resolving = spawn_blocking(std::move(job));
    Resolved resolved = co_await std::move(resolving);
    if (!resolved.error.empty()) co_return std::unexpected(TcpConnectError{resolved.error});
    endpoints = std::move(resolved.endpoints);
  }
  if (endpoints.empty()) {
    co_return std::unexpected(TcpConnectError{"could not resolve to any address", true});
  }
  error_code last;
  for (const auto& endpoint : endpoints) {
    error_code ignored;
    if (socket.is_open()) socket.close(ignored);
    auto [ec] = co_await socket.async_connect(endpoint, kAwait);
    if (!ec) {
      socket.set_option(tcp::no_delay(true), ignored);
      co_return std::expected<void, TcpConnectError>{};
    }
    if (is_aborted(ec)) throw boost::system::system_error(ec);
    last = ec;
  }
  co_return std::unexpected(TcpConnectError{last.message()});
}

namespace {

Socks5Error socks_io(const error_code& ec) {
  return Socks5Error{Socks5Error::Kind::Io, ec.message(), 0};
}

template <std::size_t N>
asio::awaitable<std::expected<void, Socks5Error>> read_exact(TcpSocket& socket,
                                                             std::array<uint8_t, N>& out,
                                                             std::size_t n = N) {
  auto buffer = asio::buffer(out.data(), n);
  auto [ec, got] = co_await asio::async_read(socket, buffer, kAwait);
  (void)got;
  if (ec) {
    if (is_aborted(ec)) throw boost::system::system_error(ec);
    co_return std::unexpected(socks_io(ec));
  }
  co_return std::expected<void, Socks5Error>{};
}

asio::awaitable<std::expected<void, Socks5Error>> write_all(TcpSocket& socket,
                                                            const std::vector<uint8_t>& bytes) {
  auto buffer = asio::buffer(bytes);
  auto [ec, n] = co_await asio::async_write(socket, buffer, kAwait);
  (void)n;
  if (ec) {
    if (is_aborted(ec)) throw boost::system::system_error(ec);
    co_return std::unexpected(socks_io(ec));
  }
  co_return std::expected<void, Socks5Error>{};
}

asio::awaitable<std::expected<void, Socks5Error>> socks5_tunnel(TcpSocket& socket,
                                                                const ProxyConfig& proxy,
                                                                std::string_view target_host,
                                                                uint16_t target_port) {
  using K = Socks5Error::Kind;
  // Everything that can be checked before the proxy is reached is checked first.
  auto greeting = socks5::greeting(proxy.username, proxy.password);
  if (!greeting) co_return std::unexpected(greeting.error());
  auto request = socks5::connect_request(target_host, target_port);
  if (!request) co_return std::unexpected(request.error());
  auto address = parse_host_port(proxy.address);
  if (!address) co_return std::unexpected(Socks5Error{K::Io, address.error(), 0});

  auto connected = co_await connect_tcp(socket, address->host, address->port);
  if (!connected) {
    // No address of the proxy could be reached (or none was found).
    co_return std::unexpected(Socks5Error{K::ProxyServerUnreachable, {}, 0});
  }

  const bool with_password = (*greeting)[2] == socks5::kUserPassword;
  if (auto w = co_await write_all(socket, *greeting); !w) co_return std::unexpected(w.error());
  std::array<uint8_t, 2> method_reply{};
  if (auto r = co_await read_exact(socket, method_reply); !r) co_return std::unexpected(r.error());
  auto method = socks5::check_method_reply(method_reply, with_password);
  if (!method) co_return std::unexpected(method.error());
  if (*method == socks5::kUserPassword) {
    auto auth = socks5::password_request(proxy.username, proxy.password);
    if (auto w = co_await write_all(socket, auth); !w) co_return std::unexpected(w.error());
    std::array<uint8_t, 2> auth_reply{};
    if (auto r = co_await read_exact(socket, auth_reply); !r) co_return std::unexpected(r.error());
    if (auto ok = socks5::check_password_reply(auth_reply); !ok) {
      co_return std::unexpected(ok.error());
    }
  }
  if (auto w = co_await write_all(socket, *request); !w) co_return std::unexpected(w.error());
  std::array<uint8_t, 4> head{};
  if (auto r = co_await read_exact(socket, head); !r) co_return std::unexpected(r.error());
  auto rest = socks5::check_connect_reply_head(head);
  if (!rest) co_return std::unexpected(rest.error());
  std::size_t remaining = *rest;
  if (remaining == 0) {
    std::array<uint8_t, 1> length{};
    if (auto r = co_await read_exact(socket, length); !r) co_return std::unexpected(r.error());
    remaining = socks5::domain_reply_rest(length[0]);
  }
  std::array<uint8_t, 257> bound{};
  if (auto r = co_await read_exact(socket, bound, remaining); !r) {
    co_return std::unexpected(r.error());
  }
  co_return std::expected<void, Socks5Error>{};
}

asio::awaitable<std::expected<void, ProxyConnectError>> http_tunnel(TcpSocket& socket,
                                                                    const ProxyConfig& proxy,
                                                                    std::string_view target_host,
                                                                    uint16_t target_port) {
  auto address = parse_host_port(proxy.address);
  if (!address) co_return std::unexpected(ProxyConnectError::io(address.error()));
  auto connected = co_await connect_tcp(socket, address->host, address->port);
  if (!connected) co_return std::unexpected(ProxyConnectError::io(connected.error().message));

  const std::string request =
      http_connect_request(target_host, target_port, proxy.username, proxy.password);
  {
    auto buffer = asio::buffer(request);
    auto [ec, n] = co_await asio::async_write(socket, buffer, kAwait);
    (void)n;
    if (ec) {
      if (is_aborted(ec)) throw boost::system::system_error(ec);
      co_return std::unexpected(ProxyConnectError::io(ec.message()));
    }
  }
  std::string head;
  std::array<char, 1024> chunk{};
  for (;;) {
    auto buffer = asio::buffer(chunk);
    auto [ec, n] = co_await socket.async_read_some(buffer, kAwait);
    if (ec == asio::error::eof) {
      co_return std::unexpected(
          ProxyConnectError::io("proxy closed the connection before the end of its reply"));
    }
    if (ec) {
      if (is_aborted(ec)) throw boost::system::system_error(ec);
      co_return std::unexpected(ProxyConnectError::io(ec.message()));
    }
    head.append(chunk.data(), n);
    if (auto end = find_reply_head_end(head)) {
      head.resize(*end);
      break;
    }
    if (head.size() > kMaxConnectReplyHead) {
      co_return std::unexpected(ProxyConnectError::io("proxy reply head too long"));
    }
  }
  co_return check_connect_reply(head);
}

}  // namespace

asio::awaitable<std::expected<void, ProxyConnectError>> open_proxy_tunnel(
    TcpSocket& socket, const ProxyConfig& proxy, std::string_view target_host,
    uint16_t target_port) {
  if (proxy.kind == ProxyKind::Socks5) {
    auto result = co_await socks5_tunnel(socket, proxy, target_host, target_port);
    if (!result) co_return std::unexpected(proxy_error::Socks5(std::move(result.error())));
    co_return std::expected<void, ProxyConnectError>{};
  }
  co_return co_await http_tunnel(socket, proxy, target_host, target_port);
}

}  // namespace vantrell::exchange_core
