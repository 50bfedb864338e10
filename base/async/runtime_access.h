#pragma once
// Internal to base/async: what the task machinery needs of a Runtime.
#include <memory>

#include "base/async/runtime.h"
#include "base/async/task_handle.h"

namespace vantrell::detail {

struct RuntimeAccess {
  // Counts a new task; false when the runtime is shutting down (the task is aborted).
  static bool task_started(Runtime& runtime, const std::shared_ptr<TaskCore>& core);
  static void task_ended(Runtime& runtime) noexcept;
  // Marks the calling thread as one of `runtime`'s threads while the returned guard lives.
  struct CurrentGuard {
    explicit CurrentGuard(Runtime* runtime) noexcept;
    ~CurrentGuard();
    CurrentGuard(const CurrentGuard&) = delete;
    CurrentGuard& operator=(const CurrentGuard&) = delete;
    Runtime* previous;
  };
};

}  // namespace vantrell::detail
