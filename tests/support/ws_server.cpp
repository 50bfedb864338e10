#include "tests/support/ws_server.h"

#include <zlib.h>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>

#include "tests/support/detail/loop.h"
#include "tests/support/detail/tls.h"
#include "tests/support/wait.h"

namespace vantrell::test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
constexpr auto use_tuple = asio::as_tuple(asio::use_awaitable);

WsRule reply_when_contains(std::string needle, std::vector<WsAction> actions) {
  return WsRule{[needle = std::move(needle)](std::string_view msg) {
                  return msg.find(needle) != std::string_view::npos;
                },
                [actions = std::move(actions)](std::string_view) { return actions; }};
}

namespace {

std::string compress(std::string_view data, int window_bits) {
  z_stream zs{};
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, window_bits, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  std::string out(deflateBound(&zs, data.size()) + 32, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate");
  return out;
}

// A server-to-client text frame head (no mask) for a payload of `size` bytes.
std::string frame_head(std::size_t size) {
  std::string head(1, static_cast<char>(0x81));
  if (size < 126) {
    head += static_cast<char>(size);
  } else if (size < 65536) {
    head += static_cast<char>(126);
    head += static_cast<char>((size >> 8) & 0xff);
    head += static_cast<char>(size & 0xff);
  } else {
    head += static_cast<char>(127);
    for (int shift = 56; shift >= 0; shift -= 8) head += static_cast<char>((size >> shift) & 0xff);
  }
  return head;
}

struct SessionBase {
  virtual ~SessionBase() = default;
  virtual void push(std::vector<WsAction> actions) = 0;
};

struct State {
  mutable std::mutex mutex;
  WsScript script;
  std::vector<WsReceived> received;
  std::vector<WsHandshake> handshakes;
  std::size_t accepted = 0;
  std::size_t open = 0;
  // Touched only on the server's thread.
  std::map<std::size_t, std::weak_ptr<SessionBase>> sessions;

  void record(WsReceived r) {
    std::lock_guard lock(mutex);
    received.push_back(std::move(r));
  }
};

template <typename NextLayer>
class Session : public SessionBase, public std::enable_shared_from_this<Session<NextLayer>> {
 public:
  Session(std::shared_ptr<State> state, std::size_t id, WsScript script, NextLayer next,
          bool deflate)
      : state_(std::move(state)),
        id_(id),
        script_(std::move(script)),
        ws_(std::move(next)),
        signal_(ws_.get_executor()) {
    if (deflate) {
      websocket::permessage_deflate pmd;
      pmd.server_enable = true;
      ws_.set_option(pmd);
    }
  }

  asio::awaitable<void> run(http::request<http::string_body> upgrade) {
    auto self = this->shared_from_this();
    ws_.control_callback([this](websocket::frame_type kind, beast::string_view payload) {
      WsReceived r;
      r.connection = id_;
      if (kind == websocket::frame_type::ping) {
        r.kind = WsReceived::Kind::Ping;
        r.data = std::string(payload);
      } else if (kind == websocket::frame_type::pong) {
        r.kind = WsReceived::Kind::Pong;
        r.data = std::string(payload);
      } else {
        r.kind = WsReceived::Kind::Close;
        r.close_code = static_cast<uint16_t>(ws_.reason().code);
        r.data = std::string(ws_.reason().reason.data(), ws_.reason().reason.size());
      }
      state_->record(std::move(r));
    });
    auto [ec] = co_await ws_.async_accept(upgrade, use_tuple);
    if (ec) co_return;
    {
      std::lock_guard lock(state_->mutex);
      ++state_->open;
    }
    state_->sessions[id_] = self;
    push(script_.on_connect);
    asio::co_spawn(ws_.get_executor(), writer(self), asio::detached);
    co_await reader();
    closed_ = true;
    signal_.cancel();
    state_->sessions.erase(id_);
    std::lock_guard lock(state_->mutex);
    --state_->open;
  }

  void push(std::vector<WsAction> actions) override {
    for (auto& a : actions) queue_.push_back(std::move(a));
    signal_.cancel();
  }

 private:
  asio::awaitable<void> reader() {
    for (;;) {
      beast::flat_buffer buffer;
      auto [ec, n] = co_await ws_.async_read(buffer, use_tuple);
      if (ec) co_return;
      WsReceived r;
      r.connection = id_;
      r.kind = ws_.got_text() ? WsReceived::Kind::Text : WsReceived::Kind::Binary;
      r.data = beast::buffers_to_string(buffer.data());
      const std::string message = r.data;
      state_->record(std::move(r));
      for (const auto& rule : script_.rules) {
        if (rule.match && rule.match(message)) {
          if (rule.reply) push(rule.reply(message));
          break;
        }
      }
    }
  }

  // `self` keeps the session alive while the writer runs.
  asio::awaitable<void> writer([[maybe_unused]] std::shared_ptr<Session> self) {
    for (;;) {
      while (queue_.empty() && !closed_) {
        signal_.expires_at(asio::steady_timer::time_point::max());
        co_await signal_.async_wait(use_tuple);
      }
      if (closed_) co_return;
      WsAction a = std::move(queue_.front());
      queue_.pop_front();
      boost::system::error_code ec;
      switch (a.kind) {
        case WsAction::Kind::Text:
        case WsAction::Kind::Binary: {
          ws_.text(a.kind == WsAction::Kind::Text);
          std::tie(ec, std::ignore) = co_await ws_.async_write(asio::buffer(a.data), use_tuple);
          break;
        }
        case WsAction::Kind::Ping:
          std::tie(ec) = co_await ws_.async_ping(websocket::ping_data(a.data), use_tuple);
          break;
        case WsAction::Kind::Raw:
          std::tie(ec, std::ignore) =
              co_await asio::async_write(ws_.next_layer(), asio::buffer(a.data), use_tuple);
          break;
        case WsAction::Kind::Close:
          std::tie(ec) = co_await ws_.async_close(
              websocket::close_reason(static_cast<websocket::close_code>(a.code),
                                      beast::string_view(a.data)),
              use_tuple);
          co_return;
        case WsAction::Kind::Drop:
          beast::get_lowest_layer(ws_).socket().close();
          co_return;
        case WsAction::Kind::DropMidFrame: {
          std::string bytes = frame_head(a.data.size());
          bytes.append(a.data, 0, a.data.size() / 2);
          std::tie(ec, std::ignore) =
              co_await asio::async_write(ws_.next_layer(), asio::buffer(bytes), use_tuple);
          beast::get_lowest_layer(ws_).socket().close();
          co_return;
        }
        case WsAction::Kind::Wait: {
          asio::steady_timer timer(ws_.get_executor(), a.delay);
          co_await timer.async_wait(use_tuple);
          break;
        }
      }
      if (ec) co_return;
    }
  }

  std::shared_ptr<State> state_;
  std::size_t id_;
  WsScript script_;
  websocket::stream<NextLayer> ws_;
  asio::steady_timer signal_;
  std::deque<WsAction> queue_;
  bool closed_ = false;
};

}  // namespace

struct ScriptedWsServer::Impl {
  Options options;
  std::shared_ptr<State> state = std::make_shared<State>();
  std::optional<asio::ssl::context> tls;
  detail::LoopThread loop;
  uint16_t port = 0;

