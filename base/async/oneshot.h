#pragma once
// One-shot reply: one value from one sender to one receiver.
//
//   auto [reply_tx, reply_rx] = oneshot<Answer>();
//   hand reply_tx to the side that answers ... reply_tx.send(answer);
//   std::expected<Answer, OneshotError> answer = co_await reply_rx.recv();  // async.h
//
// The receiver gets the value, or OneshotError::SenderDropped when the sender went away
// without sending. The sender sees whether the receiver is still there (is_closed()).
//
// Light header: no Asio. Coroutine code includes base/async/async.h for recv().
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "base/async/wait_core.h"

namespace vantrell {

enum class OneshotError {
  SenderDropped,  // the sender was dropped without sending
  Empty,          // try_recv(): nothing sent yet
};

std::string to_string(OneshotError error);

namespace detail {

template <typename T>
struct OneshotState final : WaitCore {
  // Guarded by `mutex`.
  std::optional<T> value;
  bool sender_alive = true;
  bool receiver_alive = true;
};

}  // namespace detail

template <typename T>
class OneshotSender {
 public:
  OneshotSender() = default;
  explicit OneshotSender(std::shared_ptr<detail::OneshotState<T>> state)
      : state_(std::move(state)) {}
  OneshotSender(OneshotSender&&) noexcept = default;
  OneshotSender& operator=(OneshotSender&& other) noexcept {
    if (this != &other) {
      release();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  OneshotSender(const OneshotSender&) = delete;
  OneshotSender& operator=(const OneshotSender&) = delete;
  ~OneshotSender() { release(); }

  // Sends the reply, consuming the sender; gives the value back when the receiver is gone
  // (or the sender was already used).
  std::expected<void, T> send(T value) {
    auto state = std::move(state_);
    if (!state) return std::unexpected(std::move(value));
    detail::WaitCore::Lock lock(*state);
    state->sender_alive = false;
    if (!state->receiver_alive) return std::unexpected(std::move(value));
    state->value.emplace(std::move(value));
    state->wake_all(lock);
    return {};
  }

  // Whether the receiver is gone: the reply is no longer wanted.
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
      state_->sender_alive = false;
      state_->wake_all(lock);
    }
    state_.reset();
  }

  std::shared_ptr<detail::OneshotState<T>> state_;
};

template <typename T>
class OneshotReceiver {
 public:
  OneshotReceiver() = default;
  explicit OneshotReceiver(std::shared_ptr<detail::OneshotState<T>> state)
      : state_(std::move(state)) {}
  OneshotReceiver(OneshotReceiver&&) noexcept = default;
  OneshotReceiver& operator=(OneshotReceiver&& other) noexcept {
    if (this != &other) {
      close();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  OneshotReceiver(const OneshotReceiver&) = delete;
  OneshotReceiver& operator=(const OneshotReceiver&) = delete;
  ~OneshotReceiver() { close(); }

  // The reply if it has arrived: Empty while the sender may still send, SenderDropped
  // once it cannot.
  std::expected<T, OneshotError> try_recv() {
    if (!state_) return std::unexpected(OneshotError::SenderDropped);
    std::lock_guard lock(state_->mutex);
    if (state_->value) {
      T value = std::move(*state_->value);
      state_->value.reset();
      return value;
    }
    return std::unexpected(state_->sender_alive ? OneshotError::Empty
                                                : OneshotError::SenderDropped);
  }

  // `co_await rx.recv()` -> std::expected<T, OneshotError>; defined in async.h.
  auto recv();

  // Gives up on the reply: the sender's is_closed() turns true and its send fails.
  void close() noexcept {
    if (!state_) return;
    std::optional<T> dropped;
    {
      std::lock_guard lock(state_->mutex);
      state_->receiver_alive = false;
      dropped.swap(state_->value);
    }
    state_.reset();
  }

  bool valid() const noexcept { return state_ != nullptr; }

 private:
  std::shared_ptr<detail::OneshotState<T>> state_;
};

template <typename T>
std::pair<OneshotSender<T>, OneshotReceiver<T>> oneshot() {
  auto state = std::make_shared<detail::OneshotState<T>>();
  return {OneshotSender<T>(state), OneshotReceiver<T>(state)};
}

}  // namespace vantrell
