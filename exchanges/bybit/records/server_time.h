#pragma once
// Bybit's server time: `result` of /v5/market/time, nanoseconds as integer text.
#include <cstdint>

#include "base/serde/codecs/integer.h"
#include "base/serde/record.h"
#include "exchanges/bybit/records/envelope.h"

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

using ServerTimeReply = Response<ServerTime>;

}  // namespace vantrell::exchanges::bybit::records
