#include "exchanges/exchange-core/ws/ws_connection.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/bind_cancellation_slot.hpp>
#include <boost/asio/cancellation_signal.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/buffers_to_string.hpp>

#include <array>
#include <atomic>
#include <chrono>

#include "base/async/async.h"
#include "base/log/log.h"
#include "base/serde/codecs/json_value.h"
#include "base/serde/serde.h"
#include "exchanges/exchange-core/ws/inflate.h"
#include "exchanges/exchange-core/ws/redact.h"
#include "exchanges/exchange-core/ws/ws_transport.h"

namespace vantrell::exchange_core {

namespace asio = boost::asio;
using ws_detail::ControlKind;
using ws_detail::error_code;
using ws_detail::Strand;
using ws_detail::Transport;

namespace {

constexpr auto kAwait = asio::as_tuple(asio::use_awaitable);
constexpr std::size_t kMaxQueuedFrames = 4096;

// Wall-clock microseconds since the Unix epoch; 0 before it.
uint64_t wall_micros() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  return us < 0 ? 0 : static_cast<uint64_t>(us);
}

}  // namespace

struct WsConnection::Core : std::enable_shared_from_this<Core> {
  Core(Strand s, std::unique_ptr<Transport> t, WsConfig c, WsCommandPuller p)
      : strand(std::move(s)),
        transport(std::move(t)),
        config(std::move(c)),
        commands(std::move(p)) {}

  Strand strand;
  std::unique_ptr<Transport> transport;
  WsConfig config;
  WsCommandPuller commands;
  AsyncMutex writer;
  // One per part: reader, forwarder, JSON keep-alive, ping frames. Emitted on the strand.
  std::array<asio::cancellation_signal, 4> signals;
  bool stopped = false;
  // Set at once when the owner drops the connection (stop() runs later on the strand): the
  // owner's callbacks (on_frame, text_hook) are not called after that.
  std::atomic<bool> dropped{false};
  // Frames queued for the owner and not yet taken. Past kMaxQueuedFrames the reader waits on
  // `resume` (cancelled by the owner's next()), so a slow owner holds the socket back instead
  // of growing the queue without end.
  std::atomic<std::size_t> queued{0};
  std::unique_ptr<asio::steady_timer> resume;

  void start(const Sender<WsItem>& items);
  // On the strand: stops every part and closes the socket without a close frame.
  void stop() {
    if (stopped) return;
    stopped = true;
    for (auto& s : signals) s.emit(asio::cancellation_type::terminal);
    if (resume) resume->cancel();
    transport->close_now();
    commands = nullptr;
  }

  asio::awaitable<error_code> send_frame(std::string_view data, bool binary) {
    auto guard = co_await writer.lock();
    if (stopped) co_return error_code(asio::error::operation_aborted);
    co_return co_await transport->write(data, binary);
  }

  asio::awaitable<error_code> send_ping_frame(std::string_view payload) {
    auto guard = co_await writer.lock();
    if (stopped) co_return error_code(asio::error::operation_aborted);
    co_return co_await transport->ping(payload);
  }

  asio::awaitable<std::expected<void, WsError>> send_ping_message(const WsPingMessage& message) {
    std::string data;
    bool binary = false;
    if (const auto* t = std::get_if<WsPingMessage::Text>(&message.form)) {
      data = t->text;
    } else if (const auto* j = std::get_if<WsPingMessage::Json>(&message.form)) {
      auto written = serde::write_json(serde::type_desc<JsonValue>(), &j->value, false);
      if (!written) {
        co_return std::unexpected(WsError(ws_error::Deserialization{
            ErrorBox(TextError{written.error().to_string()}), "ping_json"}));
      }
      data = std::move(*written);
    } else {
      data = std::get<WsPingMessage::Binary>(message.form).bytes;
      binary = true;
    }
    const error_code ec = co_await send_frame(data, binary);
    if (ec) co_return std::unexpected(WsError::transport(ec.message()));
    co_return std::expected<void, WsError>{};
  }

