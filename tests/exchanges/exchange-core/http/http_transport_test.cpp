#include "exchanges/exchange-core/http/http_transport.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <boost/asio/bind_cancellation_slot.hpp>
#include <boost/asio/cancellation_signal.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/use_future.hpp>

#include <future>
#include <thread>

#include "tests/support/http_server.h"
#include "tests/support/proxy_servers.h"
#include "tests/support/test_certificates.h"
#include "tests/support/param_name.h"

namespace vantrell::exchange_core {
namespace {

namespace asio = boost::asio;
using namespace std::chrono_literals;
using test::CannedResponse;
using test::ScriptedHttpServer;

// A small runtime: one io_context run by two threads, as the program runs its own.
class Runtime {
 public:
  Runtime() : work_(io_.get_executor()) {
    for (auto& t : threads_) t = std::thread([this] { io_.run(); });
  }
  ~Runtime() {
    work_.reset();
    io_.stop();
    for (auto& t : threads_) t.join();
  }
  asio::any_io_executor executor() { return io_.get_executor(); }
  asio::io_context& io() { return io_; }

  template <typename T>
  T run(asio::awaitable<T> task) {
    auto future = asio::co_spawn(io_, std::move(task), asio::use_future);
    if (future.wait_for(20s) != std::future_status::ready) {
      ADD_FAILURE() << "task did not finish";
      std::abort();
    }
    return future.get();
  }

