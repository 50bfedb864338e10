#pragma once
// The asynchronous runtime: one io_context run by one worker thread per CPU, and a
// separate blocking pool for work that blocks (file saves, sound decoding, back-fill,
// the updater). The system's own code starts no other threads.
//
// The program starts the process-wide runtime once (Runtime::start_global) and never
// destroys it. Tests create their own `Runtime rt(RuntimeOptions{.worker_threads = 2})`;
// every TaskHandle and primitive used with a runtime must be released before it is
// destroyed.
//
// Light header: Asio types are only forward-declared.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

namespace boost::asio {
class io_context;
class thread_pool;
}  // namespace boost::asio

namespace vantrell {

namespace detail {
class TaskCore;
struct RuntimeAccess;
}  // namespace detail

struct RuntimeOptions {
  // Worker threads running the io_context; 0 means one per CPU.
  std::size_t worker_threads = 0;
  // Threads of the blocking pool; 0 means one per CPU, at least 4.
  std::size_t blocking_threads = 0;
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  // Shuts down (see shutdown()).
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Aborts every live task, waits up to `grace` for them to unwind, then stops the workers
  // and the blocking pool (jobs not yet started are dropped, running ones finish). Tasks
  // spawned afterwards are aborted at once. Idempotent. Must not run on one of this
  // runtime's own threads.
  void shutdown(std::chrono::milliseconds grace = std::chrono::seconds(2));

  std::size_t worker_count() const noexcept;
  std::size_t blocking_thread_count() const noexcept;
  // Tasks spawned and not yet finished.
  std::size_t live_tasks() const noexcept;
  bool is_shutting_down() const noexcept;

  // Whether the calling thread is one of this runtime's workers.
  bool is_worker_thread() const noexcept;

  boost::asio::io_context& io_context() noexcept;
  boost::asio::thread_pool& blocking_pool() noexcept;

  // Starts the process-wide runtime; a second call panics. It is never destroyed; call
  // shutdown() on it at exit.
  static Runtime& start_global(RuntimeOptions options = {});
  // The process-wide runtime; panics when it was not started.
  static Runtime& global();
  // The runtime of the calling worker or blocking-pool thread, else the process-wide one
  // when started, else nullptr.
  static Runtime* current() noexcept;

 private:
  friend struct detail::RuntimeAccess;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vantrell
