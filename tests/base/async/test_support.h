#pragma once
// Helpers shared by the async tests.
#include <chrono>
#include <functional>
#include <future>
#include <memory>

#include "base/async/async.h"

namespace vantrell::test {

using namespace std::chrono_literals;

// A long wait that only an abort ends.
inline constexpr auto kForever = std::chrono::hours(1);
// How long a test waits for something that should happen at once (generous under load).
inline constexpr auto kPatience = std::chrono::seconds(10);

inline RuntimeOptions small_runtime() {
  return RuntimeOptions{.worker_threads = 4, .blocking_threads = 2};
}

// Runs a function when destroyed: marks the point where an aborted task's frame unwinds.
class OnExit {
 public:
  explicit OnExit(std::function<void()> f) : f_(std::move(f)) {}
  ~OnExit() { f_(); }
  OnExit(const OnExit&) = delete;
  OnExit& operator=(const OnExit&) = delete;

 private:
  std::function<void()> f_;
};

// A one-time event a plain thread can wait for.
class Latch {
 public:
  void set() {
    std::call_once(once_, [this] { promise_.set_value(); });
  }
  bool wait() { return future_.wait_for(kPatience) == std::future_status::ready; }
  bool is_set() { return future_.wait_for(0s) == std::future_status::ready; }

 private:
  std::once_flag once_;
  std::promise<void> promise_;
  std::shared_future<void> future_ = promise_.get_future().share();
};

}  // namespace vantrell::test
