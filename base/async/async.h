#pragma once
// The coroutine side of the async kit. Coroutine code includes this header; code that only
// holds handles, senders or the redraw signal includes the light headers instead:
//
//   light (no Asio):  redraw_signal.h, runtime.h, task_handle.h, channel.h, oneshot.h
//   coroutine-facing: async.h  (Asio's awaitable only)
//                     select.h (select, join_all, timeout; Asio's parallel group)
//
// Tasks
//   TaskHandle<int> h = spawn(fetch());        // on the current runtime, own strand
//   auto r = co_await h.join();                // std::expected<int, JoinError>
//   h.abort(); / dropping h                    // terminal cancellation, any thread
//   h.detach();                                // runs on without an owner
//
// Aborts are silent. An abort reaches every wait of the task (timers, channel and one-shot
// receives, socket reads, joins, the async mutex): the wait throws
// boost::system::system_error(operation_aborted) and the task unwinds. A task's failure
// path (logging an error, marking a stream stale, notifying the user) must not run for it:
//
//   try { co_await conn.read(); }
//   catch (const std::exception& e) {
//     if (is_aborted(e)) throw;                // stopping: let it unwind
//     ... failure path ...
//   }
//
// With error codes (as_tuple / redirect_error), test `is_aborted(ec)` first. After any
// wait, `co_await this_task::aborted()` tells whether an abort was requested. Values that
// a wait returns on its own (std::nullopt from recv() when the senders are gone) are never
// used to report an abort.
#include <boost/asio/awaitable.hpp>
#include <chrono>
#include <exception>
#include <expected>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/async/channel.h"
#include "base/async/oneshot.h"
#include "base/async/runtime.h"
#include "base/async/task_handle.h"
#include "base/async/wait_core.h"
#include "base/error/panic.h"

namespace boost::system {
class error_code;
}  // namespace boost::system

