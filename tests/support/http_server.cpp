#include "tests/support/http_server.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "tests/support/detail/loop.h"
#include "tests/support/detail/tls.h"
#include "tests/support/wait.h"

namespace vantrell::test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
constexpr auto use_tuple = asio::as_tuple(asio::use_awaitable);

std::optional<std::string> find_header(const HeaderList& headers, std::string_view name) {
  for (const auto& [n, v] : headers) {
    if (n.size() == name.size() && std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) ==
                 std::tolower(static_cast<unsigned char>(b));
        })) {
      return v;
    }
  }
  return std::nullopt;
}

namespace {

struct RouteState {
  HttpRoute route;
  std::size_t served = 0;
};

struct State {
  std::mutex mutex;
  std::vector<RouteState> routes;
  std::vector<RecordedRequest> requests;
  std::size_t accepted = 0;
  ScriptedHttpServer::Gate gate;

  CannedResponse answer_for(const RecordedRequest& req) {
    std::lock_guard lock(mutex);
    requests.push_back(req);
    if (gate) {
      if (auto refusal = gate(req)) return *refusal;
    }
    // Later routes win over earlier ones, so a test can override a fixture's default.
    for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
      const auto& r = it->route;
      if (!r.method.empty() && r.method != req.method) continue;
      if (r.path != req.path) continue;
      if (r.query && *r.query != req.query) continue;
      if (r.responses.empty()) break;
      const std::size_t i = std::min(it->served, r.responses.size() - 1);
      ++it->served;
      return r.responses[i];
    }
    CannedResponse none;
    none.status = 404;
    none.body = "no route";
    return none;
  }
};

std::string response_head(const CannedResponse& r) {
  std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " +
                     std::string(http::obsolete_reason(static_cast<http::status>(r.status))) +
                     "\r\n";
  for (const auto& [n, v] : r.headers) head += n + ": " + v + "\r\n";
  head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
  if (r.close_connection) head += "Connection: close\r\n";
  head += "\r\n";
  return head;
}

template <typename Stream>
asio::awaitable<void> serve(std::shared_ptr<State> state, Stream stream, std::size_t connection) {
  beast::flat_buffer buffer;
  for (;;) {
    http::request_parser<http::string_body> parser;
    parser.body_limit(64 * 1024 * 1024);
    auto [ec, n] = co_await http::async_read(stream, buffer, parser, use_tuple);
    if (ec) co_return;
    const auto& msg = parser.get();
    RecordedRequest rec;
    rec.connection = connection;
    rec.method = std::string(msg.method_string());
    rec.target = std::string(msg.target());
    const auto q = rec.target.find('?');
    rec.path = rec.target.substr(0, q);
    rec.query = q == std::string::npos ? std::string() : rec.target.substr(q + 1);
    for (const auto& field : msg) {
      rec.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    }
    rec.body = msg.body();
    const bool keep_alive = msg.keep_alive();
    const CannedResponse resp = state->answer_for(rec);

    if (resp.never_answer) {
      // Hold the connection until the client goes away or the server stops.
      char sink[512];
      for (;;) {
        auto [rec_ec, got] = co_await stream.async_read_some(asio::buffer(sink), use_tuple);
        if (rec_ec) co_return;
      }
    }
    if (resp.delay.count() > 0) {
      asio::steady_timer timer(co_await asio::this_coro::executor, resp.delay);
      co_await timer.async_wait(use_tuple);
    }
    std::string bytes = response_head(resp);
    if (resp.close_mid_body) {
      bytes.append(resp.body, 0, resp.body.size() / 2);
    } else {
      bytes += resp.body;
    }
    auto [wec, written] = co_await asio::async_write(stream, asio::buffer(bytes), use_tuple);
    if (wec || resp.close_mid_body || resp.close_connection || !keep_alive) {
      beast::get_lowest_layer(stream).socket().close();
      co_return;
    }
  }
}

}  // namespace

struct ScriptedHttpServer::Impl {
  Options options;
  std::shared_ptr<State> state = std::make_shared<State>();
  detail::LoopThread loop;
  std::optional<asio::ssl::context> tls;
  uint16_t port = 0;

  asio::awaitable<void> accept_loop(tcp::acceptor acceptor) {
    for (;;) {
      auto [ec, socket] = co_await acceptor.async_accept(use_tuple);
      if (ec) co_return;
      socket.set_option(tcp::no_delay(true));
      std::size_t id;
      {
        std::lock_guard lock(state->mutex);
        id = ++state->accepted;
      }
      if (tls) {
        asio::co_spawn(acceptor.get_executor(), handshake_then_serve(std::move(socket), id),
                       asio::detached);
      } else {
        asio::co_spawn(acceptor.get_executor(),
                       serve(state, beast::tcp_stream(std::move(socket)), id), asio::detached);
      }
    }
  }

  asio::awaitable<void> handshake_then_serve(tcp::socket socket, std::size_t id) {
    beast::ssl_stream<beast::tcp_stream> stream(beast::tcp_stream(std::move(socket)), *tls);
    auto [ec] = co_await stream.async_handshake(asio::ssl::stream_base::server, use_tuple);
    if (ec) co_return;
    co_await serve(state, std::move(stream), id);
  }
};

ScriptedHttpServer::ScriptedHttpServer() : ScriptedHttpServer(Options{}) {}

ScriptedHttpServer::ScriptedHttpServer(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  if (options.tls) impl_->tls.emplace(detail::make_server_tls_context());
  tcp::acceptor acceptor(impl_->loop.io(), tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  impl_->port = acceptor.local_endpoint().port();
  asio::co_spawn(impl_->loop.io(), impl_->accept_loop(std::move(acceptor)), asio::detached);
  impl_->loop.start();
}

ScriptedHttpServer::~ScriptedHttpServer() {
  impl_->loop.shutdown();
}

void ScriptedHttpServer::add_route(HttpRoute route) {
  std::lock_guard lock(impl_->state->mutex);
  impl_->state->routes.push_back(RouteState{std::move(route)});
}

void ScriptedHttpServer::add_route(std::string method, std::string path, CannedResponse response) {
  HttpRoute route;
  route.method = std::move(method);
  route.path = std::move(path);
  route.responses.push_back(std::move(response));
  add_route(std::move(route));
}

void ScriptedHttpServer::set_gate(Gate gate) {
  std::lock_guard lock(impl_->state->mutex);
  impl_->state->gate = std::move(gate);
}

uint16_t ScriptedHttpServer::port() const {
  return impl_->port;
}

std::string ScriptedHttpServer::url(std::string_view path_and_query) const {
  return (impl_->options.tls ? "https://localhost:" : "http://127.0.0.1:") +
         std::to_string(impl_->port) + std::string(path_and_query);
}

std::vector<RecordedRequest> ScriptedHttpServer::requests() const {
  std::lock_guard lock(impl_->state->mutex);
  return impl_->state->requests;
}

std::size_t ScriptedHttpServer::accepted_connections() const {
  std::lock_guard lock(impl_->state->mutex);
  return impl_->state->accepted;
}

bool ScriptedHttpServer::wait_for_requests(std::size_t count,
                                           std::chrono::milliseconds timeout) const {
  return wait_until(
      [&] {
        std::lock_guard lock(impl_->state->mutex);
        return impl_->state->requests.size() >= count;
      },
      timeout);
}

}  // namespace vantrell::test
