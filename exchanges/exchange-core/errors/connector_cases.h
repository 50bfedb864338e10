#pragma once
// The cases that every connector's error enum is built from. The wrapping cases are
// transparent: their text and cause are the wrapped error's, their debug form
// `Case(<wrapped debug form>)`. Where present they come first, in this order:
//
//   HttpClient     HttpClientError (send_json_request, the per-proxy clients)
//   InvalidHeader  InvalidHeaderValue ("failed to parse header value")
//   Json           SerdeError (the JSON reader's message, " at line L column C" when known)
//   Url            UrlError (the URL parser's message)
//   WsConnection   WsError (the WebSocket layer)
//   TimeSync       TimeSyncError
//
// A connector adds its own cases after them, in its own folder (exchanges/<name>/error.h).
#include <fmt/core.h>
#include <boost/describe/class.hpp>

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/error/error.h"
#include "base/serde/error.h"
#include "exchanges/exchange-core/errors/header_error.h"
#include "exchanges/exchange-core/errors/http_client_error.h"
#include "exchanges/exchange-core/errors/time_sync_error.h"
#include "exchanges/exchange-core/errors/url.h"
#include "exchanges/exchange-core/ws/ws_error.h"

namespace vantrell::exchange_core {

namespace cases {

struct HttpClient : Transparent<HttpClient, HttpClientError> {
  using Transparent::Transparent;
};

struct InvalidHeader : Transparent<InvalidHeader, InvalidHeaderValue> {
  using Transparent::Transparent;
  InvalidHeader() : Transparent(InvalidHeaderValue{}) {}
};

// The JSON reader's error, shown as the reader words it; no cause.
struct Json : TransparentTag {
  using Wrapped = SerdeError;
  SerdeError error;
  Json(SerdeError e) : error(std::move(e)) {}
  std::string to_string() const { return error.to_string(); }
  void debug_fmt(DebugWriter& w) const;
};

struct Url : Transparent<Url, UrlError> {
  using Transparent::Transparent;
};

struct WsConnection : Transparent<WsConnection, WsError> {
  using Transparent::Transparent;
};

struct TimeSync : Transparent<TimeSync, TimeSyncError> {
  using Transparent::Transparent;
};

// Own cases that several connectors share with the same text.
struct EmptyResponse {
  std::string to_string() const { return "Empty response"; }
};
BOOST_DESCRIBE_STRUCT(EmptyResponse, (), ())

struct UserDataStreamExpired {
  std::string to_string() const { return "User data stream expired"; }
};
BOOST_DESCRIBE_STRUCT(UserDataStreamExpired, (), ())

struct NotConnected {
  std::string to_string() const { return "WebSocket not connected"; }
};
BOOST_DESCRIBE_STRUCT(NotConnected, (), ())

struct Timeout {
  std::string to_string() const { return "Request timed out"; }
};
BOOST_DESCRIBE_STRUCT(Timeout, (), ())

// A time frame the exchange does not serve, as its short text ("15m", "1M").
struct UnsupportedTimeFrame {
  std::string time_frame;
  static constexpr bool debug_as_tuple = true;
  std::string to_string() const { return "Unsupported time frame: " + time_frame; }
};
BOOST_DESCRIBE_STRUCT(UnsupportedTimeFrame, (), (time_frame))

}  // namespace cases

}  // namespace vantrell::exchange_core

// A case holding one text: "<prefix><message>", debug `Name("message")`.
#define VANTRELL_ERROR_TEXT_CASE(Name, prefix)                              \
  struct Name {                                                             \
    std::string message;                                                    \
    static constexpr bool debug_as_tuple = true;                            \
    std::string to_string() const { return std::string(prefix) + message; } \
  };                                                                        \
  BOOST_DESCRIBE_STRUCT(Name, (), (message))

// A case without payload: its fixed text, debug `Name`.
#define VANTRELL_ERROR_UNIT_CASE(Name, text)       \
  struct Name {                                    \
    std::string to_string() const { return text; } \
  };                                               \
  BOOST_DESCRIBE_STRUCT(Name, (), ())

// A case with a code and a message: the text has the code first; debug `Name { code, msg }`.
#define VANTRELL_ERROR_CODE_CASE(Name, CodeType, code_field, msg_field, format_text)          \
  struct Name {                                                                               \
    CodeType code_field{};                                                                    \
    std::string msg_field;                                                                    \
    std::string to_string() const { return fmt::format(format_text, code_field, msg_field); } \
  };                                                                                          \
  BOOST_DESCRIBE_STRUCT(Name, (), (code_field, msg_field))