  asio::awaitable<void> send_command(WsOutgoing frame) {
    if (frame.binary) {
      VLOG_TRACE(kWsLogTarget, "TX: {} bytes (binary)", frame.data.size());
    } else {
      VLOG_TRACE(kWsLogTarget, "TX: {}", redact_frame_for_log(frame.data));
    }
    const error_code ec = co_await send_frame(frame.data, frame.binary);
    if (ec && !stopped) {
      if (frame.binary) {
        VLOG_WARN(kWsLogTarget, "Failed to send binary command",
                  kv("error", WsError::transport(ec.message()).to_string()));
      } else {
        VLOG_WARN(kWsLogTarget, "Failed to send command",
                  kv("error", WsError::transport(ec.message()).to_string()));
      }
    }
  }
};

namespace {

using CorePtr = std::shared_ptr<WsConnection::Core>;

}  // namespace

namespace {

asio::awaitable<void> reader_part(CorePtr core, Sender<WsItem> items) {
  const WsConfig& config = core->config;
  boost::beast::flat_buffer buffer;
  core->resume = std::make_unique<asio::steady_timer>(core->strand);
  for (;;) {
    while (core->queued.load() >= kMaxQueuedFrames && !core->stopped) {
      core->resume->expires_at(asio::steady_timer::time_point::max());
      (void)co_await core->resume->async_wait(kAwait);
    }
    auto [ec, binary] = co_await core->transport->read(buffer);
    if (core->stopped) co_return;
    if (ec == boost::beast::websocket::error::closed) {
      (void)items.send(std::unexpected(WsError(ws_error::ConnectionClosed{})));
      co_return;
    }
    if (ec) {
      (void)items.send(std::unexpected(WsError::transport(ec.message())));
      co_return;
    }
    if (core->dropped) co_return;
    if (config.on_frame) config.on_frame();
    std::string data = boost::beast::buffers_to_string(buffer.data());
    buffer.consume(buffer.size());
    if (binary) {
      if (config.binary_frames == WsBinaryFrames::Ignore) continue;
      if (config.binary_frames == WsBinaryFrames::Deliver) {
        ++core->queued;
        (void)items.send(WsFrame{true, std::move(data)});
        continue;
      }
      auto inflated = inflate_frame(data, config.max_inflated_size);
      if (!inflated) {
        if (inflated.error() == InflateError::TooLarge) {
          (void)items.send(
              std::unexpected(WsError(ws_error::FrameTooLarge{config.max_inflated_size})));
        } else {
          VLOG_WARN(kWsLogTarget, "Skipped a malformed compressed frame", kv("bytes", data.size()));
        }
        continue;
      }
      data = std::move(*inflated);
    }
    VLOG_TRACE(kWsLogTarget, "RX: {}", redact_frame_for_log(data));
    if (config.text_hook && config.text_hook(data)) continue;
    ++core->queued;
    (void)items.send(WsFrame{false, std::move(data)});
  }
}

asio::awaitable<void> forwarder_part(CorePtr core, Sender<WsItem> items) {
  for (;;) {
    WsCommandPuller pull = core->commands;
    if (!pull || core->stopped) co_return;
    std::optional<WsOutgoing> next = co_await pull();
    if (!next || core->stopped) co_return;
    auto sending = core->send_command(std::move(*next));
    co_await std::move(sending);
  }
  (void)items;  // held so that the connection lasts while commands may come
}

asio::awaitable<void> json_keepalive_part(CorePtr core, Sender<WsItem> items) {
  const auto interval = core->config.json_ping->interval;
  asio::steady_timer timer(core->strand);
  auto due = std::chrono::steady_clock::now();
  for (;;) {
    timer.expires_at(due);
    auto [ec] = co_await timer.async_wait(kAwait);
    if (core->stopped || ec) co_return;
    due += interval;  // late ticks follow one another until the timer has caught up
    WsPingMessage message = core->config.json_ping->factory();
    auto sent = co_await core->send_ping_message(message);
    if (core->stopped) co_return;
    if (!sent) (void)items.send(std::unexpected(std::move(sent.error())));
  }
}

asio::awaitable<void> ping_frame_part(CorePtr core, Sender<WsItem> items) {
  const auto interval = *core->config.ping_frame_interval;
  asio::steady_timer timer(core->strand);
  auto due = std::chrono::steady_clock::now();
  for (;;) {
    timer.expires_at(due);
    auto [ec] = co_await timer.async_wait(kAwait);
    if (core->stopped || ec) co_return;
    due += interval;
    const uint64_t now = wall_micros();
    std::array<char, 8> payload{};
    for (int i = 0; i < 8; ++i) payload[i] = static_cast<char>(now >> (56 - 8 * i));
    const error_code sent = co_await core->send_ping_frame(std::string_view(payload.data(), 8));
    if (core->stopped) co_return;
    if (sent) (void)items.send(std::unexpected(WsError::transport(sent.message())));
  }
}

template <class Part>
void spawn_part(const CorePtr& core, std::size_t slot, Part part) {
  asio::co_spawn(core->strand, std::move(part),
                 // The completion handler keeps the core, and so the signal, alive: co_spawn's
                 // own frame touches the slot after the part's body has returned.
                 asio::bind_cancellation_slot(core->signals[slot].slot(),
                                              [core](const std::exception_ptr&) {}));
}

}  // namespace

