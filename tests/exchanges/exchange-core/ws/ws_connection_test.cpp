#include "exchanges/exchange-core/ws/ws_connection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "base/async/async.h"
#include "base/async/runtime.h"
#include "base/async/select.h"
#include "base/error/error.h"
#include "base/log/capture.h"
#include "exchanges/exchange-core/ws/ws_stream.h"
#include "tests/support/proxy_servers.h"
#include "tests/support/test_certificates.h"
#include "tests/support/wait.h"
#include "tests/support/ws_server.h"

namespace vantrell::exchange_core {
namespace {

using namespace std::chrono_literals;
using test::ScriptedWsServer;
using test::WsAction;
using test::WsReceived;
using test::WsScript;

// ---- A test instance: JSON values in, texts out ---------------------------------------------

struct TestError {
  std::string text;
  std::string to_string() const { return text; }
};

struct TestInstance {
  using Message = JsonValue;
  using Output = std::string;
  using Error = TestError;
  using Command = std::string;

  std::expected<JsonValue, SerdeError> read(std::string_view text) const {
    return JsonValue::parse(text);
  }
  std::expected<std::string, TextError> write(const std::string& command) const {
    if (command == "unwritable") return std::unexpected(TextError{"cannot write"});
    return command;
  }
  WsHandled<std::string, TestError> handle(JsonValue&& message) {
    ++handled;
    if (message.find("skip")) return WsSkip{};
    if (const auto* e = message.find("error")) return TestError{"exchange: " + e->as_string()};
    if (const auto* v = message.find("v")) return v->as_string();
    return std::string("?");
  }
  TestError wrap(WsError e) const { return TestError{"ws: " + e.to_string()}; }
  int handled = 0;
};

using Item = WsStream<TestInstance>::Item;

class WsTest : public ::testing::Test {
 protected:
  Runtime rt{RuntimeOptions{.worker_threads = 2, .blocking_threads = 2}};

  template <class T>
  T run(Awaitable<T> body) {
    auto r = block_on(rt, std::move(body));
    EXPECT_TRUE(r.has_value());
    return std::move(*r);
  }

  static WsConfig config_for(const ScriptedWsServer& server, bool tls = false,
                             std::string path = "/ws") {
    WsConfig c;
    c.url = server.url(path);
    if (tls) c.ca_file = test::test_certificates().ca_file.string();
    c.connect_timeout = 5s;
    return c;
  }
};

// A connection whose proxy, "mine", is no longer in the list.
class GoneProxyProvider final : public ProxyProvider {
 public:
  std::optional<ProxyConfig> current_proxy() override { return std::nullopt; }
  std::expected<std::optional<ProxyConfig>, ProxyUnavailable> route() override {
    return std::unexpected(ProxyUnavailable{"mine"});
  }
};

// Items until the stream ends or `count` were read.
Awaitable<std::vector<Item>> read_items(WsStream<TestInstance>& stream, std::size_t count) {
  std::vector<Item> out;
  while (out.size() < count) {
    auto item = co_await stream.next();
    if (!item) break;
    out.push_back(std::move(*item));
  }
  co_return out;
}

std::string text_of(const Item& item) {
  return item ? *item : "error: " + item.error().text;
}

// A TCP listener that accepts (through the kernel backlog) and never answers.
class SilentListener {
 public:
  SilentListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 8);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~SilentListener() { ::close(fd_); }
  uint16_t port() const { return port_; }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

// A one-shot HTTP proxy that reads the CONNECT request, writes `reply` and closes.
class OneShotProxy {
 public:
  explicit OneShotProxy(std::string reply) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 1);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this, reply = std::move(reply)] {
      const int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) return;
      std::string request;
      char buf[512];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const auto n = ::read(client, buf, sizeof buf);
        if (n <= 0) break;
        request.append(buf, static_cast<std::size_t>(n));
      }
      for (std::size_t i = 0; i < reply.size(); i += 700) {  // in several pieces
        const auto piece = reply.substr(i, 700);
        if (::send(client, piece.data(), piece.size(), MSG_NOSIGNAL) < 0) break;
      }
      ::close(client);
    });
  }
  ~OneShotProxy() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
};

// ---- Direct roads --------------------------------------------------------------------------

