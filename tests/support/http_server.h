#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrell::test {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// The first value of a header, by case-insensitive name.
std::optional<std::string> find_header(const HeaderList& headers, std::string_view name);

// One scripted answer of the HTTP server.
struct CannedResponse {
  unsigned status = 200;
  HeaderList headers;  // Content-Length is added by the server
  std::string body;
  std::chrono::milliseconds delay{0};  // wait before answering
  bool close_mid_body = false;  // send the head (full Content-Length) and half the body, then close
  bool never_answer = false;    // read the request and never answer; the connection stays open
  bool close_connection = false;  // answer with "Connection: close" and close afterwards
};

// A route: method and path, optionally the exact query text (without '?').
struct HttpRoute {
  std::string method;  // "GET", "POST", ...; empty matches every method
  std::string path;
  std::optional<std::string> query;
  std::vector<CannedResponse> responses;  // served in turn; the last one repeats
};

struct RecordedRequest {
  std::size_t connection = 0;  // 1 for the first accepted connection, and so on
  std::string method;
  std::string target;  // path and query as sent
  std::string path;
  std::string query;
  HeaderList headers;
  std::string body;
  std::optional<std::string> header(std::string_view name) const {
    return find_header(headers, name);
  }
};

// An HTTP/1.1 server on 127.0.0.1 (ephemeral port), optionally over TLS with the test
// certificate, that answers by script and records every request. Connections are kept alive,
// so a client's connection pooling shows in `accepted_connections()`. A request that matches
// no route gets 404 with the body "no route". Runs on its own thread; the destructor stops it.
class ScriptedHttpServer {
 public:
  struct Options {
    bool tls = false;
  };
  ScriptedHttpServer();
  explicit ScriptedHttpServer(Options options);
  ~ScriptedHttpServer();
  ScriptedHttpServer(const ScriptedHttpServer&) = delete;
  ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

  void add_route(HttpRoute route);
  void add_route(std::string method, std::string path, CannedResponse response);
  // A check that runs before the routes on every request (the request is recorded either
  // way): an answer refuses the request with it, none lets the routes answer. A simulator uses
  // it to refuse what its exchange refuses.
  using Gate = std::function<std::optional<CannedResponse>(const RecordedRequest&)>;
  void set_gate(Gate gate);

  uint16_t port() const;
  // "http://127.0.0.1:<port><path>" or, with TLS, "https://localhost:<port><path>".
  std::string url(std::string_view path_and_query = "/") const;

  std::vector<RecordedRequest> requests() const;
  std::size_t accepted_connections() const;
  // Waits until at least `count` requests were received.
  bool wait_for_requests(std::size_t count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vantrell::test
