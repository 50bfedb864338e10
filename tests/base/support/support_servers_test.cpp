// Self-tests of the loopback servers: what the HTTP client tests do not already exercise.
#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <thread>
#include <variant>

#include "tests/support/proxy_servers.h"
#include "tests/support/test_certificates.h"
#include "tests/support/virtual_clock.h"
#include "tests/support/wait.h"
#include "tests/support/ws_server.h"

namespace vantrell::test {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

// A blocking WebSocket client over plain TCP or TLS (trusting the test CA).
class WsClient {
 public:
  WsClient(const ScriptedWsServer& server, bool tls, const std::string& target = "/",
           bool deflate = false)
      : ssl_(asio::ssl::context::tls_client) {
    tcp::socket socket(io_);
    socket.connect({asio::ip::make_address("127.0.0.1"), server.port()});
    if (tls) {
      ssl_.load_verify_file(test_certificates().ca_file.string());
      ssl_.set_verify_mode(asio::ssl::verify_peer);
      auto& ws = ws_.emplace<TlsWs>(std::move(socket), ssl_);
      ws.next_layer().set_verify_callback(asio::ssl::host_name_verification("localhost"));
      ws.next_layer().handshake(asio::ssl::stream_base::client);
    } else {
      ws_.emplace<PlainWs>(std::move(socket));
    }
    std::visit(
        [&](auto& ws) {
          if constexpr (!std::is_same_v<std::decay_t<decltype(ws)>, std::monostate>) {
            websocket::permessage_deflate pmd;
            pmd.client_enable = deflate;
            ws.set_option(pmd);
            ws.control_callback([this](websocket::frame_type kind, beast::string_view payload) {
              if (kind == websocket::frame_type::ping) pings_.emplace_back(payload);
              if (kind == websocket::frame_type::pong) pongs_.emplace_back(payload);
            });
            ws.handshake("localhost", target);
          }
        },
        ws_);
  }

  // The next message; its error code when the read fails.
  std::pair<beast::error_code, std::string> read(bool* binary = nullptr) {
    beast::flat_buffer buffer;
    beast::error_code ec;
    visit([&](auto& ws) {
      ws.read(buffer, ec);
      if (binary) *binary = ws.got_binary();
    });
    return {ec, beast::buffers_to_string(buffer.data())};
  }
  void write(const std::string& text) {
    visit([&](auto& ws) {
      ws.text(true);
      ws.write(asio::buffer(text));
    });
  }
  void ping(const std::string& payload) {
    visit([&](auto& ws) { ws.ping(websocket::ping_data(payload)); });
  }
  websocket::close_reason reason() {
    websocket::close_reason r;
    visit([&](auto& ws) { r = ws.reason(); });
    return r;
  }
  const std::vector<std::string>& pings() const { return pings_; }
  const std::vector<std::string>& pongs() const { return pongs_; }

 private:
  using PlainWs = websocket::stream<tcp::socket>;
  using TlsWs = websocket::stream<asio::ssl::stream<tcp::socket>>;
  template <typename F>
  void visit(F&& f) {
    if (auto* p = std::get_if<PlainWs>(&ws_)) f(*p);
    if (auto* t = std::get_if<TlsWs>(&ws_)) f(*t);
  }

