#pragma once
// The error of a JSON REST request (`send_json_request`) and of the per-proxy client cache.
//
//   Request     "HTTP request failed: {}"                    the HTTP client's error (its cause)
//   HttpError   "HTTP {} error. Response: {}"               status with reason, body in log form
//   ParseError  "Failed to parse JSON response. Response: {}" the reader's message only in debug
//   ProxyUnavailable  the proxy set for the connection is gone; nothing was sent
//
// `body` and `response` hold the log form of the reply (`truncate_for_log`): shortened, with
// secrets redacted, so these texts may go to logs and notifications as they are.
#include <boost/describe/class.hpp>

#include <cstdint>
#include <string>
#include <string_view>

#include "base/error/error.h"
#include "exchanges/exchange-core/http/http_transport.h"
#include "exchanges/exchange-core/proxy/proxy.h"

namespace vantrell::exchange_core {

// The standard reason phrase of an HTTP status ("Not Found"); empty for a number without one.
std::string_view http_status_reason(std::uint16_t status);
// "404 Not Found", or "599 <unknown status code>".
std::string http_status_text(std::uint16_t status);

namespace http_client_error {

struct Request {
  HttpTransportError error;
  static constexpr bool debug_as_tuple = true;
  std::string to_string() const { return "HTTP request failed: " + error.to_string(); }
  ErrorRef source() const { return ErrorRef(error); }
};
BOOST_DESCRIBE_STRUCT(Request, (), (error))

struct HttpError {
  std::uint16_t status = 0;
  std::string body;
  std::string to_string() const;
};
BOOST_DESCRIBE_STRUCT(HttpError, (), (status, body))

struct ParseError {
  std::string error;
  std::string response;
  std::string to_string() const { return "Failed to parse JSON response. Response: " + response; }
};
BOOST_DESCRIBE_STRUCT(ParseError, (), (error, response))

}  // namespace http_client_error

struct HttpClientError : ErrorEnum<http_client_error::Request, http_client_error::HttpError,
                                   http_client_error::ParseError, ProxyUnavailable> {
  using ErrorEnum::ErrorEnum;
  using Request = http_client_error::Request;
  using HttpError = http_client_error::HttpError;
  using ParseError = http_client_error::ParseError;

  // The transport error, when this is a Request failure.
  const HttpTransportError* transport() const {
    const auto* r = get_if<Request>();
    return r ? &r->error : nullptr;
  }
};

}  // namespace vantrell::exchange_core
