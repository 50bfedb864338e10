#pragma once
// Internal to exchanges/exchange-core/ws: the Beast stream behind a connection (plain or TLS)
// and the connect that opens it. Carries Asio and Beast; nothing outside this folder includes it.
#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "exchanges/exchange-core/ws/ws_connection.h"

namespace vantrell::exchange_core::ws_detail {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using error_code = boost::system::error_code;
using Strand = asio::strand<asio::any_io_executor>;

enum class ControlKind { Ping, Pong, Close };

// One open WebSocket: every call runs on the connection's strand; one read and one write (or
// ping) at a time, the latter kept so by the connection's writer mutex.
class Transport {
 public:
  virtual ~Transport() = default;
  // The next data message into `buffer`; the flag tells a binary message.
  virtual asio::awaitable<std::pair<error_code, bool>> read(beast::flat_buffer& buffer) = 0;
  virtual asio::awaitable<error_code> write(std::string_view data, bool binary) = 0;
  virtual asio::awaitable<error_code> ping(std::string_view payload) = 0;
  // Called for every control frame the reader meets (pings are answered by the client itself).
  virtual void on_control(std::function<void(ControlKind, std::string_view)> callback) = 0;
  // Closes the socket at once, without a close frame.
  virtual void close_now() = 0;

  WsHandshakeResponse response;
};

// The strand a new connection runs on: a fresh strand of the caller's execution context.
Strand make_connection_strand(const asio::any_io_executor& caller);

// Opens the socket for `config` on `strand`: header check, the provider's proxy, tunnel or
// direct TCP, TLS, upgrade, under the config's time-out. The caller's abort ends it promptly.
asio::awaitable<std::expected<std::unique_ptr<Transport>, WsError>> open_transport(
    const WsConfig& config, Strand strand);

}  // namespace vantrell::exchange_core::ws_detail
