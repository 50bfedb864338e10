#pragma once
// The error of the WebSocket layer. Every connector's error type wraps it in its WsConnection
// case. Texts:
//   Transport        "WebSocket transport error: {}"  the client's, TLS or socket error
//   Deserialization  "JSON deserialization error: {}. Raw text: {}"
//   ProtobufDecode   "Protobuf decode error: {}"
//   ConnectionClosed "WebSocket connection was closed"
//   ProxyError       the tunnel's own text (no prefix)
//   FrameTooLarge    "Decompressed frame exceeds {} bytes"  a compressed frame past the cap
#include <boost/describe/class.hpp>

#include <cstddef>
#include <string>

#include "base/error/error.h"
#include "exchanges/exchange-core/proxy/proxy.h"

namespace vantrell::exchange_core {

namespace ws_error {

struct Transport {
  enum class Cause : uint8_t { WebSocket, Io, Tls, Timeout };
  std::string message;
  Cause cause = Cause::WebSocket;
  std::string to_string() const { return "WebSocket transport error: " + message; }
  void debug_fmt(DebugWriter& w) const { w.debug_tuple("Transport").field(message).finish(); }
  // A socket or TLS failure (or a connect time-out): the road to the server did not work.
  bool is_connect_failure() const { return cause != Cause::WebSocket; }
};

struct Deserialization {
  ErrorBox error;
  std::string raw_text;
  // The raw text is shown redacted (secrets cut to a prefix) and cut to 1000 bytes.
  std::string to_string() const;
  void debug_fmt(DebugWriter& w) const;
};

struct ProtobufDecode {
  std::string message;
  std::string to_string() const { return "Protobuf decode error: " + message; }
  void debug_fmt(DebugWriter& w) const { w.debug_tuple("ProtobufDecode").field(message).finish(); }
};

struct ConnectionClosed {
  std::string to_string() const { return "WebSocket connection was closed"; }
};
BOOST_DESCRIBE_STRUCT(ConnectionClosed, (), ())

struct ProxyError : Transparent<ProxyError, ProxyConnectError> {
  using Transparent::Transparent;
};

struct FrameTooLarge {
  std::size_t limit = 0;
  std::string to_string() const {
    return "Decompressed frame exceeds " + std::to_string(limit) + " bytes";
  }
  static constexpr bool debug_as_tuple = true;
};
BOOST_DESCRIBE_STRUCT(FrameTooLarge, (), (limit))

}  // namespace ws_error

struct WsError
    : ErrorEnum<ws_error::Transport, ws_error::Deserialization, ws_error::ProtobufDecode,
                ws_error::ConnectionClosed, ws_error::ProxyError, ws_error::FrameTooLarge> {
  using ErrorEnum::ErrorEnum;

  static WsError transport(std::string message, ws_error::Transport::Cause cause =
                                                    ws_error::Transport::Cause::WebSocket) {
    return ws_error::Transport{std::move(message), cause};
  }
  // Transport, ConnectionClosed and FrameTooLarge end the connection (at the next item).
  bool ends_connection() const;
};

}  // namespace vantrell::exchange_core