TEST_F(WsTest, DirectPlainAndTlsDeliverMessagesAndSendCommands) {
  for (bool tls : {false, true}) {
    SCOPED_TRACE(tls ? "wss" : "ws");
    WsScript script;
    script.on_connect = {WsAction::text(R"({"v":"hello"})")};
    script.rules = {test::reply_when_contains("sub", {WsAction::text(R"({"v":"subscribed"})")})};
    ScriptedWsServer server(script, {.tls = tls});
    WsConfig config = config_for(server, tls);
    config.headers = {{"X-Api-Key", "abc"}};
    auto [tx, rx] = channel<std::string>();
    auto items = run([&]() -> Awaitable<std::vector<Item>> {
      auto stream = co_await ws_connect_stream(TestInstance{}, config, std::move(rx));
      if (!stream) co_return std::vector<Item>{std::unexpected(stream.error())};
      EXPECT_EQ(stream->connection().handshake_response().status, 101);
      (void)tx.send("unwritable");  // logged and dropped; the next command still goes
      (void)tx.send(R"({"op":"sub"})");
      co_return co_await read_items(*stream, 2);
    }());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(text_of(items[0]), "hello");
    EXPECT_EQ(text_of(items[1]), "subscribed");
    auto handshakes = server.handshakes();
    ASSERT_EQ(handshakes.size(), 1u);
    EXPECT_EQ(handshakes[0].target, "/ws");
    bool has_key = false;
    for (const auto& [name, value] : handshakes[0].headers) {
      if (name == "X-Api-Key" && value == "abc") has_key = true;
    }
    EXPECT_TRUE(has_key);
  }
}

TEST_F(WsTest, UntrustedCertificateFailsAndReportsToProvider) {
  ScriptedWsServer server(WsScript{}, {.tls = true});
  WsConfig config = config_for(server, false);  // system trust store: the test CA is unknown
  auto provider = std::make_shared<FixedProxyProvider>(std::nullopt);
  config.proxy = provider;
  auto result = run([&]() -> Awaitable<std::string> {
    auto c = co_await WsConnection::connect(config);
    co_return c ? std::string("connected") : c.error().to_string();
  }());
  EXPECT_TRUE(result.starts_with("WebSocket transport error: ")) << result;
  EXPECT_NE(result.find("certificate"), std::string::npos) << result;
  EXPECT_EQ(provider->failures_reported(), 1u);
}

// The authority is trusted, but its certificate names another host: refused all the same.
TEST_F(WsTest, TrustedCertificateForAnotherHostIsRefused) {
  ScriptedWsServer server(WsScript{}, {.tls = true, .other_host_certificate = true});
  WsConfig config = config_for(server, true);  // trusts the test authority
  auto result = run([&]() -> Awaitable<std::string> {
    auto c = co_await WsConnection::connect(config);
    co_return c ? std::string("connected") : c.error().to_string();
  }());
  EXPECT_TRUE(result.starts_with("WebSocket transport error: ")) << result;
  EXPECT_NE(result.find("certificate"), std::string::npos) << result;
  EXPECT_TRUE(server.handshakes().empty());
}

// A connection set to a proxy that was removed from the list fails naming it, and nothing
// connects: never directly instead.
TEST_F(WsTest, AProxyThatIsGoneFailsTheConnectInsteadOfGoingDirect) {
  ScriptedWsServer server;
  WsConfig config = config_for(server);
  config.proxy = std::make_shared<GoneProxyProvider>();
  auto result = run([&]() -> Awaitable<std::string> {
    auto c = co_await WsConnection::connect(config);
    co_return c ? std::string("connected") : c.error().to_string();
  }());
  EXPECT_NE(result.find("The proxy \"mine\" set for this connection is not in the proxy list"),
            std::string::npos)
      << result;
  EXPECT_EQ(server.accepted_connections(), 0u);
}

TEST_F(WsTest, InvalidHeaderFailsBeforeAnyConnection) {
  ScriptedWsServer server;
  for (auto header : std::vector<std::pair<std::string, std::string>>{{"Bad Name", "x"},
                                                                      {"X-Ok", "line\nbreak"}}) {
    WsConfig config = config_for(server);
    config.headers = {header};
    auto result = run([&]() -> Awaitable<std::string> {
      auto c = co_await WsConnection::connect(config);
      co_return c ? std::string("connected") : c.error().to_string();
    }());
    EXPECT_TRUE(result.starts_with("WebSocket transport error: invalid HTTP header")) << result;
  }
  EXPECT_EQ(server.accepted_connections(), 0u);
}

// ---- Proxied roads -------------------------------------------------------------------------

