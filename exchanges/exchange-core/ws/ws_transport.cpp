#include "exchanges/exchange-core/ws/ws_transport.h"

#include <openssl/ssl.h>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/bind_cancellation_slot.hpp>
#include <boost/asio/cancellation_signal.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <algorithm>
#include <cctype>
#include <optional>

#include "base/async/async.h"
#include "base/log/log.h"
#include "exchanges/exchange-core/proxy/tunnel.h"
#include "exchanges/exchange-core/ws/redact.h"

namespace vantrell::exchange_core::ws_detail {

namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Cause = ws_error::Transport::Cause;

namespace {

constexpr auto kAwait = asio::as_tuple(asio::use_awaitable);
constexpr std::size_t kReadMessageMax = 16 * 1024 * 1024;

template <class Next>
class BeastTransport final : public Transport {
 public:
  template <class... A>
  explicit BeastTransport(std::shared_ptr<ssl::context> tls, A&&... args)
      : tls_(std::move(tls)), ws(std::forward<A>(args)...) {}

  asio::awaitable<std::pair<error_code, bool>> read(beast::flat_buffer& buffer) override {
    auto [ec, n] = co_await ws.async_read(buffer, kAwait);
    (void)n;
    co_return std::pair<error_code, bool>(ec, !ws.got_text());
  }

  asio::awaitable<error_code> write(std::string_view data, bool binary) override {
    ws.binary(binary);
    auto buffer = asio::buffer(data.data(), data.size());
    auto [ec, n] = co_await ws.async_write(buffer, kAwait);
    (void)n;
    co_return ec;
  }

  asio::awaitable<error_code> ping(std::string_view payload) override {
    websocket::ping_data data;
    data.assign(payload.data(), std::min(payload.size(), websocket::ping_data::static_capacity));
    auto [ec] = co_await ws.async_ping(data, kAwait);
    co_return ec;
  }

  void on_control(std::function<void(ControlKind, std::string_view)> callback) override {
    ws.control_callback(
        [cb = std::move(callback)](websocket::frame_type kind, beast::string_view payload) {
          const ControlKind k = kind == websocket::frame_type::ping   ? ControlKind::Ping
                                : kind == websocket::frame_type::pong ? ControlKind::Pong
                                                                      : ControlKind::Close;
          cb(k, std::string_view(payload.data(), payload.size()));
        });
  }

  void close_now() override {
    error_code ignored;
    beast::get_lowest_layer(ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(ws).socket().close(ignored);
  }

  tcp::socket& lowest() { return beast::get_lowest_layer(ws).socket(); }

 private:
  std::shared_ptr<ssl::context> tls_;  // outlives the stream that refers to it

 public:
  websocket::stream<Next> ws;
};

using PlainTransport = BeastTransport<beast::tcp_stream>;
using TlsTransport = BeastTransport<beast::ssl_stream<beast::tcp_stream>>;

struct ConnectPlan {
  ProxyTarget target;
  bool tls = false;
  std::optional<ProxyConfig> proxy;
  std::string ca_file;
  std::vector<std::pair<std::string, std::string>> headers;
  std::optional<WsConfig::Clock::duration> timeout;
};

using Outcome = std::expected<std::unique_ptr<Transport>, WsError>;

// The shared state of one connect: only touched on the connection's strand.
struct ConnectState {
  explicit ConnectState(Strand s) : strand(std::move(s)), timer(strand) {}
  Strand strand;
  asio::steady_timer timer;
  asio::cancellation_signal signal;
  tcp::socket* lowest = nullptr;  // the socket in use, closed on abort or time-out
  bool done = false;
  bool timed_out = false;

  void cancel() {
    if (done) return;
    signal.emit(asio::cancellation_type::terminal);
    if (lowest != nullptr) {
      error_code ignored;
      lowest->close(ignored);
    }
  }
};

bool valid_header_name(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u)) continue;
    if (std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos) continue;
    return false;
  }
  return true;
}

bool valid_header_value(std::string_view value) {
  for (char c : value) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 32 && u != '\t') || u == 127) return false;
  }
  return true;
}

bool is_ip_literal(std::string host) {
  if (host.size() >= 2 && host.front() == '[') host = host.substr(1, host.size() - 2);
  error_code ec;
  (void)asio::ip::make_address(host, ec);
  return !ec;
}

std::expected<std::shared_ptr<ssl::context>, std::string> make_tls_context(
    const std::string& ca_file) {
  auto ctx = std::make_shared<ssl::context>(ssl::context::tls_client);
  SSL_CTX_set_min_proto_version(ctx->native_handle(), TLS1_2_VERSION);
  error_code ec;
  if (ca_file.empty()) {
    ctx->set_default_verify_paths(ec);
  } else {
    ctx->load_verify_file(ca_file, ec);
  }
  if (ec) return std::unexpected(ec.message());
  ctx->set_verify_mode(ssl::verify_peer, ec);
  if (ec) return std::unexpected(ec.message());
  return ctx;
}