 private:
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  std::array<std::thread, 2> threads_;
};

HttpClientSettings test_settings() {
  HttpClientSettings s;
  s.use_system_proxy = false;
  s.ca_file = test::test_certificates().ca_file.string();
  s.request_timeout = 10s;
  return s;
}

struct ClientFixture {
  HttpClient make_client(HttpClientSettings s = test_settings()) {
    auto c = HttpClient::create(rt.executor(), std::move(s));
    EXPECT_TRUE(c.has_value());
    return *c;
  }
  HttpClient::Result send(const HttpClient& client, HttpRequest req) {
    return rt.run(client.send(std::move(req)));
  }
  Runtime rt;
};

// ---- round trips over HTTP and HTTPS ----

class HttpTransport : public ::testing::Test, public ClientFixture {};
class HttpTransportRoundTrip : public ::testing::TestWithParam<bool>, public ClientFixture {};

TEST_P(HttpTransportRoundTrip, GetAndPostCarryHeadersAndBodies) {
  ScriptedHttpServer server({.tls = GetParam()});
  server.add_route(
      {"GET",
       "/api/v3/time",
       std::string("symbol=BTCUSDT&limit=5"),
       {CannedResponse{.status = 200,
                       .headers = {{"Content-Type", "application/json"}, {"X-Rate", "7"}},
                       .body = R"({"serverTime":1})"}}});
  server.add_route("POST", "/api/v3/order",
                   CannedResponse{.status = 400, .body = R"({"code":-1013})"});
  auto client = make_client();

  auto get = send(client, {HttpMethod::Get,
                           server.url("/api/v3/time?symbol=BTCUSDT&limit=5"),
                           {{"X-MBX-APIKEY", "key-1"}, {"X-Multi", "a"}, {"X-Multi", "b"}}});
  ASSERT_TRUE(get.has_value()) << get.error().debug_string();
  EXPECT_EQ(get->status, 200);
  EXPECT_EQ(get->body, R"({"serverTime":1})");
  EXPECT_EQ(get->header("x-rate"), "7");

  auto post = send(client, {HttpMethod::Post,
                            server.url("/api/v3/order"),
                            {{"Content-Type", "text/plain"}},
                            std::string("price=1.5&qty=2")});
  ASSERT_TRUE(post.has_value()) << post.error().debug_string();
  EXPECT_EQ(post->status, 400);  // an error status is still a response
  EXPECT_EQ(post->body, R"({"code":-1013})");

  auto post_bare = send(client, {HttpMethod::Post, server.url("/api/v3/order"), {}, "{}"});
  ASSERT_TRUE(post_bare.has_value());

  auto del = send(client, {HttpMethod::Delete, server.url("/api/v3/order?orderId=5")});
  ASSERT_TRUE(del.has_value());
  EXPECT_EQ(del->status, 404);  // no DELETE route

  const auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 4u);
  EXPECT_EQ(reqs[0].method, "GET");
  EXPECT_EQ(reqs[0].path, "/api/v3/time");
  EXPECT_EQ(reqs[0].query, "symbol=BTCUSDT&limit=5");
  EXPECT_EQ(reqs[0].header("X-MBX-APIKEY"), "key-1");
  int multi = 0;
  for (const auto& [n, v] : reqs[0].headers) multi += n == "X-Multi" ? 1 : 0;
  EXPECT_EQ(multi, 2);
  EXPECT_EQ(reqs[1].method, "POST");
  EXPECT_EQ(reqs[1].body, "price=1.5&qty=2");
  EXPECT_EQ(reqs[1].header("Content-Type"), "text/plain");  // the caller's header is kept
  EXPECT_FALSE(reqs[1].header("Expect").has_value());
  EXPECT_EQ(reqs[2].body, "{}");
  EXPECT_FALSE(reqs[2].header("Content-Type").has_value());  // the transport adds none
  EXPECT_EQ(reqs[3].method, "DELETE");
  EXPECT_EQ(reqs[3].query, "orderId=5");
}

TEST_P(HttpTransportRoundTrip, SequentialRequestsReuseOneConnection) {
  ScriptedHttpServer server({.tls = GetParam()});
  server.add_route("GET", "/ping", CannedResponse{.body = "{}"});
  auto client = make_client();
  for (int i = 0; i < 4; ++i) {
    auto r = send(client, {HttpMethod::Get, server.url("/ping")});
    ASSERT_TRUE(r.has_value()) << r.error().debug_string();
  }
  EXPECT_EQ(server.accepted_connections(), 1u);
  EXPECT_EQ(client.connections_opened(), 1u);
  // Copies of the handle share the pool.
  HttpClient copy = client;
  ASSERT_TRUE(send(copy, {HttpMethod::Get, server.url("/ping")}).has_value());
  EXPECT_EQ(server.accepted_connections(), 1u);
}

TEST_P(HttpTransportRoundTrip, ConcurrentRequestsAllComplete) {
  ScriptedHttpServer server({.tls = GetParam()});
  server.add_route("GET", "/slow", CannedResponse{.body = "ok", .delay = 50ms});
  auto client = make_client();
  auto task = [&]() -> asio::awaitable<int> {
    using namespace asio::experimental::awaitable_operators;
    // Named awaitables: GCC 12 destroys brace-initialised temporaries inside a co_await twice.
    auto a = client.send({HttpMethod::Get, server.url("/slow")});
    auto b = client.send({HttpMethod::Get, server.url("/slow")});
    auto c = client.send({HttpMethod::Get, server.url("/slow")});
    auto r = co_await (std::move(a) && std::move(b) && std::move(c));
    int ok = 0;
    std::apply([&](auto&... each) { ((ok += each.has_value() && each->body == "ok"), ...); }, r);
    co_return ok;
  };
  EXPECT_EQ(rt.run(task()), 3);
  EXPECT_EQ(server.requests().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Schemes, HttpTransportRoundTrip, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Https" : "Http"; });

// ---- failures ----

class HttpTransportFailure : public ::testing::Test, public ClientFixture {};

TEST_F(HttpTransportFailure, RequestTimeoutGivesSendErrorWithTimeoutFlag) {
  ScriptedHttpServer server;
  server.add_route("GET", "/hang", CannedResponse{.never_answer = true});
  auto s = test_settings();
  s.request_timeout = 200ms;
  auto client = make_client(s);
  const auto started = std::chrono::steady_clock::now();
  auto r = send(client, {HttpMethod::Get, server.url("/hang?signature=secret")});
  ASSERT_FALSE(r.has_value());
  EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
  EXPECT_EQ(r.error().kind(), HttpTransportError::Kind::Request);
  EXPECT_TRUE(r.error().is_timeout());
  EXPECT_FALSE(r.error().is_connect());  // the request was sent
  EXPECT_EQ(r.error().to_string(),
            "error sending request for url (" + server.url("/hang") + ")");  // no query
  EXPECT_TRUE(r.error().source());
  EXPECT_EQ(error_chain_text(r.error()), r.error().to_string() + ": " + r.error().detail());
}

TEST_F(HttpTransportFailure, ConnectTimeoutWhenTheHandshakeNeverComes) {
  // Accepts TCP and then says nothing, so the TLS handshake stalls.
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
  asio::ip::tcp::socket held(io);
  acceptor.async_accept(held, [](auto) {});
  std::thread t([&] { io.run(); });
  auto s = test_settings();
  s.connect_timeout = 200ms;
  auto client = make_client(s);
  const auto url = "https://127.0.0.1:" + std::to_string(acceptor.local_endpoint().port()) + "/x";
  auto r = send(client, {HttpMethod::Get, url});
  t.join();
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().kind(), HttpTransportError::Kind::Request);
  EXPECT_TRUE(r.error().is_timeout());
  EXPECT_TRUE(r.error().is_connect());
  EXPECT_EQ(r.error().to_string(), "error sending request for url (" + url + ")");
}

TEST_F(HttpTransportFailure, RefusedConnectionIsAConnectFailure) {
  uint16_t port;
  {
    asio::io_context io;
    asio::ip::tcp::acceptor a(io, {asio::ip::make_address("127.0.0.1"), 0});
    port = a.local_endpoint().port();
  }
  auto client = make_client();
  auto r = send(client, {HttpMethod::Get, "http://127.0.0.1:" + std::to_string(port) + "/a?b=c"});
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().kind(), HttpTransportError::Kind::Request);
  EXPECT_TRUE(r.error().is_connect());
  EXPECT_FALSE(r.error().is_timeout());
  EXPECT_EQ(r.error().to_string(),
            "error sending request for url (http://127.0.0.1:" + std::to_string(port) + "/a)");
}

TEST_F(HttpTransportFailure, ServerClosingMidBodyIsABodyError) {
  ScriptedHttpServer server({.tls = true});
  server.add_route("GET", "/book",
                   CannedResponse{.body = std::string(4000, 'x'), .close_mid_body = true});
  auto client = make_client();
  auto r = send(client, {HttpMethod::Get, server.url("/book")});
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().kind(), HttpTransportError::Kind::Body);
  EXPECT_FALSE(r.error().is_connect());
  EXPECT_EQ(r.error().to_string(),
            "error reading response body for url (" + server.url("/book") + ")");
}

