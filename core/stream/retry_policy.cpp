#include "core/stream/retry_policy.h"

#include <algorithm>
#include <cmath>

#include "base/error/panic.h"

namespace vantrell::core::stream {

double duration_secs(Duration d) {
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(d);
  const auto nanos = d - whole;
  return static_cast<double>(whole.count()) + static_cast<double>(nanos.count()) / 1e9;
}

Duration from_secs(double secs) {
  if (!(secs > 0.0)) return Duration::zero();
  constexpr double kMaxSecs = 9.2e9;  // well inside the nanosecond range
  const double clamped = std::min(secs, kMaxSecs);
  return Duration(static_cast<Duration::rep>(std::llround(clamped * 1e9)));
}

std::uint64_t whole_secs(Duration d) {
  if (d <= Duration::zero()) return 0;
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(d).count());
}

Duration next_delay(Duration current, const RetryPolicy& policy) {
  const double grown = duration_secs(current) * policy.multiplier;
  return from_secs(std::min(grown, duration_secs(policy.max_delay)));
}

Duration jittered_wait(Duration delay, double u, const RetryPolicy& policy) {
  if (!policy.jitter_enabled) return delay;
  return from_secs(std::max((1.0 + u) * duration_secs(delay), 1.0));
}

double StreamRandom::random_jitter(double max_secs) {
  if (!(max_secs > 0.0)) panic("random_jitter needs a positive bound");
  return max_secs * uniform01();
}

double StreamRandom::random_between(double lo, double hi) {
  if (!(lo <= hi)) panic("random_between needs lo <= hi");
  return lo + (hi - lo) * uniform01();
}

namespace {

class ThreadRandom final : public StreamRandom {
 public:
  double uniform01() override {
    thread_local std::mt19937_64 engine{std::random_device{}()};
    return std::generate_canonical<double, 53>(engine) * (1.0 - 0x1p-53);
  }
};

}  // namespace

std::shared_ptr<StreamRandom> thread_random() {
  static const auto random = std::make_shared<ThreadRandom>();
  return random;
}

double SeededRandom::uniform01() {
  std::lock_guard lock(mutex_);
  return std::generate_canonical<double, 53>(engine_) * (1.0 - 0x1p-53);
}

}  // namespace vantrell::core::stream