TEST_F(WsTest, Socks5SendsTheNameForRemoteResolution) {
  WsScript script;
  script.on_connect = {WsAction::text(R"({"v":"through socks"})")};
  ScriptedWsServer server(script, {.tls = true});
  test::Socks5Proxy proxy({.username = "user", .password = "secret"});
  WsConfig config = config_for(server, true);  // wss://localhost:<port>/ws
  config.proxy = std::make_shared<FixedProxyProvider>(
      ProxyConfig{proxy.address(), "user", "secret", ProxyKind::Socks5});
  auto items = run([&]() -> Awaitable<std::vector<Item>> {
    auto stream = co_await ws_connect_stream(TestInstance{}, config);
    if (!stream) co_return std::vector<Item>{std::unexpected(stream.error())};
    co_return co_await read_items(*stream, 1);
  }());
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(text_of(items[0]), "through socks");
  auto requests = proxy.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].address_type, test::ProxyRequest::AddressType::Domain);
  EXPECT_EQ(requests[0].host, "localhost");
  EXPECT_EQ(requests[0].port, server.port());
  EXPECT_EQ(requests[0].username, "user");
}

TEST_F(WsTest, HttpConnectCarriesBasicCredentials) {
  WsScript script;
  script.on_connect = {WsAction::text(R"({"v":"through connect"})")};
  ScriptedWsServer server(script, {.tls = true});
  test::HttpConnectProxy proxy({.username = "u", .password = "p"});
  WsConfig config = config_for(server, true);
  config.proxy =
      std::make_shared<FixedProxyProvider>(ProxyConfig{proxy.address(), "u", "p", ProxyKind::Http});
  auto items = run([&]() -> Awaitable<std::vector<Item>> {
    auto stream = co_await ws_connect_stream(TestInstance{}, config);
    if (!stream) co_return std::vector<Item>{std::unexpected(stream.error())};
    co_return co_await read_items(*stream, 1);
  }());
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(text_of(items[0]), "through connect");
  auto requests = proxy.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].host, "localhost");
  EXPECT_EQ(requests[0].authorization, "Basic " + test::base64_encode("u:p"));
}

TEST_F(WsTest, ProxyRefusalsGiveTheirExactTexts) {
  ScriptedWsServer server(WsScript{}, {.tls = true});
  test::HttpConnectProxy http_proxy({.username = "u", .password = "p"});
  test::HttpConnectProxy bad_gateway({.status_line = "HTTP/1.1 502 Bad Gateway"});
  test::Socks5Proxy socks({.username = "user", .password = "secret"});
  struct Case {
    ProxyConfig proxy;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{http_proxy.address(), "", "", ProxyKind::Http}, "Proxy auth required (HTTP 407)"},
      {{http_proxy.address(), "u", "wrong", ProxyKind::Http}, "Proxy auth required (HTTP 407)"},
      {{bad_gateway.address(), "", "", ProxyKind::Http},
       "Connection failed: HTTP/1.1 502 Bad Gateway"},
      {{socks.address(), "user", "wrong", ProxyKind::Socks5}, "Password auth failure, code: 1"},
      {{socks.address(), "", "", ProxyKind::Socks5}, "No acceptable auth methods"},
      {{socks.address(), "user", "", ProxyKind::Socks5},
       "Invalid auth values: password length should between 1 to 255"},
      {{"127.0.0.1", "", "", ProxyKind::Http}, "invalid socket address"},
  };
  for (const auto& c : cases) {
    auto provider = std::make_shared<FixedProxyProvider>(c.proxy);
    WsConfig config = config_for(server, true);
    config.proxy = provider;
    auto result = run([&]() -> Awaitable<std::string> {
      auto conn = co_await WsConnection::connect(config);
      if (conn) co_return std::string("connected");
      EXPECT_TRUE(conn.error().is<ws_error::ProxyError>());
      co_return conn.error().to_string();
    }());
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(provider->failures_reported(), 0u);  // only the direct road reports
  }
  // The probe entry gives the tunnel's own error.
  auto probe = run([&]() -> Awaitable<std::string> {
    ProxyConfig proxy{http_proxy.address(), "", "", ProxyKind::Http};
    std::string url = server.url("/");
    auto conn = co_await connect_ws_via_proxy(std::move(url), std::move(proxy));
    if (conn) co_return std::string("connected");
    const auto* auth = conn.error().get_if<proxy_error::AuthRequired>();
    co_return auth ? "auth " + std::to_string(auth->status) : conn.error().to_string();
  }());
  EXPECT_EQ(probe, "auth 407");
  // A prepared request keeps its headers through the tunnel.
  auto prepared = run([&]() -> Awaitable<std::string> {
    test::HttpConnectProxy open_proxy;
    WsConfig request = config_for(server, true);
    request.headers = {{"X-Signed", "1"}};
    ProxyConfig proxy{open_proxy.address(), "", "", ProxyKind::Http};
    auto conn = co_await connect_request_via_proxy(std::move(request), std::move(proxy));
    co_return conn ? std::string("connected") : conn.error().to_string();
  }());
  EXPECT_EQ(prepared, "connected");
  auto handshakes = server.handshakes();
  ASSERT_FALSE(handshakes.empty());
  EXPECT_THAT(handshakes.back().headers,
              ::testing::Contains(std::pair<std::string, std::string>("X-Signed", "1")));
}

