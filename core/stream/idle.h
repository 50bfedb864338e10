#pragma once
// The idle deadline of one connection.
//
//   IdleWatch watch(env, std::chrono::seconds(180));
//   auto result = co_await run_with_idle_deadline(watch, read_loop(watch, ...));
//   // read_loop calls watch.touch() for every frame it receives
//
// When no frame came for the limit, the body is cancelled (its waits end as aborts and it
// unwinds) and the result is IdleTimeout; the caller logs its exchange's own warning.
#include <atomic>

#include "base/async/async.h"
#include "core/stream/connection_errors.h"
#include "core/stream/env.h"
#include "core/stream/runner.h"

namespace vantrell::core::stream {

class IdleWatch {
 public:
  // The clock starts now.
  IdleWatch(StreamEnv env, Duration limit);

  // A frame arrived: the deadline moves to now + limit.
  void touch();
  Duration limit() const { return limit_; }
  // Time since the last frame.
  Duration idle_for() const;

  // Completes once no touch came for the limit; waits on while touches keep arriving.
  Awaitable<void> expired() const;

 private:
  StreamEnv env_;
  Duration limit_;
  std::atomic<MonotonicInstant::rep> last_touch_;
};

// Runs `body` against the watch: its own result, or IdleTimeout once the watch expires.
Awaitable<ConnectionResult> run_with_idle_deadline(const IdleWatch& watch,
                                                   Awaitable<ConnectionResult> body);

}  // namespace vantrell::core::stream