void WsConnection::Core::start(const Sender<WsItem>& items) {
  auto self = shared_from_this();
  const bool measure = config.ping_frame_interval.has_value() && config.rtt_slot != nullptr;
  std::weak_ptr<Core> weak = self;
  transport->on_control([weak, measure](ControlKind kind, std::string_view payload) {
    auto core = weak.lock();
    if (!core || core->dropped) return;
    if (core->config.on_frame) core->config.on_frame();
    if (kind != ControlKind::Pong || !measure || payload.size() != 8) return;
    uint64_t sent = 0;
    for (char c : payload) sent = (sent << 8) | static_cast<unsigned char>(c);
    const uint64_t now = wall_micros();
    core->config.rtt_slot->store(now > sent ? now - sent : 0, std::memory_order_relaxed);
  });
  spawn_part(self, 0, reader_part(self, items));
  if (commands) spawn_part(self, 1, forwarder_part(self, items));
  if (config.json_ping && config.json_ping->factory &&
      config.json_ping->interval > WsConfig::Clock::duration::zero()) {
    spawn_part(self, 2, json_keepalive_part(self, items));
  }
  if (config.ping_frame_interval &&
      *config.ping_frame_interval > WsConfig::Clock::duration::zero()) {
    spawn_part(self, 3, ping_frame_part(self, items));
  }
}

WsConnection::WsConnection(std::shared_ptr<Core> core, Receiver<WsItem> items)
    : core_(std::move(core)), items_(std::move(items)) {}

WsConnection::WsConnection(WsConnection&& other) noexcept
    : core_(std::move(other.core_)),
      items_(std::move(other.items_)),
      failed_(other.failed_),
      ended_(other.ended_) {}

WsConnection& WsConnection::operator=(WsConnection&& other) noexcept {
  if (this != &other) {
    shutdown();
    core_ = std::move(other.core_);
    items_ = std::move(other.items_);
    failed_ = other.failed_;
    ended_ = other.ended_;
  }
  return *this;
}

WsConnection::~WsConnection() {
  shutdown();
}

void WsConnection::shutdown() {
  if (!core_) return;
  auto core = std::move(core_);
  core->dropped = true;
  asio::post(core->strand, [core] { core->stop(); });
}

asio::awaitable<std::expected<WsConnection, WsError>> WsConnection::connect(
    WsConfig config, WsCommandPuller commands) {
  asio::any_io_executor executor = co_await asio::this_coro::executor;
  Strand strand = ws_detail::make_connection_strand(executor);
  auto opening = ws_detail::open_transport(config, strand);
  auto opened = co_await std::move(opening);
  if (!opened) co_return std::unexpected(std::move(opened.error()));
  auto core =
      std::make_shared<Core>(strand, std::move(*opened), std::move(config), std::move(commands));
  auto pair = channel<WsItem>();
  Sender<WsItem> items = std::move(pair.first);
  asio::post(strand, [core, items = std::move(items)] { core->start(items); });
  co_return WsConnection(std::move(core), std::move(pair.second));
}

asio::awaitable<std::expected<WsConnection, WsError>> WsConnection::connect(WsConfig config) {
  WsCommandPuller none;
  auto connecting = connect(std::move(config), std::move(none));
  co_return co_await std::move(connecting);
}

