#include "core/stream/idle.h"

#include "base/async/select.h"

namespace vantrell::core::stream {

IdleWatch::IdleWatch(StreamEnv env, Duration limit)
    : env_(std::move(env)), limit_(limit), last_touch_(env_.now().time_since_epoch().count()) {}

void IdleWatch::touch() {
  last_touch_.store(env_.now().time_since_epoch().count(), std::memory_order_release);
}

Duration IdleWatch::idle_for() const {
  const MonotonicInstant last{
      MonotonicInstant::duration(last_touch_.load(std::memory_order_acquire))};
  const MonotonicInstant now = env_.now();
  return now > last ? Duration(now - last) : Duration::zero();
}

Awaitable<void> IdleWatch::expired() const {
  for (;;) {
    const Duration idle = idle_for();
    if (idle >= limit_) co_return;
    co_await env_.sleep(limit_ - idle);
  }
}

Awaitable<ConnectionResult> run_with_idle_deadline(const IdleWatch& watch,
                                                   Awaitable<ConnectionResult> body) {
  Awaitable<void> expiry = watch.expired();
  auto racing = select(std::move(body), std::move(expiry));
  auto raced = co_await std::move(racing);
  if (raced.index() == 1) co_return std::unexpected(ErrorBox(IdleTimeout{watch.idle_for()}));
  co_return std::move(std::get<0>(raced));
}

}  // namespace vantrell::core::stream