TEST_F(WsTest, HttpProxyReplyHeadThatNeverEnds) {
  struct Case {
    std::string reply;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"HTTP/1.1 200 OK\r\n", "proxy closed the connection before the end of its reply"},
      {"HTTP/1.1 200 OK\r\n" + std::string(20000, 'x'), "proxy reply head too long"},
      {"HTTP/1.1 407 Proxy Authentication Required\r\nX-Pad: " + std::string(3000, 'p') +
           "\r\n\r\n",
       "Proxy auth required (HTTP 407)"},
  };
  for (const auto& c : cases) {
    OneShotProxy proxy(c.reply);
    auto result = run([&]() -> Awaitable<std::string> {
      ProxyConfig config{proxy.address(), "", "", ProxyKind::Http};
      std::string url = "wss://localhost:9/";
      auto conn = co_await connect_ws_via_proxy(std::move(url), std::move(config));
      co_return conn ? std::string("connected") : conn.error().to_string();
    }());
    EXPECT_EQ(result, c.expected);
  }
}

// ---- Time-out and cancellation ---------------------------------------------------------------

TEST_F(WsTest, ConnectTimesOutWhenTheHandshakeNeverAnswers) {
  SilentListener listener;
  WsConfig config;
  config.url = "ws://127.0.0.1:" + std::to_string(listener.port()) + "/";
  config.connect_timeout = 150ms;
  const auto start = std::chrono::steady_clock::now();
  auto result = run([&]() -> Awaitable<std::string> {
    auto c = co_await WsConnection::connect(config);
    co_return c ? std::string("connected") : c.error().to_string();
  }());
  EXPECT_EQ(result, "WebSocket transport error: connect timed out after 150 ms");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

TEST_F(WsTest, AbortEndsAnInFlightConnect) {
  SilentListener listener;
  WsConfig config;
  config.url = "ws://127.0.0.1:" + std::to_string(listener.port()) + "/";
  config.connect_timeout.reset();
  std::atomic<bool> returned{false};
  auto task = spawn(rt, [](WsConfig c, std::atomic<bool>& flag) -> Awaitable<void> {
    auto conn = co_await WsConnection::connect(std::move(c));
    flag = true;
  }(config, returned));
  std::this_thread::sleep_for(100ms);
  task.abort();
  auto joined = block_on(rt, task.join());
  ASSERT_TRUE(joined.has_value());
  ASSERT_FALSE(joined->has_value());
  EXPECT_EQ(joined->error().kind, JoinError::Kind::Aborted);
  EXPECT_FALSE(returned);
}

TEST_F(WsTest, AbortEndsAPendingReadAndClosesTheSocket) {
  ScriptedWsServer server;  // says nothing
  WsConfig config = config_for(server);
  auto task = spawn(rt, [](WsConfig c) -> Awaitable<void> {
    auto stream = co_await ws_connect_stream(TestInstance{}, std::move(c));
    if (!stream) co_return;
    (void)co_await stream->next();
  }(config));
  ASSERT_TRUE(test::wait_until([&] { return server.open_connections() == 1; }));
  task.abort();
  auto joined = block_on(rt, task.join());
  ASSERT_TRUE(joined.has_value());
  EXPECT_FALSE(joined->has_value());
  EXPECT_TRUE(test::wait_until([&] { return server.open_connections() == 0; }));
}

// ---- Frames --------------------------------------------------------------------------------

TEST_F(WsTest, MalformedFramesAreSkippedAndTheStreamGoesOn) {
  WsScript script;
  script.on_connect = {WsAction::text("not json"),
                       WsAction::text("pong"),
                       WsAction::text("PONG"),
                       WsAction::text(R"({"v":"a"} x)"),
                       WsAction::text(R"({"v":"b"} )"
                                      "\r\n"),
                       WsAction::binary("\x01\x02"),
                       WsAction::text(R"({"skip":1})"),
                       WsAction::text(R"({"error":"refused"})"),
                       WsAction::text(R"({"v":"last"})")};
  ScriptedWsServer server(script);
  auto items = run([&]() -> Awaitable<std::vector<Item>> {
    WsConfig cfg = config_for(server);
    auto stream = co_await ws_connect_stream(TestInstance{}, cfg);
    if (!stream) co_return std::vector<Item>{std::unexpected(stream.error())};
    co_return co_await read_items(*stream, 6);
  }());
  ASSERT_EQ(items.size(), 6u);
  EXPECT_TRUE(text_of(items[0]).starts_with("error: ws: JSON deserialization error: "));
  EXPECT_TRUE(text_of(items[0]).ends_with(". Raw text: not json")) << text_of(items[0]);
  EXPECT_TRUE(text_of(items[1]).ends_with("Raw text: PONG"));  // only the exact "pong" is dropped
  EXPECT_TRUE(text_of(items[2]).ends_with(R"(Raw text: {"v":"a"} x)"));
  EXPECT_EQ(text_of(items[3]), "b");
  EXPECT_EQ(text_of(items[4]), "error: exchange: refused");
  EXPECT_EQ(text_of(items[5]), "last");
}

TEST_F(WsTest, ServerDroppingMidFrameEndsTheStream) {
  WsScript script;
  script.on_connect = {WsAction::text(R"({"v":"first"})"),
                       WsAction::drop_mid_frame(std::string(300, 'x'))};
  ScriptedWsServer server(script);
  auto items = run([&]() -> Awaitable<std::vector<Item>> {
    WsConfig cfg = config_for(server);
    auto stream = co_await ws_connect_stream(TestInstance{}, cfg);
    if (!stream) co_return std::vector<Item>{std::unexpected(stream.error())};
    co_return co_await read_items(*stream, 10);
  }());
  ASSERT_EQ(items.size(), 2u);  // then ended
  EXPECT_EQ(text_of(items[0]), "first");
  EXPECT_TRUE(text_of(items[1]).starts_with("error: ws: WebSocket transport error: "))
      << text_of(items[1]);
}

TEST_F(WsTest, CloseFrameGivesConnectionClosedThenTheNextItemEndsIt) {
  WsScript script;
  script.on_connect = {WsAction::close(1000, "bye")};
  ScriptedWsServer server(script);
  WsConfig config = config_for(server);
  config = set_json_ping(
      config, [] { return WsPingMessage::text("ping"); }, 20ms);
  auto items = run([&]() -> Awaitable<std::vector<Item>> {
    auto stream = co_await ws_connect_stream(TestInstance{}, config);
    if (!stream) co_return std::vector<Item>{std::unexpected(stream.error())};
    co_return co_await read_items(*stream, 10);
  }());
  // Keep-alives fail after the close; their error is discarded and the stream ends.
  ASSERT_GE(items.size(), 1u);
  EXPECT_EQ(text_of(items.back()), "error: ws: WebSocket connection was closed");
  EXPECT_EQ(items.size(), 1u);
}

TEST_F(WsTest, PingsAreAnsweredAndPingFramesMeasureRoundTrips) {
  WsScript script;
  script.on_connect = {WsAction::ping("abc"), WsAction::ping("")};
  ScriptedWsServer server(script);
  WsConfig config = config_for(server);
  config.ping_frame_interval = 30ms;
  config.rtt_slot = std::make_shared<std::atomic<uint64_t>>(UINT64_MAX);
  config = set_json_ping(
      config,
      [] {
        return WsPingMessage::json(JsonValue::object({{"op", JsonValue::string("ping")}}));
      },
      30ms);
  std::atomic<int> frames{0};
  config.on_frame = [&frames] { ++frames; };
  auto task = spawn(rt, [](WsConfig c) -> Awaitable<void> {
    auto stream = co_await ws_connect_stream(TestInstance{}, std::move(c));
    if (!stream) co_return;
    while (co_await stream->next()) {
    }
  }(config));
  auto count = [&](WsReceived::Kind kind, std::string_view data, bool any_data) {
    std::size_t n = 0;
    for (const auto& r : server.received()) {
      if (r.kind == kind && (any_data || r.data == data)) ++n;
    }
    return n;
  };
  EXPECT_TRUE(test::wait_until([&] { return count(WsReceived::Kind::Pong, "abc", false) == 1; }));
  EXPECT_TRUE(test::wait_until([&] { return count(WsReceived::Kind::Pong, "", false) == 1; }));
  EXPECT_TRUE(test::wait_until([&] { return count(WsReceived::Kind::Ping, "", true) >= 3; }));
  EXPECT_TRUE(test::wait_until(
      [&] { return count(WsReceived::Kind::Text, R"({"op":"ping"})", false) >= 2; }));
  EXPECT_TRUE(test::wait_until([&] { return config.rtt_slot->load() < 5'000'000; }));
  for (const auto& r : server.received()) {
    if (r.kind == WsReceived::Kind::Ping) {
      EXPECT_EQ(r.data.size(), 8u);
    }
  }
  EXPECT_GE(frames.load(), 2);
  task.abort();
}

TEST_F(WsTest, CompressedFramesAreInflatedWithinTheCap) {
  const std::string big = R"({"v":")" + std::string(8000, 'z') + R"("})";
  WsScript script;
  script.on_connect = {WsAction::binary(test::gzip_compress(R"({"v":"gzip"})")),
                       WsAction::binary(test::deflate_raw_compress(R"({"v":"deflate"})")),
                       WsAction::binary("\x1f\x8b garbage"),
                       WsAction::binary(test::gzip_compress(big)),
                       WsAction::text(R"({"v":"after"})")};
  ScriptedWsServer server(script);
  WsConfig config = config_for(server);
  config.binary_frames = WsBinaryFrames::Inflate;
  config.max_inflated_size = 4096;
  auto items = run([&]() -> Awaitable<std::vector<Item>> {
    auto stream = co_await ws_connect_stream(TestInstance{}, config);
    if (!stream) co_return std::vector<Item>{std::unexpected(stream.error())};
    co_return co_await read_items(*stream, 10);
  }());
  // The corrupt frame is skipped; the frame past the cap is an error that ends the stream.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(text_of(items[0]), "gzip");
  EXPECT_EQ(text_of(items[1]), "deflate");
  EXPECT_EQ(text_of(items[2]), "error: ws: Decompressed frame exceeds 4096 bytes");
}

TEST_F(WsTest, PermessageDeflateIsNegotiated) {
  WsScript script;
  script.on_connect = {WsAction::text(R"({"v":"deflated"})")};
  script.rules = {test::reply_when_contains("echo", {WsAction::text(R"({"v":"echoed"})")})};
  ScriptedWsServer server(script, {.permessage_deflate = true});
  auto [tx, rx] = channel<std::string>();
  auto items = run([&]() -> Awaitable<std::vector<Item>> {
    WsConfig cfg = config_for(server);
    auto stream = co_await ws_connect_stream(TestInstance{}, cfg, std::move(rx));
    if (!stream) co_return std::vector<Item>{std::unexpected(stream.error())};
    (void)tx.send(R"({"echo":1})");
    co_return co_await read_items(*stream, 2);
  }());
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(text_of(items[0]), "deflated");
  EXPECT_EQ(text_of(items[1]), "echoed");
}

TEST_F(WsTest, DroppingTheCommandSendersEndsOnlyTheForwarder) {
  WsScript script;
  script.rules = {test::reply_when_contains("go", {WsAction::text(R"({"v":"went"})")})};
  ScriptedWsServer server(script);
  auto items = run([&]() -> Awaitable<std::vector<Item>> {
    auto pair = channel<std::string>();
    WsConfig cfg = config_for(server);
    auto stream = co_await ws_connect_stream(TestInstance{}, cfg, std::move(pair.second));
    if (!stream) co_return std::vector<Item>{std::unexpected(stream.error())};
    (void)pair.first.send("go");
    { auto drop = std::move(pair.first); }
    co_return co_await read_items(*stream, 1);
  }());
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(text_of(items[0]), "went");
  server.broadcast({WsAction::text(R"({"v":"late"})")});
}

TEST_F(WsTest, FailedConnectDropsTheCommandSource) {
  WsConfig config;
  config.url = "wss://127.0.0.1:1/";  // nothing listens on port 1
  auto [tx, rx] = channel<std::string>();
  auto result = run([&]() -> Awaitable<std::string> {
    auto s = co_await ws_connect_stream(TestInstance{}, config, std::move(rx));
    co_return s ? std::string("connected") : s.error().text;
  }());
  EXPECT_EQ(result, "ws: WebSocket transport error: Connection refused");
  EXPECT_FALSE(tx.send("late").has_value());
}

}  // namespace
}  // namespace vantrell::exchange_core