  asio::io_context io_;
  asio::ssl::context ssl_;
  std::variant<std::monostate, PlainWs, TlsWs> ws_;
  std::vector<std::string> pings_;
  std::vector<std::string> pongs_;
};

class WsServerScript : public ::testing::TestWithParam<bool> {};

TEST_P(WsServerScript, ReplaysFramesRepliesAndCloses) {
  WsScript script;
  script.on_connect = {WsAction::text("hello"), WsAction::binary(gzip_compress("zipped")),
                       WsAction::ping("p1"), WsAction::text("after ping")};
  script.rules = {
      reply_when_contains("subscribe", {WsAction::text("ack"), WsAction::close(4001, "bye")}),
      WsRule{[](std::string_view m) { return m.starts_with("echo:"); },
             [](std::string_view m) {
               return std::vector{WsAction::text(std::string(m.substr(5)))};
             }}};
  ScriptedWsServer server(script, {.tls = GetParam()});
  WsClient client(server, GetParam(), "/ws?listenKey=abc");

  EXPECT_EQ(client.read().second, "hello");
  bool binary = false;
  auto zipped = client.read(&binary);
  EXPECT_TRUE(binary);
  EXPECT_EQ(zipped.second, gzip_compress("zipped"));
  EXPECT_EQ(client.read().second, "after ping");  // the ping was answered on the way
  EXPECT_EQ(client.pings(), std::vector<std::string>{"p1"});

  client.ping("cp");
  client.write("echo:round trip");
  EXPECT_EQ(client.read().second, "round trip");
  EXPECT_EQ(client.pongs(), std::vector<std::string>{"cp"});

  client.write(R"({"op":"subscribe"})");
  EXPECT_EQ(client.read().second, "ack");
  auto closed = client.read();
  EXPECT_EQ(closed.first, websocket::error::closed);
  EXPECT_EQ(client.reason().code, 4001);
  EXPECT_EQ(std::string(client.reason().reason.data(), client.reason().reason.size()), "bye");

  ASSERT_TRUE(wait_until([&] { return server.open_connections() == 0; }));
  const auto hs = server.handshakes();
  ASSERT_EQ(hs.size(), 1u);
  EXPECT_EQ(hs[0].target, "/ws?listenKey=abc");
  std::vector<std::pair<WsReceived::Kind, std::string>> got;
  for (const auto& r : server.received()) {
    if (r.kind != WsReceived::Kind::Close) got.emplace_back(r.kind, r.data);
  }
  const std::vector<std::pair<WsReceived::Kind, std::string>> want = {
      {WsReceived::Kind::Pong, "p1"},
      {WsReceived::Kind::Ping, "cp"},
      {WsReceived::Kind::Text, "echo:round trip"},
      {WsReceived::Kind::Text, R"({"op":"subscribe"})"}};
  EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(Transports, WsServerScript, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Tls" : "Plain"; });

TEST(WsServerFaults, GarbageAndDroppedFramesBreakTheClientRead) {
  struct Case {
    const char* name;
    WsAction action;
  };
  const std::vector<Case> cases = {
      {"drop mid frame", WsAction::drop_mid_frame(std::string(300, 'x'))},
      {"garbage", WsAction::raw("\x8f\x7f garbage that is no frame")},
      {"drop", WsAction::drop()},
  };
  for (const auto& c : cases) {
    ScriptedWsServer server(WsScript{{WsAction::text("first"), c.action}});
    WsClient client(server, false);
    EXPECT_EQ(client.read().second, "first") << c.name;
    auto broken = client.read();
    EXPECT_TRUE(broken.first) << c.name;
    EXPECT_NE(broken.first, websocket::error::closed) << c.name;  // not a clean close
  }
}

TEST(WsServerClients, SeveralClientsBroadcastAndDirectSends) {
  ScriptedWsServer server(WsScript{{WsAction::text("welcome")}}, {.permessage_deflate = true});
  WsClient a(server, false, "/a", true);
  WsClient b(server, false, "/b");
  for (auto* c : {&a, &b}) EXPECT_EQ(c->read().second, "welcome");
  ASSERT_TRUE(wait_until([&] { return server.open_connections() == 2; }));

  server.broadcast({WsAction::text("to all")});
  EXPECT_EQ(a.read().second, "to all");
  EXPECT_EQ(b.read().second, "to all");
  server.send(2, {WsAction::text("only b")});
  server.send(1, {WsAction::text(std::string(5000, 'z'))});  // compressed on the wire for a
  EXPECT_EQ(b.read().second, "only b");
  EXPECT_EQ(a.read().second, std::string(5000, 'z'));
  a.write("from a");
  ASSERT_TRUE(server.wait_for_messages(1));
  EXPECT_EQ(server.received().back().connection, 1u);
  EXPECT_EQ(server.accepted_connections(), 2u);
}

// ---- proxies, spoken to byte by byte ----

struct RawClient {
  asio::io_context io;
  tcp::socket socket{io};
  explicit RawClient(uint16_t port) { socket.connect({asio::ip::make_address("127.0.0.1"), port}); }
  std::string exchange(const std::string& bytes, std::size_t reply_size) {
    asio::write(socket, asio::buffer(bytes));
    std::string reply(reply_size, '\0');
    boost::system::error_code ec;
    const auto n = asio::read(socket, asio::buffer(reply), ec);
    reply.resize(n);
    return reply;
  }
};

std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

TEST(Socks5ProxyRefusals, CredentialsMethodsAndTargets) {
  {
    Socks5Proxy proxy({.username = "user", .password = "pass"});
    RawClient c(proxy.port());
    EXPECT_EQ(c.exchange(bytes({5, 1, 0}), 2), bytes({5, 0xff}));  // no-auth only: refused
  }
  {
    Socks5Proxy proxy({.username = "user", .password = "pass"});
    RawClient c(proxy.port());
    EXPECT_EQ(c.exchange(bytes({5, 2, 0, 2}), 2), bytes({5, 2}));
    EXPECT_EQ(c.exchange(bytes({1, 4}) + "user" + bytes({5}) + "wrong", 2), bytes({1, 1}));
    ASSERT_EQ(proxy.requests().size(), 1u);
    EXPECT_EQ(proxy.requests()[0].username, "user");
    EXPECT_FALSE(proxy.requests()[0].granted);
  }
  {
    Socks5Proxy proxy({.reply_code = 5});
    RawClient c(proxy.port());
    EXPECT_EQ(c.exchange(bytes({5, 1, 0}), 2), bytes({5, 0}));
    const auto reply = c.exchange(bytes({5, 1, 0, 3, 9}) + "localhost" + bytes({0, 80}), 10);
    ASSERT_EQ(reply.size(), 10u);
    EXPECT_EQ(reply[1], 5);  // connection refused
    EXPECT_EQ(proxy.requests().at(0).host, "localhost");
    EXPECT_EQ(proxy.requests().at(0).address_type, ProxyRequest::AddressType::Domain);
  }
  {
    // A target off the loopback is refused (reply 2) without any connection attempt.
    Socks5Proxy proxy;
    RawClient c(proxy.port());
    EXPECT_EQ(c.exchange(bytes({5, 1, 0}), 2), bytes({5, 0}));
    const auto reply = c.exchange(bytes({5, 1, 0, 1, 192, 0, 2, 1, 1, 187}), 10);
    ASSERT_EQ(reply.size(), 10u);
    EXPECT_EQ(reply[1], 2);
    EXPECT_EQ(proxy.requests().at(0).host, "192.0.2.1");
    EXPECT_EQ(proxy.requests().at(0).port, 443);
  }
}

TEST(HttpConnectProxyRefusals, AuthStatusAndMethod) {
  auto head = [](RawClient& c, const std::string& request) {
    asio::write(c.socket, asio::buffer(request));
    std::string reply;
    boost::system::error_code ec;
    asio::read_until(c.socket, asio::dynamic_buffer(reply), "\r\n\r\n", ec);
    return reply.substr(0, reply.find("\r\n"));
  };
  {
    HttpConnectProxy proxy({.username = "u", .password = "p"});
    RawClient c(proxy.port());
    EXPECT_EQ(head(c, "CONNECT localhost:443 HTTP/1.1\r\nHost: localhost:443\r\n\r\n"),
              "HTTP/1.1 407 Proxy Authentication Required");
    EXPECT_FALSE(proxy.requests().at(0).authorization.has_value());
  }
  {
    HttpConnectProxy proxy({.status_line = "HTTP/1.1 502 Bad Gateway"});
    RawClient c(proxy.port());
    EXPECT_EQ(head(c, "CONNECT localhost:443 HTTP/1.1\r\nProxy-Authorization: Basic Og==\r\n\r\n"),
              "HTTP/1.1 502 Bad Gateway");
    EXPECT_EQ(proxy.requests().at(0).authorization, "Basic Og==");
  }
  {
    HttpConnectProxy proxy;
    RawClient c(proxy.port());
    EXPECT_EQ(head(c, "GET http://localhost/ HTTP/1.1\r\n\r\n"), "HTTP/1.1 405 Method Not Allowed");
  }
}

TEST(VirtualClockTest, AdvanceMovesBothReadingsAndWakesSleepers) {
  VirtualClock clock;
  const auto start = clock.monotonic_now();
  const auto wall = clock.wall_now();
  std::atomic<bool> woke{false};
  std::thread sleeper([&] {
    clock.sleep_until(start + std::chrono::hours(2));
    woke = true;
  });
  clock.advance(std::chrono::hours(1));
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(woke);
  clock.advance(std::chrono::hours(1));
  sleeper.join();
  EXPECT_TRUE(woke);
  EXPECT_EQ(clock.monotonic_now() - start, std::chrono::hours(2));
  EXPECT_EQ(clock.wall_now() - wall, std::chrono::hours(2));
}

}  // namespace
}  // namespace vantrell::test
