#include "exchanges/ctrader/ws/heartbeat.h"

namespace vantrell::exchanges::ctrader {

namespace {

std::size_t varint_length(std::uint64_t v) {
  std::size_t n = 1;
  while (v >= 0x80) {
    v >>= 7;
    ++n;
  }
  return n;
}

void put_varint(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7F) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

void put_bytes(std::string& out, char key, const std::string& bytes) {
  out.push_back(key);
  put_varint(out, bytes.size());
  out += bytes;
}

}  // namespace

std::size_t encoded_length(const ProtoMessage& m) {
  std::size_t n = 1 + varint_length(m.payload_type);
  if (m.payload) n += 1 + varint_length(m.payload->size()) + m.payload->size();
  if (m.client_msg_id) n += 1 + varint_length(m.client_msg_id->size()) + m.client_msg_id->size();
  return n;
}

std::string encode_proto_message(const ProtoMessage& m) {
  std::string out;
  out.reserve(encoded_length(m));
  out.push_back(0x08);
  put_varint(out, m.payload_type);
  if (m.payload) put_bytes(out, 0x12, *m.payload);
  if (m.client_msg_id) put_bytes(out, 0x1a, *m.client_msg_id);
  return out;
}

std::string heartbeat_frame() {
  // The heartbeat event itself: its field 1 (payload type) written out, not left to a default.
  std::string event;
  event.push_back(0x08);
  put_varint(event, kHeartbeatPayloadType);
  return encode_proto_message(ProtoMessage{.payload_type = kHeartbeatPayloadType,
                                           .payload = std::move(event),
                                           .client_msg_id = std::nullopt});
}

}  // namespace vantrell::exchanges::ctrader
