#include "tests/support/proxy_servers.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>

#include <array>
#include <charconv>
#include <mutex>

#include "tests/support/detail/loop.h"
#include "tests/support/http_server.h"

namespace vantrell::test {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
constexpr auto use_tuple = asio::as_tuple(asio::use_awaitable);

std::string base64_encode(std::string_view data) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < data.size(); i += 3) {
    const uint32_t v =
        (uint8_t(data[i]) << 16) | (uint8_t(data[i + 1]) << 8) | uint8_t(data[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  if (i + 1 == data.size()) {
    const uint32_t v = uint8_t(data[i]) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == data.size()) {
    const uint32_t v = (uint8_t(data[i]) << 16) | (uint8_t(data[i + 1]) << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

namespace {

struct State {
  std::mutex mutex;
  std::vector<ProxyRequest> requests;
  std::size_t accepted = 0;

  std::size_t add(ProxyRequest r) {
    std::lock_guard lock(mutex);
    requests.push_back(std::move(r));
    return requests.size() - 1;
  }
  void grant(std::size_t index) {
    std::lock_guard lock(mutex);
    requests[index].granted = true;
  }
};

struct Tunnel {
  tcp::socket client;
  tcp::socket target;
  int finished = 0;
};

asio::awaitable<void> pump(std::shared_ptr<Tunnel> t, bool upstream) {
  tcp::socket& from = upstream ? t->client : t->target;
  tcp::socket& to = upstream ? t->target : t->client;
  std::array<char, 16384> buf;
  boost::system::error_code ec;
  for (;;) {
    std::size_t n = 0;
    std::tie(ec, n) = co_await from.async_read_some(asio::buffer(buf), use_tuple);
    if (ec) break;
    std::tie(ec, n) = co_await asio::async_write(to, asio::buffer(buf.data(), n), use_tuple);
    if (ec) break;
  }
  boost::system::error_code ignored;
  if (ec == asio::error::eof) {
    to.shutdown(tcp::socket::shutdown_send, ignored);
  } else {
    t->client.close(ignored);
    t->target.close(ignored);
  }
  if (++t->finished == 2) {
    t->client.close(ignored);
    t->target.close(ignored);
  }
}

void relay(tcp::socket client, tcp::socket target) {
  auto t = std::make_shared<Tunnel>(Tunnel{std::move(client), std::move(target)});
  auto ex = t->client.get_executor();
  asio::co_spawn(ex, pump(t, true), asio::detached);
  asio::co_spawn(ex, pump(t, false), asio::detached);
}

// Resolves and connects to a loopback target; fails for anything else.
asio::awaitable<std::optional<tcp::socket>> connect_loopback(std::string host, uint16_t port,
                                                             bool* not_allowed) {
  auto ex = co_await asio::this_coro::executor;
  if (host.size() > 1 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  tcp::resolver resolver(ex);
  auto [rec, results] = co_await resolver.async_resolve(host, std::to_string(port), use_tuple);
  *not_allowed = false;
  if (rec) co_return std::nullopt;
  std::vector<tcp::endpoint> endpoints;
  for (const auto& r : results) {
    if (r.endpoint().address().is_loopback()) endpoints.push_back(r.endpoint());
  }
  if (endpoints.empty()) {
    *not_allowed = true;
    co_return std::nullopt;
  }
  tcp::socket socket(ex);
  auto [cec, ep] = co_await asio::async_connect(socket, endpoints, use_tuple);
  if (cec) co_return std::nullopt;
  socket.set_option(tcp::no_delay(true));
  co_return std::move(socket);
}

template <typename Derived>
struct ProxyBase {
  std::shared_ptr<State> state = std::make_shared<State>();
  detail::LoopThread loop;
  uint16_t port = 0;

  void start() {
    tcp::acceptor acceptor(loop.io(), tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    port = acceptor.local_endpoint().port();
    asio::co_spawn(loop.io(), accept_loop(std::move(acceptor)), asio::detached);
    loop.start();
  }

  asio::awaitable<void> accept_loop(tcp::acceptor acceptor) {
    for (;;) {
      auto [ec, socket] = co_await acceptor.async_accept(use_tuple);
      if (ec) co_return;
      {
        std::lock_guard lock(state->mutex);
        ++state->accepted;
      }
      socket.set_option(tcp::no_delay(true));
      asio::co_spawn(acceptor.get_executor(),
                     static_cast<Derived*>(this)->handle(std::move(socket)), asio::detached);
    }
  }
};

}  // namespace

// ---- SOCKS5 ----

struct Socks5Proxy::Impl : ProxyBase<Socks5Proxy::Impl> {
  Options options;

  static asio::awaitable<void> reply(tcp::socket& s, uint8_t code) {
    const std::array<uint8_t, 10> r{5, code, 0, 1, 127, 0, 0, 1, 0, 0};
    co_await asio::async_write(s, asio::buffer(r), use_tuple);
  }

  asio::awaitable<void> handle(tcp::socket s) {
    std::array<uint8_t, 2> hello;
    if (std::get<0>(co_await asio::async_read(s, asio::buffer(hello), use_tuple))) co_return;
    if (hello[0] != 5) co_return;
    std::vector<uint8_t> methods(hello[1]);
    if (std::get<0>(co_await asio::async_read(s, asio::buffer(methods), use_tuple))) co_return;
    const bool need_auth = options.username.has_value();
    const uint8_t wanted = need_auth ? 2 : 0;
    const bool offered = std::find(methods.begin(), methods.end(), wanted) != methods.end();
    const std::array<uint8_t, 2> choice{5, offered ? wanted : uint8_t(0xff)};
    if (std::get<0>(co_await asio::async_write(s, asio::buffer(choice), use_tuple))) co_return;
    if (!offered) co_return;

    std::string username;
    if (need_auth) {
      std::array<uint8_t, 2> head;
      if (std::get<0>(co_await asio::async_read(s, asio::buffer(head), use_tuple))) co_return;
      username.resize(head[1]);
      if (std::get<0>(co_await asio::async_read(s, asio::buffer(username), use_tuple))) co_return;
      uint8_t plen = 0;
      if (std::get<0>(co_await asio::async_read(s, asio::buffer(&plen, 1), use_tuple))) co_return;
      std::string password(plen, '\0');
      if (std::get<0>(co_await asio::async_read(s, asio::buffer(password), use_tuple))) co_return;
      const bool ok = username == *options.username && password == options.password.value_or("");
      if (!ok) {
        ProxyRequest refused;
        refused.username = username;
        state->add(std::move(refused));
      }
      const std::array<uint8_t, 2> status{1, ok ? uint8_t(0) : uint8_t(1)};
      co_await asio::async_write(s, asio::buffer(status), use_tuple);
      if (!ok) co_return;
    }

    std::array<uint8_t, 4> req;
    if (std::get<0>(co_await asio::async_read(s, asio::buffer(req), use_tuple))) co_return;
    ProxyRequest rec;
    rec.username = username;
    if (req[3] == 1) {
      std::array<uint8_t, 4> a;
      if (std::get<0>(co_await asio::async_read(s, asio::buffer(a), use_tuple))) co_return;
      rec.address_type = ProxyRequest::AddressType::Ipv4;
      rec.host = asio::ip::address_v4(a).to_string();
    } else if (req[3] == 4) {
      std::array<uint8_t, 16> a;
      if (std::get<0>(co_await asio::async_read(s, asio::buffer(a), use_tuple))) co_return;
      rec.address_type = ProxyRequest::AddressType::Ipv6;
      rec.host = asio::ip::address_v6(a).to_string();
    } else if (req[3] == 3) {
      uint8_t len = 0;
      if (std::get<0>(co_await asio::async_read(s, asio::buffer(&len, 1), use_tuple))) co_return;
      rec.host.resize(len);
      if (std::get<0>(co_await asio::async_read(s, asio::buffer(rec.host), use_tuple))) co_return;
      rec.address_type = ProxyRequest::AddressType::Domain;
    } else {
      co_await reply(s, 8);
      co_return;
    }
    std::array<uint8_t, 2> port_bytes;
    if (std::get<0>(co_await asio::async_read(s, asio::buffer(port_bytes), use_tuple))) co_return;
    rec.port = static_cast<uint16_t>((port_bytes[0] << 8) | port_bytes[1]);
    const std::size_t index = state->add(rec);
    if (req[0] != 5 || req[1] != 1) {
      co_await reply(s, 7);
      co_return;
    }
    if (options.reply_code) {
      co_await reply(s, *options.reply_code);
      co_return;
    }
    bool not_allowed = false;
    auto target = co_await connect_loopback(rec.host, rec.port, &not_allowed);
    if (!target) {
      co_await reply(s, not_allowed ? 2 : 5);
      co_return;
    }
    state->grant(index);
    if (std::get<0>(co_await asio::async_write(
            s, asio::buffer(std::array<uint8_t, 10>{5, 0, 0, 1, 127, 0, 0, 1, 0, 0}), use_tuple))) {
      co_return;
    }
    relay(std::move(s), std::move(*target));
  }
};

Socks5Proxy::Socks5Proxy() : Socks5Proxy(Options{}) {}
Socks5Proxy::Socks5Proxy(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  impl_->start();
}
Socks5Proxy::~Socks5Proxy() {
  impl_->loop.shutdown();
}
uint16_t Socks5Proxy::port() const {
  return impl_->port;
}
std::string Socks5Proxy::address() const {
  return "127.0.0.1:" + std::to_string(impl_->port);
}
std::vector<ProxyRequest> Socks5Proxy::requests() const {
  std::lock_guard lock(impl_->state->mutex);
  return impl_->state->requests;
}
std::size_t Socks5Proxy::accepted_connections() const {
  std::lock_guard lock(impl_->state->mutex);
  return impl_->state->accepted;
}

// ---- HTTP CONNECT ----

struct HttpConnectProxy::Impl : ProxyBase<HttpConnectProxy::Impl> {
  Options options;

  static asio::awaitable<void> answer(tcp::socket& s, std::string text) {
    co_await asio::async_write(s, asio::buffer(text), use_tuple);
    boost::system::error_code ignored;
    s.shutdown(tcp::socket::shutdown_both, ignored);
    s.close(ignored);
  }

  asio::awaitable<void> handle(tcp::socket s) {
    std::string buffer;
    auto [ec, head_len] = co_await asio::async_read_until(
        s, asio::dynamic_buffer(buffer, 64 * 1024), "\r\n\r\n", use_tuple);
    if (ec) co_return;
    const std::string head = buffer.substr(0, head_len);
    std::string rest = buffer.substr(head_len);

    const auto line_end = head.find("\r\n");
    const std::string request_line = head.substr(0, line_end);
    HeaderList headers;
    std::size_t pos = line_end + 2;
    while (pos < head.size()) {
      const auto end = head.find("\r\n", pos);
      if (end == std::string::npos || end == pos) break;
      const std::string line = head.substr(pos, end - pos);
      const auto colon = line.find(':');
      if (colon != std::string::npos) {
        std::string value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        headers.emplace_back(line.substr(0, colon), value);
      }
      pos = end + 2;
    }

    const auto sp1 = request_line.find(' ');
    const auto sp2 = request_line.find(' ', sp1 + 1);
    const std::string method = request_line.substr(0, sp1);
    const std::string authority =
        sp1 == std::string::npos ? std::string() : request_line.substr(sp1 + 1, sp2 - sp1 - 1);
    if (method != "CONNECT") {
      co_await answer(s, "HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\n\r\n");
      co_return;
    }
    ProxyRequest rec;
    const auto colon = authority.rfind(':');
    rec.host = authority.substr(0, colon);
    if (colon != std::string::npos) {
      unsigned port = 0;
      std::from_chars(authority.data() + colon + 1, authority.data() + authority.size(), port);
      rec.port = static_cast<uint16_t>(port);
    }
    rec.authorization = find_header(headers, "Proxy-Authorization");
    const std::size_t index = state->add(rec);

    if (options.status_line) {
      co_await answer(s, *options.status_line + "\r\nContent-Length: 0\r\n\r\n");
      co_return;
    }
    if (options.username) {
      const std::string expected =
          "Basic " + base64_encode(*options.username + ":" + options.password.value_or(""));
      if (rec.authorization != expected) {
        co_await answer(s,
                        "HTTP/1.1 407 Proxy Authentication Required\r\n"
                        "Proxy-Authenticate: Basic realm=\"vantrell-test\"\r\n"
                        "Content-Length: 0\r\n\r\n");
        co_return;
      }
    }
    bool not_allowed = false;
    auto target = co_await connect_loopback(rec.host, rec.port, &not_allowed);
    if (!target) {
      co_await answer(s, not_allowed ? "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n"
                                     : "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
      co_return;
    }
    state->grant(index);
    const std::string ok = "HTTP/1.1 200 Connection established\r\n\r\n";
    if (std::get<0>(co_await asio::async_write(s, asio::buffer(ok), use_tuple))) co_return;
    if (!rest.empty()) {
      if (std::get<0>(co_await asio::async_write(*target, asio::buffer(rest), use_tuple))) {
        co_return;
      }
    }
    relay(std::move(s), std::move(*target));
  }
};

HttpConnectProxy::HttpConnectProxy() : HttpConnectProxy(Options{}) {}
HttpConnectProxy::HttpConnectProxy(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  impl_->start();
}
HttpConnectProxy::~HttpConnectProxy() {
  impl_->loop.shutdown();
}
uint16_t HttpConnectProxy::port() const {
  return impl_->port;
}
std::string HttpConnectProxy::address() const {
  return "127.0.0.1:" + std::to_string(impl_->port);
}
std::vector<ProxyRequest> HttpConnectProxy::requests() const {
  std::lock_guard lock(impl_->state->mutex);
  return impl_->state->requests;
}
std::size_t HttpConnectProxy::accepted_connections() const {
  std::lock_guard lock(impl_->state->mutex);
  return impl_->state->accepted;
}

}  // namespace vantrell::test
