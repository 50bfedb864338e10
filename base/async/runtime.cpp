#include "base/async/runtime.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/thread_pool.hpp>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "base/async/runtime_access.h"
#include "base/error/panic.h"

namespace vantrell {

namespace asio = boost::asio;

namespace {

thread_local Runtime* t_current = nullptr;
thread_local const Runtime* t_worker_of = nullptr;

std::atomic<Runtime*> g_global{nullptr};

std::size_t cpu_count() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : n;
}

}  // namespace

struct Runtime::Impl {
  std::size_t worker_count = 0;
  std::size_t blocking_count = 0;

  std::mutex mutex;  // guards the fields below
  std::condition_variable tasks_done;
  std::vector<std::weak_ptr<detail::TaskCore>> tasks;
  std::size_t compact_at = 64;
  bool shutting_down = false;
  bool shut_down = false;
  std::atomic<std::size_t> live_tasks{0};
  std::atomic<bool> stopping{false};

  // Declared last so they go first: destroying the io_context destroys pending handlers,
  // which still report to the fields above.
  std::optional<asio::io_context> io;
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
  std::optional<asio::thread_pool> pool;
  std::vector<std::thread> workers;
};

Runtime::Runtime(RuntimeOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->worker_count = options.worker_threads != 0 ? options.worker_threads : cpu_count();
  impl_->blocking_count = options.blocking_threads != 0 ? options.blocking_threads
                                                        : std::max<std::size_t>(4, cpu_count());
  impl_->io.emplace(static_cast<int>(impl_->worker_count));
  impl_->work.emplace(impl_->io->get_executor());
  impl_->pool.emplace(impl_->blocking_count);
  impl_->workers.reserve(impl_->worker_count);
  for (std::size_t i = 0; i < impl_->worker_count; ++i) {
    impl_->workers.emplace_back([this] {
      t_current = this;
      t_worker_of = this;
      for (;;) {
        try {
          impl_->io->run();
          return;
        } catch (const std::exception& e) {
          // Handlers of this system do not throw; keep the worker alive all the same.
          std::fprintf(stderr, "async worker: uncaught exception: %s\n", e.what());
        } catch (...) {
          std::fprintf(stderr, "async worker: uncaught exception\n");
        }
      }
    });
  }
}

Runtime::~Runtime() {
  shutdown();
  impl_->io.reset();  // destroys handlers still queued while the rest of Impl is alive
}

void Runtime::shutdown(std::chrono::milliseconds grace) {
  if (is_worker_thread()) panic("Runtime::shutdown called on one of its own workers");
  std::vector<std::shared_ptr<detail::TaskCore>> live;
  {
    std::lock_guard lock(impl_->mutex);
    if (impl_->shutting_down) {
      if (impl_->shut_down) return;
    }
    impl_->shutting_down = true;
    for (auto& weak : impl_->tasks) {
      if (auto core = weak.lock()) live.push_back(std::move(core));
    }
    impl_->tasks.clear();
  }
  for (auto& core : live) core->abort();
  live.clear();
  {
    std::unique_lock lock(impl_->mutex);
    impl_->tasks_done.wait_for(lock, grace, [&] { return impl_->live_tasks.load() == 0; });
    if (impl_->shut_down) return;
    impl_->shut_down = true;
  }
  impl_->stopping = true;
  impl_->work.reset();
  impl_->io->stop();
  for (auto& worker : impl_->workers) {
    if (worker.joinable()) worker.join();
  }
  impl_->pool->stop();
  impl_->pool->join();
}

std::size_t Runtime::worker_count() const noexcept {
  return impl_->worker_count;
}
std::size_t Runtime::blocking_thread_count() const noexcept {
  return impl_->blocking_count;
}
std::size_t Runtime::live_tasks() const noexcept {
  return impl_->live_tasks.load();
}

bool Runtime::is_shutting_down() const noexcept {
  std::lock_guard lock(impl_->mutex);
  return impl_->shutting_down;
}

bool Runtime::is_worker_thread() const noexcept {
  return t_worker_of == this;
}

asio::io_context& Runtime::io_context() noexcept {
  return *impl_->io;
}
asio::thread_pool& Runtime::blocking_pool() noexcept {
  return *impl_->pool;
}

Runtime& Runtime::start_global(RuntimeOptions options) {
  auto* runtime = new Runtime(options);  // never destroyed: tasks may outlive main()
  Runtime* expected = nullptr;
  if (!g_global.compare_exchange_strong(expected, runtime)) {
    panic("the global async runtime is already started");
  }
  return *runtime;
}

Runtime& Runtime::global() {
  Runtime* runtime = g_global.load();
  if (runtime == nullptr) panic("the global async runtime is not started");
  return *runtime;
}

Runtime* Runtime::current() noexcept {
  if (t_current != nullptr) return t_current;
  return g_global.load();
}

namespace detail {

bool RuntimeAccess::task_started(Runtime& runtime, const std::shared_ptr<TaskCore>& core) {
  auto& impl = *runtime.impl_;
  impl.live_tasks.fetch_add(1);
  std::lock_guard lock(impl.mutex);
  if (impl.tasks.size() >= impl.compact_at) {
    std::erase_if(impl.tasks, [](const auto& weak) { return weak.expired(); });
    impl.compact_at = std::max<std::size_t>(64, impl.tasks.size() * 2);
  }
  impl.tasks.push_back(core);
  return !impl.shutting_down;
}

void RuntimeAccess::task_ended(Runtime& runtime) noexcept {
  auto& impl = *runtime.impl_;
  if (impl.live_tasks.fetch_sub(1) == 1) {
    std::lock_guard lock(impl.mutex);
    impl.tasks_done.notify_all();
  }
}

RuntimeAccess::CurrentGuard::CurrentGuard(Runtime* runtime) noexcept : previous(t_current) {
  t_current = runtime;
}

RuntimeAccess::CurrentGuard::~CurrentGuard() {
  t_current = previous;
}

}  // namespace detail

}  // namespace vantrell
