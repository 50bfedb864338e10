#include "base/time/clock.h"

#include <atomic>

namespace vantrell {
namespace {

const SystemWallClock kSystemWall;
const SystemMonotonicClock kSystemMonotonic;

std::atomic<const WallClock*> g_wall{&kSystemWall};
std::atomic<const MonotonicClock*> g_monotonic{&kSystemMonotonic};

}  // namespace

DateTime SystemWallClock::now() const {
  return DateTime::from_system_clock(std::chrono::system_clock::now());
}

MonotonicInstant SystemMonotonicClock::now() const {
  return std::chrono::steady_clock::now();
}

ManualClock::ManualClock()
    : ManualClock(*DateTime::from_ymd_hms(2024, 1, 1, 0, 0, 0),
                  MonotonicInstant(std::chrono::hours(1000))) {}

ManualClock::ManualClock(DateTime wall, MonotonicInstant monotonic)
    : wall_time_(wall), monotonic_time_(monotonic) {}

DateTime ManualClock::wall_now() const {
  std::lock_guard lock(mutex_);
  return wall_time_;
}

MonotonicInstant ManualClock::monotonic_now() const {
  std::lock_guard lock(mutex_);
  return monotonic_time_;
}

void ManualClock::advance(TimeDelta d) {
  std::lock_guard lock(mutex_);
  wall_time_ = wall_time_ + d;
  if (!d.is_negative()) {
    const auto ns = d.to_std().value_or(std::chrono::nanoseconds::max());
    monotonic_time_ += std::chrono::duration_cast<MonotonicInstant::duration>(ns);
  }
}

void ManualClock::set_wall(DateTime t) {
  std::lock_guard lock(mutex_);
  wall_time_ = t;
}

const WallClock& wall_clock() {
  return *g_wall.load(std::memory_order_acquire);
}

const MonotonicClock& monotonic_clock() {
  return *g_monotonic.load(std::memory_order_acquire);
}

DateTime utc_now() {
  return wall_clock().now();
}

MonotonicInstant monotonic_now() {
  return monotonic_clock().now();
}

const WallClock* set_wall_clock(const WallClock* clock) {
  return g_wall.exchange(clock != nullptr ? clock : &kSystemWall, std::memory_order_acq_rel);
}

const MonotonicClock* set_monotonic_clock(const MonotonicClock* clock) {
  return g_monotonic.exchange(clock != nullptr ? clock : &kSystemMonotonic,
                              std::memory_order_acq_rel);
}

ScopedManualClock::ScopedManualClock(const ManualClock& clock)
    : previous_wall_(set_wall_clock(&clock.wall())),
      previous_monotonic_(set_monotonic_clock(&clock.monotonic())) {}

ScopedManualClock::~ScopedManualClock() {
  set_wall_clock(previous_wall_);
  set_monotonic_clock(previous_monotonic_);
}

}  // namespace vantrell