// A failure of one stage, before it is placed on its road's error.
struct StageError {
  enum class Stage { Tcp, Tunnel, Tls, Handshake } stage;
  std::string message;
  std::optional<ProxyConnectError> tunnel;
};

template <class Next>
asio::awaitable<std::expected<void, StageError>> upgrade(BeastTransport<Next>& t,
                                                         const ConnectPlan& plan) {
  t.ws.set_option(websocket::stream_base::timeout{websocket::stream_base::none(),
                                                  websocket::stream_base::none(), false});
  websocket::permessage_deflate deflate;
  deflate.client_enable = true;
  t.ws.set_option(deflate);
  t.ws.read_message_max(kReadMessageMax);
  t.ws.auto_fragment(false);
  auto headers = plan.headers;
  t.ws.set_option(websocket::stream_base::decorator(
      [headers = std::move(headers)](websocket::request_type& request) {
        for (const auto& [name, value] : headers) request.insert(name, value);
      }));
  std::string host = plan.target.host + ":" + std::to_string(plan.target.port);
  websocket::response_type response;
  auto [ec] = co_await t.ws.async_handshake(response, host, plan.target.target, kAwait);
  if (ec) co_return std::unexpected(StageError{StageError::Stage::Handshake, ec.message(), {}});
  t.response.status = static_cast<uint16_t>(response.result_int());
  for (const auto& field : response) {
    t.response.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
  }
  co_return std::expected<void, StageError>{};
}

asio::awaitable<std::expected<std::unique_ptr<Transport>, StageError>> connect_stages(
    ConnectState& st, const ConnectPlan& plan) {
  using S = StageError::Stage;
  tcp::socket socket(st.strand);
  st.lowest = &socket;
  if (plan.proxy) {
    auto tunnel =
        co_await open_proxy_tunnel(socket, *plan.proxy, plan.target.host, plan.target.port);
    if (!tunnel) co_return std::unexpected(StageError{S::Tunnel, {}, std::move(tunnel.error())});
  } else {
    auto connected = co_await connect_tcp(socket, plan.target.host, plan.target.port);
    if (!connected) co_return std::unexpected(StageError{S::Tcp, connected.error().message, {}});
  }
  beast::tcp_stream stream(std::move(socket));
  st.lowest = &stream.socket();
  // Every proxied connection runs TLS, whatever the URL's scheme.
  if (plan.proxy || plan.tls) {
    auto ctx = make_tls_context(plan.ca_file);
    if (!ctx) co_return std::unexpected(StageError{S::Tls, ctx.error(), {}});
    auto t = std::make_unique<TlsTransport>(*ctx, std::move(stream), **ctx);
    st.lowest = &t->lowest();
    auto& tls = t->ws.next_layer();
    std::string host = plan.target.host;
    if (host.size() >= 2 && host.front() == '[') host = host.substr(1, host.size() - 2);
    if (!is_ip_literal(host)) SSL_set_tlsext_host_name(tls.native_handle(), host.c_str());
    tls.set_verify_callback(ssl::host_name_verification(host));
    auto [ec] = co_await tls.async_handshake(ssl::stream_base::client, kAwait);
    if (ec) co_return std::unexpected(StageError{S::Tls, ec.message(), {}});
    auto up = co_await upgrade(*t, plan);
    if (!up) co_return std::unexpected(std::move(up.error()));
    co_return std::unique_ptr<Transport>(std::move(t));
  }
  auto t = std::make_unique<PlainTransport>(nullptr, std::move(stream));
  st.lowest = &t->lowest();
  auto up = co_await upgrade(*t, plan);
  if (!up) co_return std::unexpected(std::move(up.error()));
  co_return std::unique_ptr<Transport>(std::move(t));
}

WsError to_ws_error(StageError e, bool proxied) {
  using S = StageError::Stage;
  if (proxied) {
    switch (e.stage) {
      case S::Tunnel:
        return ws_error::ProxyError(std::move(*e.tunnel));
      case S::Tls:
        return ws_error::ProxyError(proxy_error::Tls{std::move(e.message)});
      case S::Handshake:
        return ws_error::ProxyError(proxy_error::WebSocket{std::move(e.message)});
      case S::Tcp:
        return ws_error::ProxyError(ProxyConnectError::io(std::move(e.message)));
    }
  }
  switch (e.stage) {
    case S::Tcp:
      return WsError::transport(std::move(e.message), Cause::Io);
    case S::Tls:
      return WsError::transport(std::move(e.message), Cause::Tls);
    default:
      return WsError::transport(std::move(e.message), Cause::WebSocket);
  }
}