namespace vantrell::exchange_core {
namespace {

TEST_F(WsTest, ASlowOwnerHoldsTheReaderBackWithoutLosingFrames) {
  constexpr int kFrames = 5000;  // past the reader's queue limit
  WsScript script;
  for (int i = 0; i < kFrames; ++i) {
    script.on_connect.push_back(WsAction::text(R"({"v":")" + std::to_string(i) + R"("})"));
  }
  ScriptedWsServer server(script);
  auto result = run([&]() -> Awaitable<std::string> {
    WsConfig cfg = config_for(server);
    auto stream = co_await ws_connect_stream(TestInstance{}, cfg);
    if (!stream) co_return stream.error().text;
    co_await sleep(std::chrono::milliseconds(300));  // the queue fills up meanwhile
    for (int i = 0; i < kFrames; ++i) {
      auto item = co_await stream->next();
      if (!item) co_return "ended at " + std::to_string(i);
      if (text_of(*item) != std::to_string(i)) co_return "out of order at " + std::to_string(i);
    }
    co_return std::string("ok");
  }());
  EXPECT_EQ(result, "ok");
}

}  // namespace
}  // namespace vantrell::exchange_core

namespace vantrell::exchange_core {
namespace {

// An IP target goes to the SOCKS5 proxy as an address; a "ws" URL still gets TLS on a proxied
// road (the server here speaks only TLS).
TEST_F(WsTest, ProxiedRoadsTakeAddressesAsAddressesAndAlwaysRunTls) {
  WsScript script;
  script.on_connect = {WsAction::text(R"({"v":"ok"})")};
  ScriptedWsServer server(script, {.tls = true});
  test::Socks5Proxy socks;
  test::HttpConnectProxy http;
  const std::string port = std::to_string(server.port());
  struct Case {
    std::string url;
    ProxyConfig proxy;
  };
  const std::vector<Case> cases = {
      {"wss://127.0.0.1:" + port + "/", {socks.address(), "", "", ProxyKind::Socks5}},
      {"ws://localhost:" + port + "/", {socks.address(), "", "", ProxyKind::Socks5}},
      {"ws://localhost:" + port + "/", {http.address(), "", "", ProxyKind::Http}},
  };
  for (const auto& c : cases) {
    WsConfig config;
    config.url = c.url;
    config.ca_file = test::test_certificates().ca_file.string();
    config.proxy = std::make_shared<FixedProxyProvider>(c.proxy);
    auto items = run([&]() -> Awaitable<std::vector<Item>> {
      auto stream = co_await ws_connect_stream(TestInstance{}, config);
      if (!stream) co_return std::vector<Item>{std::unexpected(stream.error())};
      co_return co_await read_items(*stream, 1);
    }());
    ASSERT_EQ(items.size(), 1u) << c.url;
    EXPECT_EQ(text_of(items[0]), "ok") << c.url;
  }
  auto socks_requests = socks.requests();
  ASSERT_EQ(socks_requests.size(), 2u);
  EXPECT_EQ(socks_requests[0].address_type, test::ProxyRequest::AddressType::Ipv4);
  EXPECT_EQ(socks_requests[0].host, "127.0.0.1");
  EXPECT_EQ(socks_requests[1].address_type, test::ProxyRequest::AddressType::Domain);
  auto http_requests = http.requests();
  ASSERT_EQ(http_requests.size(), 1u);
  EXPECT_EQ(http_requests[0].authorization, "Basic Og==");  // sent even without credentials
}

}  // namespace
}  // namespace vantrell::exchange_core

