#pragma once
// The 90-day retention shared by the account logs.
#include <cstdint>

#include "base/time/clock.h"
#include "base/time/date_time.h"
#include "base/time/time_delta.h"

namespace vantrell::core::storage::logs {

inline constexpr std::int64_t kRetentionSeconds = 7'776'000;  // 90 days

// The oldest time a log keeps: now minus 90 days, to the nanosecond.
inline DateTime retention_cutoff() {
  return utc_now() - TimeDelta::seconds(kRetentionSeconds);
}

}  // namespace vantrell::core::storage::logs
