#pragma once
// Bybit's server-time reply: the envelope {retCode, retMsg, result}, where `result` is the
// expected ServerTime or, failing that, any JSON value kept whole.
#include <cstdint>
#include <string>
#include <variant>

#include "base/serde/codecs/integer.h"
#include "base/serde/codecs/json_value.h"
#include "base/serde/json_value.h"
#include "base/serde/record.h"

namespace vantrell::exchanges::bybit::records {

struct ServerTime {
  std::int64_t time_nano = 0;  // nanoseconds since the Unix epoch, sent as integer text
  friend bool operator==(const ServerTime&, const ServerTime&) = default;
};
BOOST_DESCRIBE_STRUCT(ServerTime, (), (time_nano))
inline void serde_record(serde::RecordBuilder<ServerTime>& r) {
  r.name("ServerTime");
  r.field(&ServerTime::time_nano).rename("timeNano").codec<serde::I64Text>();
}

struct ResponseResult : std::variant<ServerTime, JsonValue> {
  using variant::variant;
};
inline void serde_record(serde::VariantBuilder<ResponseResult>& v) {
  v.name("ResponseResult").untagged();
}

struct ServerTimeReply {
  std::int64_t ret_code = 0;
  std::string ret_msg;
  ResponseResult result;
  friend bool operator==(const ServerTimeReply&, const ServerTimeReply&) = default;
};
BOOST_DESCRIBE_STRUCT(ServerTimeReply, (), (ret_code, ret_msg, result))
inline void serde_record(serde::RecordBuilder<ServerTimeReply>& r) {
  r.name("Response").rename_all(serde::RenameRule::Camel);
}

}  // namespace vantrell::exchanges::bybit::records
