#include "exchanges/ctrader/ws/heartbeat.h"

#include <gtest/gtest.h>

namespace vantrell::exchanges::ctrader {
namespace {

TEST(CtraderHeartbeat, ExactBytes) {
  const std::string frame = heartbeat_frame();
  EXPECT_EQ(frame, std::string("\x08\x33\x12\x02\x08\x33", 6));
  EXPECT_EQ(heartbeat_frame(), frame);  // stateless
}

TEST(CtraderHeartbeat, EnvelopeWriter) {
  struct Case {
    ProtoMessage message;
    std::string want;
  };
  const std::vector<Case> cases{
      {{51, std::nullopt, std::nullopt}, std::string("\x08\x33", 2)},
      {{51, std::string(), std::nullopt}, std::string("\x08\x33\x12\x00", 4)},
      {{2100, std::nullopt, std::string("id")}, std::string("\x08\xb4\x10\x1a\x02id", 7)},
      {{1, std::string(200, 'x'), std::nullopt},
       std::string("\x08\x01\x12\xc8\x01", 5) + std::string(200, 'x')},
  };
  for (const Case& c : cases) {
    const std::string bytes = encode_proto_message(c.message);
    EXPECT_EQ(bytes, c.want);
    EXPECT_EQ(encoded_length(c.message), bytes.size());
  }
}

}  // namespace
}  // namespace vantrell::exchanges::ctrader
