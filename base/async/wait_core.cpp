#include "base/async/wait_core.h"

#include <boost/asio/any_completion_handler.hpp>
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/associated_cancellation_slot.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <deque>
#include <vector>

#include "base/async/async.h"

namespace vantrell::detail {

namespace asio = boost::asio;
using ErrorCode = boost::system::error_code;
using Handler = asio::any_completion_handler<void(ErrorCode)>;

namespace {

struct Entry {
  std::uint64_t id = 0;
  Handler handler;
  asio::any_io_executor executor;  // the parked coroutine's executor (its task's strand)
  ErrorCode result;
};

// Resumes a parked coroutine. Always posted, never run inline: the waker may be a
// cancellation handler that the resumed coroutine would replace while it runs.
void complete(Entry entry) {
  auto executor = std::move(entry.executor);
  asio::post(executor, [handler = std::move(entry.handler), ec = entry.result]() mutable {
    std::move(handler)(ec);
  });
}

}  // namespace

struct WaitCore::Waiters {
  std::deque<Entry> parked;
  std::vector<Entry> woken;  // resumed when the current Lock is released
};

WaitCore::Lock::~Lock() {
  std::vector<Entry> woken;
  woken.swap(core_.waiters->woken);
  lock_.unlock();
  for (auto& entry : woken) complete(std::move(entry));
}

WaitCore::WaitCore() : waiters(std::make_unique<Waiters>()) {}

WaitCore::~WaitCore() = default;

bool WaitCore::wake_one(Lock&) {
  if (waiters->parked.empty()) return false;
  waiters->woken.push_back(std::move(waiters->parked.front()));
  waiters->parked.pop_front();
  return true;
}

void WaitCore::wake_all(Lock& held) {
  while (wake_one(held)) {
  }
}

namespace {

void cancel_waiter(const std::weak_ptr<WaitCore>& weak, std::uint64_t id) {
  auto core = weak.lock();
  if (!core) return;
  WaitCore::Lock lock(*core);
  auto& parked = core->waiters->parked;
  for (auto it = parked.begin(); it != parked.end(); ++it) {
    if (it->id == id) {
      it->result = asio::error::operation_aborted;
      core->waiters->woken.push_back(std::move(*it));
      parked.erase(it);
      return;
    }
  }
  // Already woken: the wake-up is on its way and the task's next wait sees the abort.
}

void park_handler(WaitCore& core, Handler handler, asio::any_io_executor executor,
                  const std::function<bool()>& ready) {
  WaitCore::Lock lock(core);
  Entry entry{++core.next_waiter_id, std::move(handler), std::move(executor), {}};
  if (ready()) {
    core.waiters->woken.push_back(std::move(entry));
    return;
  }
  // The slot belongs to the parked coroutine's task. It is emitted on the task's strand,
  // where this runs too, so assigning it here cannot race with an emit.
  auto slot = asio::get_associated_cancellation_slot(entry.handler);
  if (slot.is_connected()) {
    slot.assign([weak = core.weak_from_this(), id = entry.id](asio::cancellation_type type) {
      if ((type & (asio::cancellation_type::terminal | asio::cancellation_type::partial |
                   asio::cancellation_type::total)) != asio::cancellation_type::none) {
        cancel_waiter(weak, id);
      }
    });
  }
  core.waiters->parked.push_back(std::move(entry));
}

}  // namespace

Awaitable<void> park(WaitCore& core, const std::function<bool()>& ready) {
  // Named locals, not temporaries of the co_await expression: GCC 12 may destroy such
  // temporaries twice.
  asio::any_io_executor executor = co_await asio::this_coro::executor;
  auto initiation = [&core, &ready, &executor](auto handler) {
    park_handler(core, Handler(std::move(handler)), executor, ready);
  };
  co_await asio::async_initiate<const asio::use_awaitable_t<>&, void(ErrorCode)>(
      initiation, asio::use_awaitable);
}

}  // namespace vantrell::detail