TEST_F(HttpTransportFailure, UntrustedCertificateIsAConnectFailure) {
  ScriptedHttpServer server({.tls = true});
  auto s = test_settings();
  s.ca_file.clear();  // the system store does not know the test CA
  auto client = make_client(s);
  auto r = send(client, {HttpMethod::Get, server.url("/")});
  ASSERT_FALSE(r.has_value());
  EXPECT_TRUE(r.error().is_connect());
  EXPECT_EQ(server.requests().size(), 0u);
}

// The authority is trusted, but its certificate names another host: refused all the same.
TEST_F(HttpTransportFailure, TrustedCertificateForAnotherHostIsRefused) {
  ScriptedHttpServer server({.tls = true, .other_host_certificate = true});
  server.add_route("GET", "/", CannedResponse{.body = "{}"});
  auto client = make_client();  // trusts the test authority
  auto r = send(client, {HttpMethod::Get, server.url("/")});
  ASSERT_FALSE(r.has_value());
  EXPECT_TRUE(r.error().is_connect());
  EXPECT_EQ(server.requests().size(), 0u);
}

TEST_F(HttpTransportFailure, MalformedUrlsFailBeforeAnyConnection) {
  auto client = make_client();
  for (const char* url : {"not a url", "https://", "ftp://127.0.0.1/file"}) {
    auto r = send(client, {HttpMethod::Get, url});
    ASSERT_FALSE(r.has_value()) << url;
    EXPECT_EQ(r.error().kind(), HttpTransportError::Kind::Builder) << url;
  }
  EXPECT_EQ(client.connections_opened(), 0u);
}

// ---- cancellation ----