asio::awaitable<std::optional<WsItem>> WsConnection::next() {
  if (ended_ || !core_) co_return std::nullopt;
  std::optional<WsItem> item = co_await items_.recv();
  if (!item || failed_) {
    // Every part has ended, or this is the first item after a failure: it is discarded.
    ended_ = true;
    shutdown();
    co_return std::nullopt;
  }
  if (item->has_value() && core_->queued.fetch_sub(1) == kMaxQueuedFrames) {
    asio::post(core_->strand, [core = core_] {
      if (core->resume) core->resume->cancel();
    });
  }
  if (!item->has_value()) {
    const WsError& error = item->error();
    if (error.is<ws_error::Transport>() || error.is<ws_error::ConnectionClosed>() ||
        error.is<ws_error::FrameTooLarge>()) {
      failed_ = true;
    }
  }
  co_return item;
}

namespace {

asio::awaitable<void> send_detached_on_strand(CorePtr core, WsOutgoing frame) {
  if (core->stopped) co_return;
  auto sending = core->send_command(std::move(frame));
  co_await std::move(sending);
}

asio::awaitable<void> send_ping_on_strand(CorePtr core, WsPingMessage message,
                                          OneshotSender<std::expected<void, WsError>> tx) {
  if (core->stopped) {
    (void)tx.send(std::unexpected(WsError::transport("connection closed")));
    co_return;
  }
  auto result = co_await core->send_ping_message(message);
  (void)tx.send(std::move(result));
}

}  // namespace

void WsConnection::send_detached(WsOutgoing frame) {
  if (!core_) return;
  asio::co_spawn(core_->strand, send_detached_on_strand(core_, std::move(frame)), asio::detached);
}

asio::awaitable<std::expected<void, WsError>> WsConnection::send_ping(WsPingMessage message) {
  if (!core_) co_return std::unexpected(WsError::transport("connection closed"));
  auto pair = oneshot<std::expected<void, WsError>>();
  auto rx = std::move(pair.second);
  asio::co_spawn(core_->strand,
                 send_ping_on_strand(core_, std::move(message), std::move(pair.first)),
                 asio::detached);
  auto result = co_await rx.recv();
  if (!result) co_return std::unexpected(WsError::transport("connection closed"));
  co_return std::move(*result);
}

const WsHandshakeResponse& WsConnection::handshake_response() const {
  static const WsHandshakeResponse kNone;
  return core_ ? core_->transport->response : kNone;
}

bool WsError::ends_connection() const {
  return is<ws_error::Transport>() || is<ws_error::ConnectionClosed>() ||
         is<ws_error::FrameTooLarge>();
}

WsConfig set_json_ping(WsConfig config, std::function<WsPingMessage()> factory,
                       WsConfig::Clock::duration interval) {
  config.json_ping = WsConfig::JsonPing{std::move(factory), interval};
  return config;
}

asio::awaitable<std::expected<WsConnection, ProxyConnectError>> connect_request_via_proxy(
    WsConfig request, ProxyConfig proxy) {
  WsConfig config;
  config.url = std::move(request.url);
  config.headers = std::move(request.headers);
  config.connect_timeout = request.connect_timeout;
  config.ca_file = std::move(request.ca_file);
  config.proxy = std::make_shared<FixedProxyProvider>(std::move(proxy));
  auto connecting = WsConnection::connect(std::move(config));
  auto connected = co_await std::move(connecting);
  if (connected) co_return std::move(*connected);
  if (const auto* p = connected.error().get_if<ws_error::ProxyError>()) {
    co_return std::unexpected(p->error);
  }
  // Failures before the tunnel (a bad header) belong to the WebSocket client.
  co_return std::unexpected(
      ProxyConnectError(proxy_error::WebSocket{connected.error().to_string()}));
}

asio::awaitable<std::expected<WsConnection, ProxyConnectError>> connect_ws_via_proxy(
    std::string url, ProxyConfig proxy, std::string ca_file) {
  WsConfig request;
  request.url = std::move(url);
  request.ca_file = std::move(ca_file);
  request.connect_timeout.reset();  // the caller bounds the whole connect
  auto connecting = connect_request_via_proxy(std::move(request), std::move(proxy));
  co_return co_await std::move(connecting);
}

asio::awaitable<std::expected<WsConnection, ProxyConnectError>> connect_ws_via_proxy(
    std::string url, ProxyConfig proxy) {
  std::string no_ca_file;
  auto connecting = connect_ws_via_proxy(std::move(url), std::move(proxy), std::move(no_ca_file));
  co_return co_await std::move(connecting);
}

}  // namespace vantrell::exchange_core
