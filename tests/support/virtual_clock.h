#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vantrell::test {

// A hand-driven clock for code whose timers run for seconds to hours. It keeps a monotonic and a
// wall-clock reading that only `advance` moves; threads of the code under test may block in
// `sleep_until` until a test advances past their deadline. Thread-safe.
class VirtualClock {
 public:
  using MonotonicPoint = std::chrono::steady_clock::time_point;
  using WallPoint = std::chrono::system_clock::time_point;

  // Starts at 2024-01-01 00:00:00 UTC on the wall clock by default.
  explicit VirtualClock(WallPoint wall_start = WallPoint(std::chrono::seconds(1'704'067'200)))
      : wall_(wall_start) {}

  MonotonicPoint monotonic_now() const {
    std::lock_guard lock(mutex_);
    return monotonic_;
  }
  WallPoint wall_now() const {
    std::lock_guard lock(mutex_);
    return wall_;
  }

  // Moves both readings forward and wakes sleepers whose deadline has passed.
  void advance(std::chrono::nanoseconds step) {
    {
      std::lock_guard lock(mutex_);
      monotonic_ += std::chrono::duration_cast<MonotonicPoint::duration>(step);
      wall_ += std::chrono::duration_cast<WallPoint::duration>(step);
    }
    changed_.notify_all();
  }

  // Blocks the calling thread until the monotonic reading reaches `deadline`.
  void sleep_until(MonotonicPoint deadline) const {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return monotonic_ >= deadline; });
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  MonotonicPoint monotonic_{};
  WallPoint wall_;
};

}  // namespace vantrell::test