TEST_F(HttpTransport, CancellingTheAwaiterStopsTheTransfer) {
  ScriptedHttpServer server;
  server.add_route("GET", "/hang", CannedResponse{.never_answer = true});
  server.add_route("GET", "/ok", CannedResponse{.body = "fine"});
  auto client = make_client();

  // A race against a timer: the request loses and is cancelled.
  auto race = [&]() -> asio::awaitable<bool> {
    using namespace asio::experimental::awaitable_operators;
    asio::steady_timer timer(co_await asio::this_coro::executor, 100ms);
    auto request = client.send({HttpMethod::Get, server.url("/hang")});
    auto expiry = timer.async_wait(asio::use_awaitable);
    auto r = co_await (std::move(request) || std::move(expiry));
    co_return r.index() == 1;
  };
  const auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(rt.run(race()));
  EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);

  // An explicit signal: the request completes with a Cancelled error.
  asio::cancellation_signal signal;
  auto future = asio::co_spawn(rt.io(), client.send({HttpMethod::Get, server.url("/hang")}),
                               asio::bind_cancellation_slot(signal.slot(), asio::use_future));
  ASSERT_TRUE(server.wait_for_requests(2));
  asio::post(rt.io(), [&] { signal.emit(asio::cancellation_type::terminal); });
  ASSERT_EQ(future.wait_for(5s), std::future_status::ready);
  auto r = future.get();
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().kind(), HttpTransportError::Kind::Cancelled);
  EXPECT_EQ(r.error().to_string(), "request cancelled for url (" + server.url("/hang") + ")");

  // The client is still usable.
  auto ok = send(client, {HttpMethod::Get, server.url("/ok")});
  ASSERT_TRUE(ok.has_value());
  EXPECT_EQ(ok->body, "fine");
}

// ---- the shared direct client's settings ----

TEST_F(HttpTransport, SharedDirectClientRefusesPlainHttpBeforeConnecting) {
  const auto s = HttpClientSettings::shared_direct();
  EXPECT_EQ(s.connect_timeout, 5s);
  EXPECT_EQ(s.request_timeout, 30s);
  EXPECT_EQ(s.max_idle_per_host, 16u);
  EXPECT_EQ(s.idle_timeout, 600s);
  EXPECT_TRUE(s.tcp_nodelay);
  EXPECT_TRUE(s.https_only);
  EXPECT_TRUE(s.use_system_proxy);
  EXPECT_FALSE(s.proxy.has_value());

  ScriptedHttpServer plain;
  ScriptedHttpServer secure({.tls = true});
  plain.add_route("GET", "/t", CannedResponse{.body = "p"});
  secure.add_route("GET", "/t", CannedResponse{.body = "s"});
  auto settings = HttpClientSettings::shared_direct();
  settings.ca_file = test::test_certificates().ca_file.string();
  settings.use_system_proxy = false;
  auto client = make_client(settings);

  auto refused = send(client, {HttpMethod::Get, plain.url("/t")});
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().kind(), HttpTransportError::Kind::Builder);
  EXPECT_EQ(refused.error().to_string(), "builder error for url (" + plain.url("/t") + ")");
  EXPECT_EQ(refused.error().source().to_string(), "URL scheme is not allowed");
  EXPECT_EQ(plain.accepted_connections(), 0u);

  auto ok = send(client, {HttpMethod::Get, secure.url("/t")});
  ASSERT_TRUE(ok.has_value()) << ok.error().debug_string();
  EXPECT_EQ(ok->body, "s");
}

// ---- proxies ----

struct SocksCase {
  const char* scheme;
  test::ProxyRequest::AddressType seen;
  const char* host_seen;
  // Printed by its scheme, never as bytes (pointers differ from run to run).
  friend void PrintTo(const SocksCase& c, std::ostream* os) { *os << c.scheme; }
};

class HttpTransportSocks : public ::testing::TestWithParam<SocksCase>, public ClientFixture {};

TEST_P(HttpTransportSocks, ResolvesWhereTheSchemeSays) {
  const auto& c = GetParam();
  ScriptedHttpServer server({.tls = true});
  server.add_route("GET", "/t", CannedResponse{.body = "via socks"});
  test::Socks5Proxy proxy;
  auto s = test_settings();
  s.proxy = HttpProxy{std::string(c.scheme) + "://" + proxy.address()};
  auto client = make_client(s);
  auto r = send(client, {HttpMethod::Get, server.url("/t")});
  ASSERT_TRUE(r.has_value()) << r.error().debug_string();
  EXPECT_EQ(r->body, "via socks");
  const auto seen = proxy.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].address_type, c.seen);
  EXPECT_EQ(seen[0].host, c.host_seen);
  EXPECT_EQ(seen[0].port, server.port());
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, HttpTransportSocks,
    ::testing::Values(SocksCase{"socks5h", test::ProxyRequest::AddressType::Domain, "localhost"},
                      SocksCase{"socks5", test::ProxyRequest::AddressType::Ipv4, "127.0.0.1"}),
    [](const auto& info) { return std::string(info.param.scheme); });

