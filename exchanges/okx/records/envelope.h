#pragma once
// OKX's REST reply frame {"code": "0", "msg": "", "data": [...]} and the server-time record.
#include <string>

#include "base/serde/codecs/json_value.h"
#include "base/serde/json_value.h"
#include "base/serde/record.h"

namespace vantrell::exchanges::okx::records {

// `code` is required and must be text ("0" is success); `msg` defaults to empty; `data` is kept
// whole (null when absent) and read into the endpoint's record afterwards.
struct RawEnvelope {
  std::string code;
  std::string msg;
  JsonValue data;
};
BOOST_DESCRIBE_STRUCT(RawEnvelope, (), (code, msg, data))
inline void serde_record(serde::RecordBuilder<RawEnvelope>& r) {
  r.name("RawEnvelope");
  r.field(&RawEnvelope::msg).defaulted();
  r.field(&RawEnvelope::data).defaulted();
}

// One element of /api/v5/public/time: milliseconds since the epoch as text.
struct ServerTimeResponse {
  std::string ts;
};
BOOST_DESCRIBE_STRUCT(ServerTimeResponse, (), (ts))
inline void serde_record(serde::RecordBuilder<ServerTimeResponse>& r) {
  r.name("ServerTimeResponse");
}

}  // namespace vantrell::exchanges::okx::records
