#include <gtest/gtest.h>

#include "core/stream/retry_policy.h"

namespace vantrell::core::stream {
namespace {

using namespace std::chrono_literals;

TEST(StreamRetryPolicy, StandardValues) {
  const RetryPolicy p = RetryPolicy::standard();
  EXPECT_EQ(p.initial_delay, 500ms);
  EXPECT_EQ(p.max_delay, 30s);
  EXPECT_EQ(p.stable_after, 60s);
  EXPECT_EQ(p.start_spread, 1500ms);
  EXPECT_DOUBLE_EQ(p.multiplier, 1.5);
  EXPECT_DOUBLE_EQ(p.jitter, 0.3);
  EXPECT_TRUE(p.jitter_enabled);
}

}  // namespace
}  // namespace vantrell::core::stream