TEST_F(HttpTransport, SocksCredentialsAreSentAndRefusalsFail) {
  ScriptedHttpServer server({.tls = true});
  server.add_route("GET", "/t", CannedResponse{.body = "ok"});
  test::Socks5Proxy proxy({.username = "user", .password = "pass"});

  auto good = test_settings();
  good.proxy = HttpProxy{"socks5h://" + proxy.address(), std::pair{"user", "pass"}};
  auto r = send(make_client(good), {HttpMethod::Get, server.url("/t")});
  ASSERT_TRUE(r.has_value()) << r.error().debug_string();

  auto bad = test_settings();
  bad.proxy = HttpProxy{"socks5h://" + proxy.address(), std::pair{"user", "wrong"}};
  auto refused = send(make_client(bad), {HttpMethod::Get, server.url("/t")});
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().kind(), HttpTransportError::Kind::Request);
  EXPECT_TRUE(refused.error().is_connect());
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(HttpTransport, HttpConnectProxyTunnelsWithBasicAuth) {
  ScriptedHttpServer server({.tls = true});
  server.add_route("GET", "/t", CannedResponse{.body = "tunnelled"});
  test::HttpConnectProxy proxy({.username = "u", .password = "p"});

  auto s = test_settings();
  s.proxy = HttpProxy{proxy.address(), std::pair{"u", "p"}};  // no scheme: http
  auto r = send(make_client(s), {HttpMethod::Get, server.url("/t"), {{"X-Secret", "k"}}});
  ASSERT_TRUE(r.has_value()) << r.error().debug_string();
  EXPECT_EQ(r->body, "tunnelled");
  auto seen = proxy.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].host, "localhost");
  EXPECT_EQ(seen[0].port, server.port());
  EXPECT_EQ(seen[0].authorization, "Basic " + test::base64_encode("u:p"));
  // Request headers go through the tunnel only.
  EXPECT_EQ(server.requests().at(0).header("X-Secret"), "k");

  s.proxy = HttpProxy{proxy.address(), std::pair{"u", "nope"}};
  auto refused = send(make_client(s), {HttpMethod::Get, server.url("/t")});
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().kind(), HttpTransportError::Kind::Request);
  EXPECT_TRUE(refused.error().is_connect());
  EXPECT_EQ(refused.error().to_string(),
            "error sending request for url (" + server.url("/t") + ")");

  // Empty credentials still send the header, with the encoding of a lone colon.
  test::HttpConnectProxy open_proxy;
  s.proxy = HttpProxy{"http://" + open_proxy.address(), std::pair{"", ""}};
  ASSERT_TRUE(send(make_client(s), {HttpMethod::Get, server.url("/t")}).has_value());
  EXPECT_EQ(open_proxy.requests().at(0).authorization, "Basic Og==");
}

TEST_F(HttpTransport, ProxyUrlsAreCheckedWhenTheClientIsMade) {
  auto bad = test_settings();
  bad.proxy = HttpProxy{"ftp://127.0.0.1:21"};
  auto c = HttpClient::create(rt.executor(), bad);
  ASSERT_FALSE(c.has_value());
  EXPECT_EQ(c.error().kind(), HttpTransportError::Kind::Builder);
  EXPECT_EQ(c.error().to_string(), "builder error");
}

TEST_F(HttpTransport, SystemProxyFromTheEnvironment) {
  ScriptedHttpServer server({.tls = true});
  server.add_route("GET", "/t", CannedResponse{.body = "ok"});
  test::HttpConnectProxy proxy;
  auto s = test_settings();
  s.use_system_proxy = true;
  auto client = make_client(s);

  ::setenv("https_proxy", ("http://" + proxy.address()).c_str(), 1);
  auto via = send(client, {HttpMethod::Get, server.url("/t")});
  ::setenv("no_proxy", "localhost", 1);
  auto direct = send(client, {HttpMethod::Get, server.url("/t")});
  ::unsetenv("https_proxy");
  ::unsetenv("no_proxy");

  ASSERT_TRUE(via.has_value()) << via.error().debug_string();
  ASSERT_TRUE(direct.has_value()) << direct.error().debug_string();
  EXPECT_EQ(proxy.requests().size(), 1u);
}

// Every parameterised case prints its parameter readably, so its name is the same on every run.
TEST(ParamNames, EveryParameterPrintsReadably) {
  EXPECT_EQ(vantrell::test::params_printed_as_bytes(), std::vector<std::string>{});
}

}  // namespace
}  // namespace vantrell::exchange_core
