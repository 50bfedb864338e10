#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <optional>

#include "base/async/async.h"
#include "base/error/panic.h"

namespace vantrell {

namespace asio = boost::asio;
using Clock = std::chrono::steady_clock;

Awaitable<void> sleep_until(Clock::time_point deadline) {
  // The executor is a named local: GCC 12 may destroy a temporary twice when it is bound to
  // a reference parameter inside a full-expression that contains co_await.
  asio::any_io_executor executor = co_await asio::this_coro::executor;
  asio::steady_timer timer(executor, deadline);
  co_await timer.async_wait(asio::use_awaitable);
}

Awaitable<void> sleep(Clock::duration duration) {
  return sleep_until(Clock::now() + duration);
}

struct Interval::Impl {
  Clock::duration period;
  std::optional<Clock::time_point> next;  // empty until the first tick
  std::optional<asio::steady_timer> timer;
};

Interval::Interval(Clock::duration period) : impl_(std::make_unique<Impl>()) {
  if (period <= Clock::duration::zero()) panic("Interval period must be positive");
  impl_->period = period;
}

Interval::~Interval() = default;
Interval::Interval(Interval&&) noexcept = default;
Interval& Interval::operator=(Interval&&) noexcept = default;

Clock::duration Interval::period() const noexcept {
  return impl_->period;
}

void Interval::reset() {
  impl_->next = Clock::now() + impl_->period;
}

Awaitable<Clock::time_point> Interval::tick() {
  Impl& impl = *impl_;
  if (!impl.next) {
    const auto now = Clock::now();
    impl.next = now + impl.period;
    co_return now;
  }
  const Clock::time_point due = *impl.next;
  if (Clock::now() < due) {
    if (!impl.timer) {
      asio::any_io_executor executor = co_await asio::this_coro::executor;
      impl.timer.emplace(executor);
    }
    impl.timer->expires_at(due);
    co_await impl.timer->async_wait(asio::use_awaitable);
  }
  // Schedule the following tick on the grid, skipping the grid points already passed.
  const auto now = Clock::now();
  Clock::time_point following = due + impl.period;
  if (following <= now) {
    const auto behind = (now - due) / impl.period;  // whole periods missed
    following = due + (behind + 1) * impl.period;
  }
  impl.next = following;
  co_return due;
}

}  // namespace vantrell
