#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/bind_cancellation_slot.hpp>
#include <boost/asio/cancellation_signal.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/system/system_error.hpp>
#include <cstdio>
#include <mutex>

#include "base/async/async.h"
#include "base/async/runtime_access.h"
#include "base/async/task_handle.h"
#include "base/error/panic.h"

namespace vantrell {

namespace asio = boost::asio;

std::string JoinError::to_string() const {
  return kind == Kind::Aborted ? std::string("task aborted") : "task failed: " + message;
}

std::string to_string(OneshotError error) {
  switch (error) {
    case OneshotError::SenderDropped:
      return "reply sender dropped without a reply";
    case OneshotError::Empty:
      return "no reply yet";
  }
  return "unknown one-shot error";
}

bool is_aborted(const boost::system::error_code& ec) noexcept {
  return ec == asio::error::operation_aborted;
}

bool is_aborted(const std::exception& e) noexcept {
  const auto* system_error = dynamic_cast<const boost::system::system_error*>(&e);
  return system_error != nullptr && is_aborted(system_error->code());
}

bool is_aborted(const std::exception_ptr& e) noexcept {
  if (!e) return false;
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return is_aborted(ex);
  } catch (...) {
    return false;
  }
}

namespace this_task {

Awaitable<bool> aborted() {
  auto state = co_await asio::this_coro::cancellation_state;
  co_return state.cancelled() != asio::cancellation_type::none;
}

Awaitable<void> throw_if_aborted() {
  auto state = co_await asio::this_coro::cancellation_state;
  if (state.cancelled() != asio::cancellation_type::none) detail::throw_aborted();
}

}  // namespace this_task

namespace {

std::mutex g_hook_mutex;

void default_failure_hook(const JoinError& error) {
  std::fprintf(stderr, "%s\n", error.to_string().c_str());
}

TaskFailureHook& failure_hook() {
  static TaskFailureHook* hook = new TaskFailureHook(default_failure_hook);
  return *hook;
}

}  // namespace

TaskFailureHook set_task_failure_hook(TaskFailureHook hook) {
  std::lock_guard lock(g_hook_mutex);
  auto previous = std::move(failure_hook());
  failure_hook() = hook ? std::move(hook) : TaskFailureHook(default_failure_hook);
  return previous;
}

namespace detail {

struct TaskCore::Control {
  asio::any_io_executor strand;
  asio::cancellation_signal signal;
  Runtime* runtime = nullptr;
  std::atomic<bool> ended{false};
};

TaskCore::TaskCore() = default;
TaskCore::~TaskCore() = default;

void TaskCore::abort() noexcept {
  if (abort_requested_.exchange(true)) return;
  {
    std::lock_guard lock(mutex);
    if (finished || !control) return;
  }
  // The emit runs on the task's strand, so it never races with the task's own steps; the
  // closure keeps the state (and the signal) alive until then, even if the task ends and
  // every handle is dropped meanwhile. Only this one post ever emits.
  auto self = std::static_pointer_cast<TaskCore>(shared_from_this());
  asio::post(control->strand, [self = std::move(self)] {
    self->control->signal.emit(asio::cancellation_type::terminal);
  });
}

bool TaskCore::is_finished() const {
  std::lock_guard lock(mutex);
  return finished;
}

void report_task_failure(const JoinError& error) {
  TaskFailureHook hook;
  {
    std::lock_guard lock(g_hook_mutex);
    hook = failure_hook();
  }
  if (hook) hook(error);
}

JoinError failure_from(std::exception_ptr e) {
  JoinError error{JoinError::Kind::Failed, "unknown exception"};
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    error.message = ex.what();
  } catch (...) {
  }
  return error;
}

void throw_aborted() {
  throw boost::system::system_error(asio::error::operation_aborted);
}

namespace {

// Ends a task: stores the error (if any), wakes the joiners, and tells the runtime.
void finish_task(TaskCore& core, std::exception_ptr e, bool dropped) {
  std::optional<JoinError> failure;
  if (!dropped && e && !core.abort_requested()) {
    failure = failure_from(e);
    report_task_failure(*failure);  // before a joiner can see the result
  }
  {
    WaitCore::Lock lock(core);
    if (failure) {
      core.store_error_locked(*failure);
    } else if (dropped || e) {
      core.store_error_locked(JoinError{});
    }
    core.finished = true;
    core.wake_all(lock);
  }
  if (!core.control->ended.exchange(true)) RuntimeAccess::task_ended(*core.control->runtime);
}

// co_spawn's completion handler. It owns a reference to the task's shared state; when
// asio destroys it without calling it (the runtime went away first), the task ends as
// aborted.
class TaskCompletion {
 public:
  using executor_type = asio::any_io_executor;

  TaskCompletion(std::shared_ptr<TaskCore> core, executor_type executor)
      : core_(std::move(core)), executor_(std::move(executor)) {}
  TaskCompletion(TaskCompletion&&) noexcept = default;
  TaskCompletion& operator=(TaskCompletion&&) = delete;
  ~TaskCompletion() {
    if (core_) finish_task(*core_, nullptr, /*dropped=*/true);
  }

  executor_type get_executor() const noexcept { return executor_; }

  void operator()(std::exception_ptr e) {
    auto core = std::move(core_);
    finish_task(*core, e, /*dropped=*/false);
    // The coroutine machinery may still touch the task's cancellation signal until this
    // handler returns: release the state on a later turn of the strand.
    asio::post(executor_, [core = std::move(core)] {});
  }

 private:
  std::shared_ptr<TaskCore> core_;
  executor_type executor_;
};

}  // namespace

void spawn_erased(Runtime& runtime, std::shared_ptr<TaskCore> core, Awaitable<void> body) {
  asio::any_io_executor strand = asio::make_strand(runtime.io_context());
  core->control = std::make_unique<TaskCore::Control>();
  core->control->runtime = &runtime;
  core->control->strand = strand;
  const bool accepted = RuntimeAccess::task_started(runtime, core);
  auto& signal = core->control->signal;
  asio::co_spawn(strand, std::move(body),
                 asio::bind_cancellation_slot(signal.slot(), TaskCompletion(core, strand)));
  if (!accepted) core->abort();
}

Runtime& current_runtime() {
  Runtime* runtime = Runtime::current();
  if (runtime == nullptr) panic("no async runtime on this thread and no global runtime");
  return *runtime;
}

void post_blocking(Runtime& runtime, std::move_only_function<void()> job) {
  asio::post(runtime.blocking_pool(), [&runtime, job = std::move(job)]() mutable {
    RuntimeAccess::CurrentGuard guard(&runtime);
    job();
  });
}

}  // namespace detail

}  // namespace vantrell
