#pragma once
// One io_context on its own thread, owned by a loopback server. Included only by the .cpp
// files of tests/support.
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <memory>
#include <optional>
#include <thread>

namespace vantrell::test::detail {

class LoopThread {
 public:
  LoopThread() : io_(std::make_unique<boost::asio::io_context>(1)) {}
  LoopThread(const LoopThread&) = delete;
  LoopThread& operator=(const LoopThread&) = delete;
  ~LoopThread() { shutdown(); }

  boost::asio::io_context& io() { return *io_; }

  void start() {
    thread_ = std::thread([this] { io_->run(); });
  }

  // Stops the loop, joins its thread and destroys every pending coroutine with its sockets.
  void shutdown() {
    if (!io_) return;
    work_.reset();
    io_->stop();
    if (thread_.joinable()) thread_.join();
    io_.reset();
  }

 private:
  std::unique_ptr<boost::asio::io_context> io_;
  std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work_{
      io_->get_executor()};
  std::thread thread_;
};

}  // namespace vantrell::test::detail
