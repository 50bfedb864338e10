#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/http_server.h"

namespace vantrell::test {

// One step of a WebSocket script, run in order on one connection.
struct WsAction {
  enum class Kind {
    Text,          // a text frame
    Binary,        // a binary frame
    Ping,          // a ping frame with `data` as payload
    Raw,           // `data` written to the stream as it is, outside any framing (garbage)
    Close,         // a close frame with `code` and the reason `data`
    Drop,          // close the TCP connection without a close frame
    DropMidFrame,  // a text frame head for `data` and half its payload, then close the TCP
    Wait,          // pause for `delay`
  };
  Kind kind = Kind::Text;
  std::string data;
  uint16_t code = 1000;
  std::chrono::milliseconds delay{0};

  static WsAction text(std::string t) { return {Kind::Text, std::move(t)}; }
  static WsAction binary(std::string b) { return {Kind::Binary, std::move(b)}; }
  static WsAction ping(std::string payload = {}) { return {Kind::Ping, std::move(payload)}; }
  static WsAction raw(std::string bytes) { return {Kind::Raw, std::move(bytes)}; }
  static WsAction close(uint16_t code = 1000, std::string reason = {}) {
    return {Kind::Close, std::move(reason), code};
  }
  static WsAction drop() { return {Kind::Drop}; }
  static WsAction drop_mid_frame(std::string text) { return {Kind::DropMidFrame, std::move(text)}; }
  static WsAction wait(std::chrono::milliseconds d) { return {Kind::Wait, {}, 1000, d}; }
};

// A reply rule: every received text (or binary) message that `match` accepts gets the actions
// that `reply` returns for it. The first matching rule answers.
struct WsRule {
  std::function<bool(std::string_view)> match;
  std::function<std::vector<WsAction>(std::string_view)> reply;
};

// A rule that answers every message containing `needle` with fixed actions.
WsRule reply_when_contains(std::string needle, std::vector<WsAction> actions);

struct WsScript {
  std::vector<WsAction> on_connect;  // run after the handshake
  std::vector<WsRule> rules;
};

struct WsReceived {
  enum class Kind { Text, Binary, Ping, Pong, Close };
  std::size_t connection = 0;  // 1 for the first accepted connection, and so on
  Kind kind = Kind::Text;
  std::string data;  // payload; for Close the reason
  uint16_t close_code = 0;
};

struct WsHandshake {
  std::size_t connection = 0;
  std::string target;  // path and query of the upgrade request
  HeaderList headers;
};

// A WebSocket server on 127.0.0.1 (ephemeral port), optionally over TLS with the test
// certificate and with permessage-deflate offered. Each connection replays the script that was
// current when it was accepted; pings from clients are answered; every received frame is
// recorded. Runs on its own thread; the destructor stops it.
class ScriptedWsServer {
 public:
  struct Options {
    bool tls = false;
    // The trusted authority's certificate for another host name (a client must refuse it).
    bool other_host_certificate = false;
    bool permessage_deflate = false;  // accept compressed frames and compress what it sends
  };
  explicit ScriptedWsServer(WsScript script = {});
  ScriptedWsServer(WsScript script, Options options);
  ~ScriptedWsServer();
  ScriptedWsServer(const ScriptedWsServer&) = delete;
  ScriptedWsServer& operator=(const ScriptedWsServer&) = delete;

  // Replaces the script for connections accepted from now on.
  void set_script(WsScript script);

  uint16_t port() const;
  // "ws://127.0.0.1:<port><path>" or, with TLS, "wss://localhost:<port><path>".
  std::string url(std::string_view path_and_query = "/") const;

  // Runs actions on one open connection (by its number) or on every open connection.
  void send(std::size_t connection, std::vector<WsAction> actions);
  void broadcast(std::vector<WsAction> actions);

  std::vector<WsReceived> received() const;
  std::vector<WsHandshake> handshakes() const;
  std::size_t accepted_connections() const;
  std::size_t open_connections() const;
  // Waits until at least `count` text or binary messages were received.
  bool wait_for_messages(std::size_t count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

// Compression helpers for frames that exchanges send compressed: gzip and raw deflate.
std::string gzip_compress(std::string_view data);
std::string deflate_raw_compress(std::string_view data);

}  // namespace vantrell::test
