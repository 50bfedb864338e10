#pragma once
// The keep-alive frame of the cTrader Open API connections and the envelope writer it uses.
// Every cTrader connection sends heartbeat_frame() as one binary WebSocket message every
// 10 seconds (the connection's heartbeat setting); the server's heartbeats (payload type 51)
// are dropped on receipt.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vantrell::exchanges::ctrader {

// The protocol's envelope: field 1 payload_type (varint, always written), field 2 payload
// (bytes, when present, also when empty), field 3 client_msg_id (text, when present).
struct ProtoMessage {
  std::uint32_t payload_type = 0;
  std::optional<std::string> payload;
  std::optional<std::string> client_msg_id;
};

inline constexpr std::uint32_t kHeartbeatPayloadType = 51;
inline constexpr std::chrono::seconds kHeartbeatPeriod{10};

// The encoded length of `message`, computed before writing.
std::size_t encoded_length(const ProtoMessage& message);
// The Protocol Buffers bytes of `message`, in a buffer of exactly the encoded length.
std::string encode_proto_message(const ProtoMessage& message);

// The heartbeat frame: 08 33 12 02 08 33. Stateless; the same on every call.
std::string heartbeat_frame();

}  // namespace vantrell::exchanges::ctrader
