#pragma once
// Injectable clocks. Code reads the time through utc_now() and monotonic_now(); tests replace
// the process-wide clocks with a ManualClock that they advance by hand.
#include <chrono>
#include <mutex>

#include "base/time/date_time.h"
#include "base/time/time_delta.h"

namespace vantrell {

using MonotonicInstant = std::chrono::steady_clock::time_point;

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual DateTime now() const = 0;
};

class MonotonicClock {
 public:
  virtual ~MonotonicClock() = default;
  virtual MonotonicInstant now() const = 0;
};

class SystemWallClock final : public WallClock {
 public:
  DateTime now() const override;
};

class SystemMonotonicClock final : public MonotonicClock {
 public:
  MonotonicInstant now() const override;
};

// A clock pair that moves only when told to. Thread-safe.
class ManualClock {
 public:
  // Starts at 2024-01-01T00:00:00Z and at a fixed monotonic instant.
  ManualClock();
  ManualClock(DateTime wall, MonotonicInstant monotonic);

  DateTime wall_now() const;
  MonotonicInstant monotonic_now() const;

  // Moves both clocks forward (a negative span moves the wall clock back and leaves the
  // monotonic clock where it is).
  void advance(TimeDelta d);
  void advance(std::chrono::nanoseconds d) { advance(TimeDelta::from_std(d)); }
  // Sets the wall clock alone, as a clock adjustment would.
  void set_wall(DateTime t);

  const WallClock& wall() const { return wall_; }
  const MonotonicClock& monotonic() const { return monotonic_; }

 private:
  class Wall final : public WallClock {
   public:
    explicit Wall(const ManualClock& owner) : owner_(owner) {}
    DateTime now() const override { return owner_.wall_now(); }

   private:
    const ManualClock& owner_;
  };
  class Monotonic final : public MonotonicClock {
   public:
    explicit Monotonic(const ManualClock& owner) : owner_(owner) {}
    MonotonicInstant now() const override { return owner_.monotonic_now(); }

   private:
    const ManualClock& owner_;
  };

  mutable std::mutex mutex_;
  DateTime wall_time_;
  MonotonicInstant monotonic_time_;
  Wall wall_{*this};
  Monotonic monotonic_{*this};
};

// The process-wide clocks (the system clocks unless replaced).
const WallClock& wall_clock();
const MonotonicClock& monotonic_clock();
DateTime utc_now();
MonotonicInstant monotonic_now();

// Replace the process-wide clock and return the previous one; nullptr restores the system
// clock. The caller keeps the clock alive while it is installed.
const WallClock* set_wall_clock(const WallClock* clock);
const MonotonicClock* set_monotonic_clock(const MonotonicClock* clock);

// Installs a ManualClock as both process-wide clocks for its lifetime.
class ScopedManualClock {
 public:
  explicit ScopedManualClock(const ManualClock& clock);
  ~ScopedManualClock();
  ScopedManualClock(const ScopedManualClock&) = delete;
  ScopedManualClock& operator=(const ScopedManualClock&) = delete;

 private:
  const WallClock* previous_wall_;
  const MonotonicClock* previous_monotonic_;
};

}  // namespace vantrell
