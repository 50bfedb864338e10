#pragma once
// The settings of one WebSocket connection, built by an exchange's instance before each connect.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/serde/json_value.h"
#include "exchanges/exchange-core/proxy/proxy.h"

namespace vantrell::exchange_core {

// An application keep-alive: a text frame as it stands, a JSON value written compact into a
// text frame, or a binary frame.
struct WsPingMessage {
  struct Text {
    std::string text;
  };
  struct Json {
    JsonValue value;
  };
  struct Binary {
    std::string bytes;
  };
  std::variant<Text, Json, Binary> form;

  static WsPingMessage text(std::string t) { return {Text{std::move(t)}}; }
  static WsPingMessage json(JsonValue v) { return {Json{std::move(v)}}; }
  static WsPingMessage binary(std::string b) { return {Binary{std::move(b)}}; }
};

// What to do with binary data frames.
enum class WsBinaryFrames : uint8_t {
  Ignore,   // dropped without an item (text protocols)
  Inflate,  // compressed text (gzip, zlib or raw deflate, told apart by their headers)
  Deliver,  // handed to the instance as they are (Protocol Buffers connections)
};

struct WsConfig {
  using Clock = std::chrono::steady_clock;

  // "ws://" or "wss://" URL; the instance builds it (a parse failure is the instance's error).
  std::string url;
  // Extra headers of the upgrade request, after the standard ones, in order.
  std::vector<std::pair<std::string, std::string>> headers;
  // Receives the latest round-trip time in microseconds, measured from the pongs of our ping
  // frames (only with `ping_frame_interval`).
  std::shared_ptr<std::atomic<uint64_t>> rtt_slot;
  // Period of ping frames carrying the wall-clock time; none sends no ping frames.
  std::optional<Clock::duration> ping_frame_interval;
  // The application keep-alive: a factory called on every tick, and its period.
  struct JsonPing {
    std::function<WsPingMessage()> factory;
    Clock::duration interval{};
  };
  std::optional<JsonPing> json_ping;
  // Asked for the current proxy at each connect; none is always direct.
  std::shared_ptr<ProxyProvider> proxy;
  // Sees every received text first; true consumes the frame.
  std::function<bool(std::string_view)> text_hook;

  // Binary data frames, and the cap on an inflated frame (past it: FrameTooLarge, which ends
  // the connection so the stream resyncs).
  WsBinaryFrames binary_frames = WsBinaryFrames::Ignore;
  std::size_t max_inflated_size = 4 * 1024 * 1024;
  // Called for every frame received (data and control): the stream runner's idle deadline
  // touches its watch here. Runs on the connection's strand (serialised with the owner's task
  // when that runs on a strand), never after the owner dropped the connection; keep it short.
  std::function<void()> on_frame;
  // Bound on the whole connect (tunnel, TLS, upgrade); none waits until the owner drops it.
  std::optional<Clock::duration> connect_timeout = std::chrono::seconds(15);
  // Trust these CA certificates (PEM file) instead of the system store (tests).
  std::string ca_file;
};

// The config with its JSON keep-alive replaced (a previous factory is discarded).
WsConfig set_json_ping(WsConfig config, std::function<WsPingMessage()> factory,
                       WsConfig::Clock::duration interval);

}  // namespace vantrell::exchange_core