namespace vantrell::exchange_core {
namespace {

TEST_F(WsTest, DirectSendsAndKeepAliveForms) {
  ScriptedWsServer server;
  WsConfig config = config_for(server);
  auto result = run([&]() -> Awaitable<std::string> {
    auto conn = co_await WsConnection::connect(config);
    if (!conn) co_return conn.error().to_string();
    WsOutgoing command{R"({"op":"unsubscribe"})", false};
    conn->send_detached(std::move(command));
    WsPingMessage binary = WsPingMessage::binary("\x01\x02");
    auto sent = co_await conn->send_ping(std::move(binary));
    if (!sent) co_return sent.error().to_string();
    WsPingMessage text = WsPingMessage::text("ping");
    sent = co_await conn->send_ping(std::move(text));
    co_return sent ? std::string("ok") : sent.error().to_string();
  }());
  EXPECT_EQ(result, "ok");
  ASSERT_TRUE(server.wait_for_messages(3));
  auto received = server.received();
  std::vector<std::pair<WsReceived::Kind, std::string>> seen;
  for (const auto& r : received) seen.emplace_back(r.kind, r.data);
  EXPECT_THAT(seen, ::testing::UnorderedElementsAre(
                        std::pair(WsReceived::Kind::Text, std::string(R"({"op":"unsubscribe"})")),
                        std::pair(WsReceived::Kind::Binary, std::string("\x01\x02")),
                        std::pair(WsReceived::Kind::Text, std::string("ping"))));
}

}  // namespace
}  // namespace vantrell::exchange_core

