#pragma once
// The REST transport: an HTTP client on libcurl's multi interface, driven by the Asio runtime,
// so a request is an awaitable. The only Asio include here is boost/asio/awaitable.hpp (for the
// awaitable type and the executor the client runs on); curl stays in the .cpp.
#include <boost/asio/awaitable.hpp>

#include "base/error/error.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrell::exchange_core {

enum class HttpMethod : uint8_t { Get, Post, Put, Delete, Patch, Head, Options };

std::string_view http_method_name(HttpMethod method);

// Header lines in order; a name may repeat, names compare without regard to case.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// The first value of a header, by case-insensitive name.
std::optional<std::string_view> find_http_header(const HttpHeaders& headers, std::string_view name);

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  HttpHeaders headers;
  std::optional<std::string> body;  // sent as is; no Content-Type is added for it
};

struct HttpResponse {
  uint16_t status = 0;
  HttpHeaders headers;  // of the final response (after redirects)
  std::string body;     // decoded from any Content-Encoding the client asked for
  std::optional<std::string_view> header(std::string_view name) const {
    return find_http_header(headers, name);
  }
};

// The HTTP client's own error: what the request was doing when it failed, for which URL, and
// the library's detail as its cause. Display texts:
//   Builder   "builder error for url ({url})"        the request or the client could not be made
//   Request   "error sending request for url ({url})" no response head was received
//   Body      "error reading response body for url ({url})" the body broke off
//   Redirect  "error following redirect for url ({url})"
//   Cancelled "request cancelled for url ({url})"
// The URL is shown without its query, fragment and user info, so signed parameters and
// credentials never reach a log line through this text. Without a URL the " for url (...)"
// part is left out.
class HttpTransportError {
 public:
  enum class Kind : uint8_t { Builder, Request, Body, Redirect, Cancelled };

  HttpTransportError(Kind kind, std::string url, std::string detail, bool connect = false,
                     bool timeout = false);

  Kind kind() const { return kind_; }
  // The request's URL as shown in the text (query and user info removed).
  const std::string& url() const { return url_; }
  // The library's own text, reported as the cause; empty when there is none.
  const std::string& detail() const { return detail_.message; }
  // No connection to the server or the proxy could be made (name lookup, TCP, TLS, tunnel).
  bool is_connect() const { return connect_; }
  // A connect or request time-out ran out.
  bool is_timeout() const { return timeout_; }

  std::string to_string() const;
  // HttpTransportError { kind: Request, url: "...", detail: "...", connect: true, timeout: false }
  std::string debug_string() const;
  void debug_fmt(DebugWriter& w) const { w.write(debug_string()); }
  // The cause: the library's text, none when there is no detail.
  ErrorRef source() const { return detail_.message.empty() ? ErrorRef() : ErrorRef(detail_); }

 private:
  Kind kind_;
  std::string url_;
  TextError detail_;
  bool connect_;
  bool timeout_;
};

std::string_view http_transport_error_kind_name(HttpTransportError::Kind kind);

// A proxy for every request of a client. `url` is "scheme://host[:port]" with the scheme http,
// https, socks4, socks4a, socks5 or socks5h (socks5h lets the proxy resolve names); a text
// without "://" is taken as http. A SOCKS proxy without a port is reached on 1080, http on 80,
// https on 443.
struct HttpProxy {
  std::string url;
  // Credentials. For http(s) proxies, when set (even both empty), every tunnel request carries
  // "Proxy-Authorization: Basic base64(username:password)". For SOCKS5 a non-empty user name
  // selects user-name-and-password authentication.
  std::optional<std::pair<std::string, std::string>> credentials;
};

struct HttpClientSettings {
  // Time-out of TCP and TLS set-up; none leaves the library's default.
  std::optional<std::chrono::milliseconds> connect_timeout;
  // Time-out of a whole request, from sending to the end of the body; none means no limit.
  std::optional<std::chrono::milliseconds> request_timeout;
  // Idle connections kept in the pool per host (0 leaves the library's default).
  std::size_t max_idle_per_host = 0;
  // A pooled connection idle for longer is not reused.
  std::chrono::seconds idle_timeout{90};
  bool tcp_nodelay = true;
  // Refuse every URL that is not https before any connection is made.
  bool https_only = false;
  // Offer HTTP/2 over TLS (ALPN) and multiplex requests on one connection when the server agrees.
  bool http2 = true;
  bool follow_redirects = true;
  long max_redirects = 10;
  // Proxy: an explicit proxy wins; otherwise, with `use_system_proxy`, the environment's
  // https_proxy / http_proxy / all_proxy and no_proxy apply; otherwise no proxy.
  std::optional<HttpProxy> proxy;
  bool use_system_proxy = true;
  // Trust these CA certificates (PEM file) instead of the system store (tests).
  std::string ca_file;

  // The settings of the process-wide direct client: connect 5 s, request 30 s, 16 idle
  // connections per host closed after 600 s, TCP no-delay, HTTPS only, the system proxy.
  static HttpClientSettings shared_direct();
  // A client for one proxy: the defaults plus the proxy and a request time-out of 30 s.
  static HttpClientSettings for_proxy(HttpProxy proxy);
};

// An HTTP client with its own connection pool (one curl multi handle). Copies share the client
// and its pool; it lives while any copy or any request in flight holds it. All curl work runs on
// a strand of the executor given at creation; requests may be awaited from any executor.
class HttpClient {
 public:
  using Result = std::expected<HttpResponse, HttpTransportError>;

  // Fails with a Builder error when the settings cannot be used (a bad proxy URL, for example).
  static std::expected<HttpClient, HttpTransportError> create(boost::asio::any_io_executor executor,
                                                              HttpClientSettings settings);

  // Sends one request and completes with the whole response. Cancelling the awaiting coroutine
  // (its cancellation slot, e.g. a timer in a `||` race) stops the transfer at once and yields a
  // Cancelled error. Never throws.
  // GCC 12: build the request as a named variable before `co_await client.send(std::move(r))`;
  // a braced temporary written inside the co_await expression can be destroyed twice.
  boost::asio::awaitable<Result> send(HttpRequest request) const;

  const HttpClientSettings& settings() const;
  // Connections opened by this client so far (a pool probe for tests and diagnostics).
  std::size_t connections_opened() const;

  // Two handles to one client compare equal.
  friend bool operator==(const HttpClient& a, const HttpClient& b) { return a.impl_ == b.impl_; }

 private:
  struct Impl;
  struct StartRequest;
  static boost::asio::awaitable<Result> send_with(std::shared_ptr<Impl> impl, HttpRequest request);
  explicit HttpClient(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
  std::shared_ptr<Impl> impl_;
};

}  // namespace vantrell::exchange_core