  asio::awaitable<void> accept_loop(tcp::acceptor acceptor) {
    for (;;) {
      auto [ec, socket] = co_await acceptor.async_accept(use_tuple);
      if (ec) co_return;
      socket.set_option(tcp::no_delay(true));
      asio::co_spawn(acceptor.get_executor(), start(std::move(socket)), asio::detached);
    }
  }

  template <typename NextLayer>
  asio::awaitable<void> upgrade(NextLayer next) {
    beast::flat_buffer buffer;
    http::request<http::string_body> req;
    auto [ec, n] = co_await http::async_read(next, buffer, req, use_tuple);
    if (ec || !websocket::is_upgrade(req)) co_return;
    std::size_t id;
    WsScript script;
    {
      std::lock_guard lock(state->mutex);
      id = ++state->accepted;
      script = state->script;
      WsHandshake hs;
      hs.connection = id;
      hs.target = std::string(req.target());
      for (const auto& f : req) {
        hs.headers.emplace_back(std::string(f.name_string()), std::string(f.value()));
      }
      state->handshakes.push_back(std::move(hs));
    }
    auto session = std::make_shared<Session<NextLayer>>(
        state, id, std::move(script), std::move(next), options.permessage_deflate);
    co_await session->run(std::move(req));
  }

  asio::awaitable<void> start(tcp::socket socket) {
    if (!tls) {
      co_await upgrade(beast::tcp_stream(std::move(socket)));
      co_return;
    }
    beast::ssl_stream<beast::tcp_stream> stream(beast::tcp_stream(std::move(socket)), *tls);
    auto [ec] = co_await stream.async_handshake(asio::ssl::stream_base::server, use_tuple);
    if (ec) co_return;
    co_await upgrade(std::move(stream));
  }
};

ScriptedWsServer::ScriptedWsServer(WsScript script) : ScriptedWsServer(std::move(script), {}) {}

ScriptedWsServer::ScriptedWsServer(WsScript script, Options options)
    : impl_(std::make_shared<Impl>()) {
  impl_->options = options;
  impl_->state->script = std::move(script);
  if (options.tls) {
    impl_->tls.emplace(detail::make_server_tls_context(options.other_host_certificate));
  }
  tcp::acceptor acceptor(impl_->loop.io(), tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  impl_->port = acceptor.local_endpoint().port();
  asio::co_spawn(impl_->loop.io(), impl_->accept_loop(std::move(acceptor)), asio::detached);
  impl_->loop.start();
}

ScriptedWsServer::~ScriptedWsServer() {
  impl_->loop.shutdown();
}

void ScriptedWsServer::set_script(WsScript script) {
  std::lock_guard lock(impl_->state->mutex);
  impl_->state->script = std::move(script);
}

uint16_t ScriptedWsServer::port() const {
  return impl_->port;
}

std::string ScriptedWsServer::url(std::string_view path_and_query) const {
  return (impl_->options.tls ? "wss://localhost:" : "ws://127.0.0.1:") +
         std::to_string(impl_->port) + std::string(path_and_query);
}

void ScriptedWsServer::send(std::size_t connection, std::vector<WsAction> actions) {
  asio::post(impl_->loop.io(), [state = impl_->state, connection, actions = std::move(actions)] {
    auto it = state->sessions.find(connection);
    if (it == state->sessions.end()) return;
    if (auto s = it->second.lock()) s->push(actions);
  });
}

void ScriptedWsServer::broadcast(std::vector<WsAction> actions) {
  asio::post(impl_->loop.io(), [state = impl_->state, actions = std::move(actions)] {
    for (auto& [id, weak] : state->sessions) {
      if (auto s = weak.lock()) s->push(actions);
    }
  });
}

std::vector<WsReceived> ScriptedWsServer::received() const {
  std::lock_guard lock(impl_->state->mutex);
  return impl_->state->received;
}

std::vector<WsHandshake> ScriptedWsServer::handshakes() const {
  std::lock_guard lock(impl_->state->mutex);
  return impl_->state->handshakes;
}

std::size_t ScriptedWsServer::accepted_connections() const {
  std::lock_guard lock(impl_->state->mutex);
  return impl_->state->accepted;
}

std::size_t ScriptedWsServer::open_connections() const {
  std::lock_guard lock(impl_->state->mutex);
  return impl_->state->open;
}

bool ScriptedWsServer::wait_for_messages(std::size_t count,
                                         std::chrono::milliseconds timeout) const {
  return wait_until(
      [&] {
        std::lock_guard lock(impl_->state->mutex);
        std::size_t n = 0;
        for (const auto& r : impl_->state->received) {
          if (r.kind == WsReceived::Kind::Text || r.kind == WsReceived::Kind::Binary) ++n;
        }
        return n >= count;
      },
      timeout);
}

std::string gzip_compress(std::string_view data) {
  return compress(data, 15 + 16);
}
std::string deflate_raw_compress(std::string_view data) {
  return compress(data, -15);
}

}  // namespace vantrell::test