namespace vantrell {

template <typename T = void>
using Awaitable = boost::asio::awaitable<T>;

// ---- Aborts ----------------------------------------------------------------------------

// Whether an error code or exception is the operation_aborted that an abort produces.
bool is_aborted(const boost::system::error_code& ec) noexcept;
bool is_aborted(const std::exception& e) noexcept;
bool is_aborted(const std::exception_ptr& e) noexcept;

namespace this_task {
// Whether the calling task has been asked to abort.
Awaitable<bool> aborted();
// Throws operation_aborted when the calling task has been asked to abort (a check point for
// long computations between waits).
Awaitable<void> throw_if_aborted();
}  // namespace this_task

// An exception other than an abort escaping a task is a bug: the task ends with
// JoinError::Failed and the hook runs (the default writes "task failed: ..." to standard
// error). Returns the previous hook.
using TaskFailureHook = std::function<void(const JoinError&)>;
TaskFailureHook set_task_failure_hook(TaskFailureHook hook);

// ---- Internals used by the templates below ----------------------------------------------

namespace detail {

// Suspends the calling coroutine on `core` unless `ready()` (called with core.mutex held)
// is true; returns when woken. Throws operation_aborted when the task is aborted meanwhile.
// Callers loop: re-check their condition after it returns.
Awaitable<void> park(WaitCore& core, const std::function<bool()>& ready);

void spawn_erased(Runtime& runtime, std::shared_ptr<TaskCore> core, Awaitable<void> body);
Runtime& current_runtime();
void post_blocking(Runtime& runtime, std::move_only_function<void()> job);
void report_task_failure(const JoinError& error);
JoinError failure_from(std::exception_ptr e);
[[noreturn]] void throw_aborted();

template <typename T>
Awaitable<void> run_and_store(std::shared_ptr<TaskState<T>> state, Awaitable<T> body) {
  if constexpr (std::is_void_v<T>) {
    co_await std::move(body);
    state->store_value(std::monostate{});
  } else {
    state->store_value(co_await std::move(body));
  }
}

template <typename T>
Awaitable<std::expected<T, JoinError>> join_task(std::shared_ptr<TaskState<T>> state) {
  if (!state) {
    co_return std::unexpected(JoinError{JoinError::Kind::Failed, "no task to join"});
  }
  std::optional<std::expected<TaskValue<T>, JoinError>> result;
  const std::function<bool()> ready = [&] { return state->finished; };
  for (bool finished = false; !finished;) {
    co_await park(*state, ready);
    std::lock_guard lock(state->mutex);
    if (!state->finished) continue;
    finished = true;
    if (!state->taken && state->result) {
      state->taken = true;
      result.emplace(std::move(*state->result));
    }
  }
  if (!result) {
    co_return std::unexpected(JoinError{JoinError::Kind::Failed, "task result already taken"});
  }
  if (!*result) co_return std::unexpected(std::move(result->error()));
  if constexpr (std::is_void_v<T>) {
    co_return std::expected<void, JoinError>{};
  } else {
    co_return std::move(**result);
  }
}

template <typename T>
Awaitable<std::optional<T>> channel_recv(std::shared_ptr<ChannelState<T>> state) {
  if (!state) co_return std::nullopt;
  const std::function<bool()> ready = [&] { return !state->queue.empty() || state->senders == 0; };
  for (;;) {
    {
      std::lock_guard lock(state->mutex);
      if (!state->queue.empty()) {
        std::optional<T> value(std::move(state->queue.front()));
        state->queue.pop_front();
        co_return value;
      }
      if (state->senders == 0) co_return std::nullopt;
    }
    co_await park(*state, ready);
  }
}

template <typename T>
Awaitable<std::expected<T, OneshotError>> oneshot_recv(std::shared_ptr<OneshotState<T>> state) {
  if (!state) co_return std::unexpected(OneshotError::SenderDropped);
  const std::function<bool()> ready = [&] {
    return state->value.has_value() || !state->sender_alive;
  };
  for (;;) {
    {
      std::lock_guard lock(state->mutex);
      if (state->value) {
        std::expected<T, OneshotError> value(std::move(*state->value));
        state->value.reset();
        co_return value;
      }
      if (!state->sender_alive) co_return std::unexpected(OneshotError::SenderDropped);
    }
    co_await park(*state, ready);
  }
}

template <typename T>
Awaitable<void> forward_join(TaskHandle<T> handle, std::promise<std::expected<T, JoinError>> out) {
  out.set_value(co_await handle.join());
}

template <typename R>
using BlockingResult = std::variant<TaskValue<R>, std::exception_ptr>;

template <typename R>
Awaitable<R> await_blocking(OneshotReceiver<BlockingResult<R>> rx) {
  auto result = co_await rx.recv();
  if (!result) throw_aborted();  // the pool dropped the job: the runtime is shutting down
  if (result->index() == 1) std::rethrow_exception(std::get<1>(*result));
  if constexpr (!std::is_void_v<R>) co_return std::move(std::get<0>(*result));
}

template <typename F>
auto blocking_job(F fn, OneshotSender<BlockingResult<std::invoke_result_t<F&>>> tx) {
  return [fn = std::move(fn), tx = std::move(tx)]() mutable {
    using R = std::invoke_result_t<F&>;
    try {
      if constexpr (std::is_void_v<R>) {
        fn();
        (void)tx.send(BlockingResult<R>(std::in_place_index<0>));
      } else {
        (void)tx.send(BlockingResult<R>(std::in_place_index<0>, fn()));
      }
    } catch (...) {
      (void)tx.send(BlockingResult<R>(std::in_place_index<1>, std::current_exception()));
    }
  };
}

}  // namespace detail

// ---- Tasks ------------------------------------------------------------------------------

// Starts `body` as a task on `runtime` (on its own strand) and returns its handle.
template <typename T>
TaskHandle<T> spawn(Runtime& runtime, Awaitable<T> body) {
  auto state = std::make_shared<detail::TaskState<T>>();
  detail::spawn_erased(runtime, state, detail::run_and_store(state, std::move(body)));
  return TaskHandle<T>(std::move(state));
}

// Starts `body` on the current runtime (the caller's worker thread's, else the global one).
template <typename T>
TaskHandle<T> spawn(Awaitable<T> body) {
  return spawn(detail::current_runtime(), std::move(body));
}

template <typename T>
auto TaskHandle<T>::join() {
  return detail::join_task<T>(state_);
}

// Runs `body` as a task and blocks the calling thread until it ends. For the main thread
// and tests; panics on one of the runtime's own workers.
template <typename T>
std::expected<T, JoinError> block_on(Runtime& runtime, Awaitable<T> body) {
  if (runtime.is_worker_thread()) panic("block_on called on an async worker thread");
  if (runtime.is_shutting_down()) return std::unexpected(JoinError{});  // would never run
  std::promise<std::expected<T, JoinError>> promise;
  auto future = promise.get_future();
  auto waiter =
      spawn(runtime, detail::forward_join(spawn(runtime, std::move(body)), std::move(promise)));
  try {
    return future.get();
  } catch (const std::future_error&) {
    return std::unexpected(JoinError{});  // the waiter was dropped: the runtime shut down
  }
}

// ---- Channel and one-shot receives ------------------------------------------------------

template <typename T>
auto Receiver<T>::recv() {
  return detail::channel_recv<T>(state_);
}

template <typename T>
auto OneshotReceiver<T>::recv() {
  return detail::oneshot_recv<T>(state_);
}

// ---- Blocking pool ----------------------------------------------------------------------

// Runs `fn` on the blocking pool at once; `co_await` the result. An exception from `fn` is
// rethrown in the awaiting task. Aborting the awaiting task stops the wait, not `fn`.
template <typename F>
Awaitable<std::invoke_result_t<F&>> spawn_blocking(Runtime& runtime, F fn) {
  using R = std::invoke_result_t<F&>;
  auto [tx, rx] = oneshot<detail::BlockingResult<R>>();
  detail::post_blocking(runtime, detail::blocking_job(std::move(fn), std::move(tx)));
  return detail::await_blocking<R>(std::move(rx));
}

template <typename F>
Awaitable<std::invoke_result_t<F&>> spawn_blocking(F fn) {
  return spawn_blocking(detail::current_runtime(), std::move(fn));
}

// Runs `fn` on the blocking pool without waiting for it; an exception escaping `fn` goes
// to the task failure hook.
template <typename F>
void spawn_blocking_detached(Runtime& runtime, F fn) {
  detail::post_blocking(runtime, [fn = std::move(fn)]() mutable {
    try {
      fn();
    } catch (...) {
      detail::report_task_failure(detail::failure_from(std::current_exception()));
    }
  });
}

template <typename F>
void spawn_blocking_detached(F fn) {
  spawn_blocking_detached(detail::current_runtime(), std::move(fn));
}

// ---- Timers -----------------------------------------------------------------------------

// Waits for `duration` (steady clock); aborts like every wait.
Awaitable<void> sleep(std::chrono::steady_clock::duration duration);
Awaitable<void> sleep_until(std::chrono::steady_clock::time_point deadline);

// A periodic tick for one task. The first tick() completes at once; later ticks follow on
// the grid start + k * period. When the task falls behind (it was busy past one or more
// grid points), the late tick fires once at once and the missed ones are skipped: the next
// tick is the first grid point after now. No burst of catch-up ticks.
class Interval {
 public:
  explicit Interval(std::chrono::steady_clock::duration period);
  ~Interval();
  Interval(Interval&&) noexcept;
  Interval& operator=(Interval&&) noexcept;

