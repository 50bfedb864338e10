#pragma once
// Internal to base/async: the mutex and the queue of parked coroutines behind every
// primitive of this folder (channel, one-shot reply, task join, async mutex). A primitive's
// state derives from WaitCore, keeps its own fields under `mutex`, and parks coroutines
// with detail::park() (async.h). Wakes are made under a WaitCore::Lock and carried out
// when it is released, so no coroutine resumes (or is destroyed) while the mutex is held.
//
// Light header: no Asio.
#include <cstdint>
#include <memory>
#include <mutex>

namespace vantrell::detail {

class WaitCore : public std::enable_shared_from_this<WaitCore> {
 public:
  WaitCore();
  virtual ~WaitCore();
  WaitCore(const WaitCore&) = delete;
  WaitCore& operator=(const WaitCore&) = delete;

  // Holds `mutex`; on release, resumes the coroutines woken meanwhile.
  class Lock {
   public:
    explicit Lock(WaitCore& core) : core_(core), lock_(core.mutex) {}
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    WaitCore& core_;
    std::unique_lock<std::mutex> lock_;
  };

  // Guards the primitive's own fields and the parked waiters.
  mutable std::mutex mutex;

  // Wakes the oldest parked coroutine; false when none is parked.
  bool wake_one(Lock& held);
  // Wakes every parked coroutine.
  void wake_all(Lock& held);

  // The parked and woken coroutines; defined where Asio is available (wait_core.cpp).
  struct Waiters;
  std::unique_ptr<Waiters> waiters;
  std::uint64_t next_waiter_id = 0;
};

}  // namespace vantrell::detail
