#pragma once
// Unbounded multi-producer, single-consumer channel.
//
//   auto [tx, rx] = channel<Command>();
//   tx.send(cmd);                       // never blocks; fails once the receiver is gone
//   auto cmd = co_await rx.recv();      // std::nullopt once every sender is gone and the
//                                       // queue is drained (recv() is defined in async.h)
//   while (auto m = rx.try_recv()) ...  // non-blocking drain (the GUI tick)
//
// Senders are copyable and may live on any thread; the receiver is move-only and has one
// consumer at a time.
//
// Light header: no Asio. Coroutine code includes base/async/async.h for recv().
#include <cstddef>
#include <deque>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "base/async/wait_core.h"

namespace vantrell {

// send() on a channel whose receiver is gone; gives the value back.
template <typename T>
struct SendError {
  T value;
  std::string to_string() const { return "channel closed"; }
};

enum class TryRecvError {
  Empty,         // nothing queued, senders still alive
  Disconnected,  // nothing queued and every sender is gone
};

namespace detail {

template <typename T>
struct ChannelState final : WaitCore {
  // Guarded by `mutex`.
  std::deque<T> queue;
  std::size_t senders = 1;
  bool receiver_alive = true;
};

}  // namespace detail

template <typename T>
class Sender {
 public:
  Sender() = default;
  explicit Sender(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}
  Sender(const Sender& other) : state_(other.state_) {
    if (state_) {
      std::lock_guard lock(state_->mutex);
      ++state_->senders;
    }
  }
  Sender(Sender&& other) noexcept = default;
  Sender& operator=(Sender other) noexcept {
    std::swap(state_, other.state_);
    return *this;
  }
  ~Sender() { release(); }

  // Queues `value`; fails (giving it back) once the receiver is gone. Never blocks.
  std::expected<void, SendError<T>> send(T value) const {
    if (!state_) return std::unexpected(SendError<T>{std::move(value)});
    detail::WaitCore::Lock lock(*state_);
    if (!state_->receiver_alive) return std::unexpected(SendError<T>{std::move(value)});
    state_->queue.push_back(std::move(value));
    state_->wake_one(lock);
    return {};
  }

  // Whether the receiver is gone (a send would fail).
  bool is_closed() const {
    if (!state_) return true;
    std::lock_guard lock(state_->mutex);
    return !state_->receiver_alive;
  }

  bool valid() const noexcept { return state_ != nullptr; }

 private:
  void release() noexcept {
    if (!state_) return;
    {
      detail::WaitCore::Lock lock(*state_);
      if (--state_->senders == 0) state_->wake_all(lock);
    }
    state_.reset();
  }

  std::shared_ptr<detail::ChannelState<T>> state_;
};

template <typename T>
class Receiver {
 public:
  Receiver() = default;
  explicit Receiver(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}
  Receiver(Receiver&& other) noexcept = default;
  Receiver& operator=(Receiver&& other) noexcept {
    if (this != &other) {
      close();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;
  ~Receiver() { close(); }

  // Takes the oldest queued value without waiting.
  std::expected<T, TryRecvError> try_recv() {
    if (!state_) return std::unexpected(TryRecvError::Disconnected);
    std::lock_guard lock(state_->mutex);
    if (!state_->queue.empty()) {
      T value = std::move(state_->queue.front());
      state_->queue.pop_front();
      return value;
    }
    return std::unexpected(state_->senders == 0 ? TryRecvError::Disconnected : TryRecvError::Empty);
  }

  // `co_await rx.recv()` -> std::optional<T>: the next value, or std::nullopt once every
  // sender is gone and the queue is drained. Defined in async.h.
  auto recv();

  // Drops the receiving side: later sends fail, queued values are dropped.
  void close() noexcept {
    if (!state_) return;
    std::deque<T> dropped;
    {
      std::lock_guard lock(state_->mutex);
      state_->receiver_alive = false;
      dropped.swap(state_->queue);
    }
    state_.reset();  // `dropped` goes after the lock: values may own other primitives
  }

  bool valid() const noexcept { return state_ != nullptr; }

 private:
  std::shared_ptr<detail::ChannelState<T>> state_;
};

template <typename T>
std::pair<Sender<T>, Receiver<T>> channel() {
  auto state = std::make_shared<detail::ChannelState<T>>();
  return {Sender<T>(state), Receiver<T>(state)};
}

}  // namespace vantrell