WsError timeout_error(WsConfig::Clock::duration timeout) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count();
  return WsError::transport("connect timed out after " + std::to_string(ms) + " ms",
                            Cause::Timeout);
}

asio::awaitable<void> connect_child(std::shared_ptr<ConnectState> st, ConnectPlan plan,
                                    OneshotSender<Outcome> tx) {
  if (plan.timeout) {
    st->timer.expires_after(*plan.timeout);
    std::weak_ptr<ConnectState> weak = st;
    st->timer.async_wait([weak](const error_code& ec) {
      auto s = weak.lock();
      if (ec || !s || s->done) return;
      s->timed_out = true;
      s->cancel();
    });
  }
  std::optional<Outcome> result;
  try {
    auto staged = co_await connect_stages(*st, plan);
    if (staged) {
      result.emplace(std::move(*staged));
    } else {
      result.emplace(
          std::unexpected(to_ws_error(std::move(staged.error()), plan.proxy.has_value())));
    }
  } catch (const std::exception& e) {
    if (!is_aborted(e)) result.emplace(std::unexpected(WsError::transport(e.what())));
  }
  st->lowest = nullptr;
  st->done = true;
  st->timer.cancel();
  if (st->timed_out) result.emplace(std::unexpected(timeout_error(*plan.timeout)));
  if (result) (void)tx.send(std::move(*result));
}

// Cancels a connect that its owner abandons (abort or drop while waiting).
struct AbandonGuard {
  std::shared_ptr<ConnectState> st;
  bool finished = false;
  ~AbandonGuard() {
    if (finished) return;
    asio::post(st->strand, [st = st] { st->cancel(); });
  }
};

}  // namespace

Strand make_connection_strand(const asio::any_io_executor& caller) {
  // A strand over the caller's executor: the connection's parts never run beside the owner's
  // task (when it runs on a strand itself), as if they ran inside it.
  return asio::make_strand(caller);
}

asio::awaitable<std::expected<std::unique_ptr<Transport>, WsError>> open_transport(
    const WsConfig& config, Strand strand) {
  for (const auto& [name, value] : config.headers) {
    if (!valid_header_name(name))
      co_return std::unexpected(WsError::transport("invalid HTTP header name"));
    if (!valid_header_value(value)) {
      co_return std::unexpected(WsError::transport("invalid HTTP header value"));
    }
  }
  std::optional<ProxyConfig> proxy;
  if (config.proxy) {
    // A proxy set by name that is gone: no connect at all, never a direct one.
    auto route = config.proxy->route();
    if (!route) co_return std::unexpected(ws_error::ProxyError(ProxyConnectError(route.error())));
    proxy = std::move(*route);
  }

  ConnectPlan plan;
  auto target = proxy_target_from_url(config.url);
  if (!target) {
    if (proxy) co_return std::unexpected(ws_error::ProxyError(std::move(target.error())));
    co_return std::unexpected(WsError::transport("URL has no host"));
  }
  plan.target = std::move(*target);
  if (!proxy && plan.target.scheme != "ws" && plan.target.scheme != "wss") {
    co_return std::unexpected(WsError::transport("URL scheme is not ws or wss"));
  }
  plan.tls = plan.target.scheme == "wss" || plan.target.scheme == "https";
  plan.proxy = proxy;
  plan.ca_file = config.ca_file;
  plan.headers = config.headers;
  plan.timeout = config.connect_timeout;

  VLOG_DEBUG(kWsLogTarget, "Connecting", kv("url", redact_url_for_log(config.url)),
             kv("proxy", proxy ? proxy->display() : std::string("none")));

  auto st = std::make_shared<ConnectState>(strand);
  auto pair = oneshot<Outcome>();
  auto rx = std::move(pair.second);
  AbandonGuard guard{st};
  asio::co_spawn(
      strand, connect_child(st, std::move(plan), std::move(pair.first)),
      // The completion handler keeps the state, and so the signal, alive: co_spawn's
      // own frame touches the slot after the child's body has returned.
      asio::bind_cancellation_slot(st->signal.slot(), [st](const std::exception_ptr&) {}));
  auto outcome = co_await rx.recv();
  guard.finished = true;
  if (!outcome) co_return std::unexpected(WsError::transport("connect abandoned"));
  Outcome result = std::move(*outcome);
  if (!result && !proxy && config.proxy) {
    const auto* t = result.error().get_if<ws_error::Transport>();
    if (t != nullptr && t->is_connect_failure()) config.proxy->report_failure();
  }
  co_return result;
}

}  // namespace vantrell::exchange_core::ws_detail
