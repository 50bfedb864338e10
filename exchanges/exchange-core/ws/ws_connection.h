#pragma once
// The generic WebSocket connection, below the per-exchange message types: it opens the socket
// (directly or through the connection's proxy), then runs four parts on the connection's own
// strand: the reader (frames in; pings answered; pongs timed; compressed frames inflated), the
// command forwarder (the owner's commands out, one at a time), the JSON keep-alive and the
// ping-frame keep-alive. Their items meet in one queue that the owner drains with next():
//
//   auto connecting = WsConnection::connect(std::move(config), std::move(commands));
//   auto conn = co_await std::move(connecting);
//   while (auto item = co_await conn->next()) { ... }   // a frame or a WsError; none: ended
//
// End rule: after a Transport, ConnectionClosed or FrameTooLarge item the connection ends at
// the next item (which is discarded). Dropping the connection (or aborting the owner's task
// while it waits in next()) closes the socket without a close frame and stops every part.
// No thread is started; the parts are coroutines on one strand of the runtime.
//
// Every frame that leaves the connection goes through one asynchronous mutex, whole.
#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/async/channel.h"
#include "exchanges/exchange-core/http/http_transport.h"
#include "exchanges/exchange-core/ws/ws_config.h"
#include "exchanges/exchange-core/ws/ws_error.h"

namespace vantrell::exchange_core {

inline constexpr const char* kWsLogTarget = "exchange_core::ws";

// A data frame received: text, or binary (WsBinaryFrames::Deliver); inflated frames are text.
struct WsFrame {
  bool binary = false;
  std::string data;
};

using WsItem = std::expected<WsFrame, WsError>;

// A frame the owner sends: text unless `binary`.
struct WsOutgoing {
  std::string data;
  bool binary = false;
};

// The command source as the forwarder sees it: each call gives the next frame to send, or none
// once the source has ended. Called on the connection's strand, one call at a time.
using WsCommandPuller = std::function<boost::asio::awaitable<std::optional<WsOutgoing>>()>;

// The server's answer to the upgrade request.
struct WsHandshakeResponse {
  uint16_t status = 0;
  HttpHeaders headers;
};

class WsConnection {
 public:
  // Opens the socket and starts the parts. Without `commands` there is no command forwarder.
  // Failures: Transport (direct road; bad header; time-out), ProxyError (proxied road).
  // (No default argument: GCC 12 may destroy a default-argument temporary of a call inside
  // co_await twice.)
  static boost::asio::awaitable<std::expected<WsConnection, WsError>> connect(
      WsConfig config, WsCommandPuller commands);
  static boost::asio::awaitable<std::expected<WsConnection, WsError>> connect(WsConfig config);

  WsConnection(WsConnection&&) noexcept;
  WsConnection& operator=(WsConnection&&) noexcept;
  ~WsConnection();

  // The next item, or none once the connection has ended (it then stays ended).
  boost::asio::awaitable<std::optional<WsItem>> next();

  // Sends one frame now through the shared writer (instance wrappers that send outside the
  // command queue). Failures are logged at WARN ("Failed to send command") and dropped.
  void send_detached(WsOutgoing frame);
  // Sends one keep-alive message; gives Transport on a send failure, Deserialization with the
  // raw text "ping_json" when a JSON value cannot be written.
  boost::asio::awaitable<std::expected<void, WsError>> send_ping(WsPingMessage message);

  const WsHandshakeResponse& handshake_response() const;
  bool ended() const { return ended_; }

  struct Core;  // the shared state of the parts (ws_connection.cpp)

 private:
  WsConnection(std::shared_ptr<Core> core, Receiver<WsItem> items);
  void shutdown();

  std::shared_ptr<Core> core_;
  Receiver<WsItem> items_;
  bool failed_ = false;
  bool ended_ = false;
};

// Opens a WebSocket to `url` through `proxy` (tunnel, TLS whatever the scheme, upgrade) and
// gives the connection that reads it (no keep-alives, no commands). The proxy health probes and
// the connectors that connect by themselves use it. `ca_file` replaces the system trust store.
boost::asio::awaitable<std::expected<WsConnection, ProxyConnectError>> connect_ws_via_proxy(
    std::string url, ProxyConfig proxy, std::string ca_file);
boost::asio::awaitable<std::expected<WsConnection, ProxyConnectError>> connect_ws_via_proxy(
    std::string url, ProxyConfig proxy);

// The same for a prepared request: `request` gives the URL, the extra upgrade headers, the
// connect time-out and the trust store (its keep-alives and proxy provider are not used).
boost::asio::awaitable<std::expected<WsConnection, ProxyConnectError>> connect_request_via_proxy(
    WsConfig request, ProxyConfig proxy);

}  // namespace vantrell::exchange_core
