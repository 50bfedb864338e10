#pragma once
// TaskHandle<T>: the owner's handle of a spawned task (see spawn() in async.h).
//
// Dropping the handle aborts the task; so does abort(). Both work from any thread. An
// aborted task stops at its current or next wait: the wait throws operation_aborted and the
// task unwinds without running its failure paths (see "Aborts are silent" in async.h).
// detach() lets the task run on by itself. `co_await handle.join()` (async.h) gives the
// task's result or a JoinError.
//
// Light header: no Asio. join() is defined in async.h, which coroutine code includes.
#include <atomic>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/async/wait_core.h"

namespace vantrell {

// Why a task gave no result.
struct JoinError {
  enum class Kind {
    Aborted,  // the task was aborted (or the runtime shut down) before it finished
    Failed,   // an exception escaped the task: a bug, reported through the failure hook
  };
  Kind kind = Kind::Aborted;
  std::string message;  // Failed: the exception's text

  bool is_aborted() const noexcept { return kind == Kind::Aborted; }
  // "task aborted" or "task failed: <message>".
  std::string to_string() const;
};

namespace detail {

// The part of a task's shared state that does not depend on its result type.
class TaskCore : public WaitCore {
 public:
  TaskCore();
  ~TaskCore() override;

  // Requests terminal cancellation of the task; a no-op once finished. Any thread.
  void abort() noexcept;
  bool is_finished() const;
  bool abort_requested() const noexcept { return abort_requested_.load(); }

  // Stores an error result unless a value was already stored (with `mutex` held).
  virtual void store_error_locked(JoinError error) = 0;

  // Set up by the runtime when the task is spawned (task.cpp).
  struct Control;
  std::unique_ptr<Control> control;
  bool finished = false;  // guarded by `mutex`

 private:
  std::atomic<bool> abort_requested_{false};
};

template <typename T>
using TaskValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <typename T>
class TaskState final : public TaskCore {
 public:
  void store_value(TaskValue<T> value) {
    std::lock_guard lock(mutex);
    if (!result) result.emplace(std::move(value));
  }
  void store_error_locked(JoinError error) override {
    if (!result) result.emplace(std::unexpected(std::move(error)));
  }

  // Guarded by `mutex`.
  std::optional<std::expected<TaskValue<T>, JoinError>> result;
  bool taken = false;
};

}  // namespace detail

template <typename T>
class TaskHandle {
 public:
  TaskHandle() = default;
  explicit TaskHandle(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}
  TaskHandle(TaskHandle&& other) noexcept = default;
  TaskHandle& operator=(TaskHandle&& other) noexcept {
    if (this != &other) {
      reset();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  TaskHandle(const TaskHandle&) = delete;
  TaskHandle& operator=(const TaskHandle&) = delete;
  ~TaskHandle() { reset(); }

  // Whether the handle still refers to a task (not default-made, moved from or detached).
  bool valid() const noexcept { return state_ != nullptr; }
  explicit operator bool() const noexcept { return valid(); }

  // Aborts the task and keeps the handle (join() then reports Aborted unless the task
  // had already finished). Any thread.
  void abort() const noexcept {
    if (state_) state_->abort();
  }

  // Lets the task run on without an owner; the handle becomes empty.
  void detach() noexcept { state_.reset(); }

  // Whether the task has ended (with a value, an abort or a failure).
  bool is_finished() const { return state_ == nullptr || state_->is_finished(); }

  // `co_await handle.join()` -> std::expected<T, JoinError>; defined in async.h. The result
  // can be taken once; a second join reports Failed.
  auto join();

 private:
  // Aborting and releasing the state in one step is how a dropped handle stops its task.
  void reset() noexcept {
    if (state_) {
      state_->abort();
      state_.reset();
    }
  }

  std::shared_ptr<detail::TaskState<T>> state_;
};

}  // namespace vantrell