  // Waits for the next tick; returns the grid instant it was due.
  Awaitable<std::chrono::steady_clock::time_point> tick();
  // Restarts the grid: the next tick is one period from now.
  void reset();
  std::chrono::steady_clock::duration period() const noexcept;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// ---- Async mutex ------------------------------------------------------------------------

namespace detail {
struct MutexCore;
}

// Owns a lock of an AsyncMutex until destroyed (or unlock()).
class AsyncMutexGuard {
 public:
  AsyncMutexGuard() = default;
  explicit AsyncMutexGuard(std::shared_ptr<detail::MutexCore> core) noexcept;
  AsyncMutexGuard(AsyncMutexGuard&&) noexcept;
  AsyncMutexGuard& operator=(AsyncMutexGuard&&) noexcept;
  ~AsyncMutexGuard();
  void unlock() noexcept;
  bool owns_lock() const noexcept { return core_ != nullptr; }

 private:
  std::shared_ptr<detail::MutexCore> core_;
};

// A mutex that tasks may hold across co_await; waiters get it in arrival order.
class AsyncMutex {
 public:
  AsyncMutex();
  ~AsyncMutex();
  AsyncMutex(const AsyncMutex&) = delete;
  AsyncMutex& operator=(const AsyncMutex&) = delete;

  // `auto guard = co_await mutex.lock();` Aborts like every wait (no lock is then held).
  Awaitable<AsyncMutexGuard> lock();
  // The lock if it is free now.
  std::optional<AsyncMutexGuard> try_lock();

 private:
  std::shared_ptr<detail::MutexCore> core_;
};

}  // namespace vantrell
