#pragma once
// The reconnect policy of a stream and the arithmetic of its back-off.
//
// After a failed connection the delay is first multiplied (capped at max_delay) and then
// waited with a jitter of +-jitter and a floor of one second, so the first wait after a quick
// failure is 1 s. A connection that lasted stable_after resets the delay to initial_delay.
// Before its very first connection a stream waits a random time below start_spread, so that
// streams started together do not all connect at once.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>

namespace vantrell::core::stream {

using Duration = std::chrono::nanoseconds;

struct RetryPolicy {
  Duration initial_delay = std::chrono::milliseconds(500);
  Duration max_delay = std::chrono::seconds(30);
  Duration stable_after = std::chrono::seconds(60);
  Duration start_spread = std::chrono::milliseconds(1500);
  double multiplier = 1.5;
  double jitter = 0.3;
  bool jitter_enabled = true;

  // The values every stream is started with (the defaults above, written out).
  static RetryPolicy standard() {
    return RetryPolicy{std::chrono::milliseconds(500),
                       std::chrono::seconds(30),
                       std::chrono::seconds(60),
                       std::chrono::milliseconds(1500),
                       1.5,
                       0.3,
                       true};
  }
};

// Seconds as a 64-bit float (whole seconds plus nanoseconds / 1e9).
double duration_secs(Duration d);
// A 64-bit float of seconds back to a duration (rounded to the nanosecond, never negative).
Duration from_secs(double secs);
// Whole seconds, the fraction dropped (what the logs show).
std::uint64_t whole_secs(Duration d);

// The delay after a failure of an unstable connection: min(delay * multiplier, max_delay).
Duration next_delay(Duration current, const RetryPolicy& policy);
// The wait for a delay: max((1 + u) * delay, 1 s) with jitter on (u in [-jitter, +jitter]),
// else the delay itself.
Duration jittered_wait(Duration delay, double u, const RetryPolicy& policy);

// A uniform random source. The default draws from a per-thread generator, so no lock is
// shared between streams; tests install a seeded one.
class StreamRandom {
 public:
  virtual ~StreamRandom() = default;
  // Uniform in [0, 1).
  virtual double uniform01() = 0;

  // Uniform in [0, max_secs); max_secs must be positive.
  double random_jitter(double max_secs);
  // lo + (hi - lo) * u, u uniform in [0, 1); lo <= hi or the program stops.
  double random_between(double lo, double hi);
};

// The per-thread generator (std::mt19937_64 seeded from the OS once per thread).
std::shared_ptr<StreamRandom> thread_random();

// A generator with a fixed seed, for tests and reproducible runs. Thread-safe.
class SeededRandom final : public StreamRandom {
 public:
  explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
  double uniform01() override;

 private:
  std::mutex mutex_;
  std::mt19937_64 engine_;
};

}  // namespace vantrell::core::stream