namespace vantrell::exchange_core {
namespace {

TEST_F(WsTest, SecretsNeverReachTheLog) {
  const std::string listen_key(60, 'L');
  WsScript script;
  script.rules = {test::reply_when_contains(
      "login", {WsAction::text(R"({"event":"login","token":"TOKEN-ABCDEFGH"})")})};
  ScriptedWsServer server(script);
  log::LogCapture logs("exchange_core::ws=trace", log::LogCapture::Scope::Process);
  WsConfig config = config_for(server, false, "/private/ws/" + listen_key + "?signature=SIGXYZ123");
  auto items = run([&]() -> Awaitable<std::vector<Item>> {
    auto pair = channel<std::string>();
    auto stream = co_await ws_connect_stream(TestInstance{}, config, std::move(pair.second));
    if (!stream) co_return std::vector<Item>{std::unexpected(stream.error())};
    (void)pair.first.send(
        R"({"op":"login","args":[{"apiKey":"SECRETKEY123","sign":"SIGNATURE-XYZ"}]})");
    co_return co_await read_items(*stream, 1);
  }());
  ASSERT_EQ(items.size(), 1u);
  ASSERT_TRUE(test::wait_until([&] {
    for (const auto& line : logs.lines()) {
      if (line.find("RX: ") != std::string::npos) return true;
    }
    return false;
  }));
  bool saw_tx = false;
  for (const auto& line : logs.lines()) {
    for (std::string secret :
         {std::string("SECRETKEY123"), std::string("SIGNATURE-XYZ"), std::string("TOKEN-ABCDEFGH"),
          listen_key, std::string("SIGXYZ123")}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    if (line.find(R"(TX: {"op":"login","args":[{"apiKey":"SECR...")") != std::string::npos) {
      saw_tx = true;
    }
  }
  EXPECT_TRUE(saw_tx);
  EXPECT_TRUE(logs.find("Connecting").has_value());
}

}  // namespace
}  // namespace vantrell::exchange_core

namespace vantrell::exchange_core {
namespace {

// A connect that fails at once (here at the resolver, on the blocking pool) inside a deadline
// race, many times over: the connect's cancellation signal must outlive co_spawn's own frame.
TEST_F(WsTest, QuickFailuresInsideADeadlineRace) {
  for (int i = 0; i < 60; ++i) {
    auto result = run([]() -> Awaitable<std::string> {
      ProxyConfig proxy{"http://bob:pw@127.0.0.1:1", "", "", ProxyKind::Http};
      std::string url = "wss://localhost:9/";
      auto connecting = connect_ws_via_proxy(std::move(url), std::move(proxy));
      auto raced = timeout(std::move(connecting), std::chrono::milliseconds(400));
      auto c = co_await std::move(raced);
      if (!c) co_return std::string("timed out");
      co_return *c ? std::string("connected") : c->error().to_string();
    }());
    ASSERT_NE(result, "connected");
    ASSERT_NE(result, "timed out");
  }
}

}  // namespace
}  // namespace vantrell::exchange_core

namespace vantrell::exchange_core {
namespace {

TEST_F(WsTest, TextHookConsumesFramesBeforeParsing) {
  WsScript script;
  script.on_connect = {WsAction::text("hb 1"), WsAction::text(R"({"v":"kept"})"),
                       WsAction::text("hb 2"), WsAction::text(R"({"v":"also kept"})")};
  ScriptedWsServer server(script);
  WsConfig config = config_for(server);
  auto seen = std::make_shared<std::atomic<int>>(0);
  config.text_hook = [seen](std::string_view text) {
    if (!text.starts_with("hb ")) return false;
    ++*seen;
    return true;
  };
  auto items = run([&]() -> Awaitable<std::vector<Item>> {
    auto stream = co_await ws_connect_stream(TestInstance{}, config);
    if (!stream) co_return std::vector<Item>{std::unexpected(stream.error())};
    co_return co_await read_items(*stream, 2);
  }());
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(text_of(items[0]), "kept");
  EXPECT_EQ(text_of(items[1]), "also kept");
  EXPECT_EQ(seen->load(), 2);
}

}  // namespace
}  // namespace vantrell::exchange_core
