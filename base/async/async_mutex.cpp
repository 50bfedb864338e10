#include "base/async/async.h"

namespace vantrell {

namespace detail {

struct MutexCore final : WaitCore {
  bool locked = false;  // guarded by `mutex`

  void unlock() {
    WaitCore::Lock lock(*this);
    // Hand the lock straight to the oldest waiter (FIFO); it stays locked meanwhile.
    if (!wake_one(lock)) locked = false;
  }
};

}  // namespace detail

AsyncMutexGuard::AsyncMutexGuard(std::shared_ptr<detail::MutexCore> core) noexcept
    : core_(std::move(core)) {}

AsyncMutexGuard::AsyncMutexGuard(AsyncMutexGuard&& other) noexcept = default;

AsyncMutexGuard& AsyncMutexGuard::operator=(AsyncMutexGuard&& other) noexcept {
  if (this != &other) {
    unlock();
    core_ = std::move(other.core_);
  }
  return *this;
}

AsyncMutexGuard::~AsyncMutexGuard() {
  unlock();
}

void AsyncMutexGuard::unlock() noexcept {
  if (auto core = std::move(core_)) core->unlock();
}

AsyncMutex::AsyncMutex() : core_(std::make_shared<detail::MutexCore>()) {}

AsyncMutex::~AsyncMutex() = default;

std::optional<AsyncMutexGuard> AsyncMutex::try_lock() {
  std::lock_guard lock(core_->mutex);
  if (core_->locked) return std::nullopt;
  core_->locked = true;
  return AsyncMutexGuard(core_);
}

Awaitable<AsyncMutexGuard> AsyncMutex::lock() {
  auto core = core_;
  if (auto guard = try_lock()) co_return std::move(*guard);
  // park() returns either because the lock was free when parking (taken in `ready`) or
  // because unlock() handed it over. An abort while parked leaves it untouched.
  const std::function<bool()> take_if_free = [&] {
    if (core->locked) return false;
    core->locked = true;
    return true;
  };
  co_await detail::park(*core, take_if_free);
  co_return AsyncMutexGuard(core);
}

}  // namespace vantrell
