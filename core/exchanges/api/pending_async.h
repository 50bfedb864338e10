#pragma once
// The coroutine side of Pending<T>: awaiting it, and starting the task that feeds one.
//
//   Pending<Decimal> fetch_last_price(std::string_view symbol) override {
//     return spawn_pending<Decimal>(fetch_price(client_, std::string(symbol)));
//   }
//
// The task owns what it needs (clones of shared handles, owned copies of the arguments), so
// the adapter is borrowed only for the call. A caller that drops the Pending lets the task
// finish on its own; its reply is dropped.
#include <utility>

#include "base/async/async.h"
#include "core/exchanges/api/pending.h"

namespace vantrell::core::exchanges {

template <class T>
struct PendingAccess {
  static std::optional<ApiResult<T>>& ready(Pending<T>& p) { return p.ready_; }
  static OneshotReceiver<ApiResult<T>>& rx(Pending<T>& p) { return p.rx_; }
};

namespace detail {

template <class T>
Awaitable<ApiResult<T>> await_pending(Pending<T> pending) {
  auto& ready = PendingAccess<T>::ready(pending);
  if (ready) {
    ApiResult<T> out(std::move(*ready));
    ready.reset();
    co_return out;
  }
  auto& rx = PendingAccess<T>::rx(pending);
  if (!rx.valid()) co_return Pending<T>::abandoned();
  auto received = co_await rx.recv();
  if (!received) co_return Pending<T>::abandoned();
  co_return std::move(*received);
}

template <class T>
Awaitable<void> feed_pending(Awaitable<ApiResult<T>> body, OneshotSender<ApiResult<T>> tx) {
  ApiResult<T> result = co_await std::move(body);
  (void)tx.send(std::move(result));
}

}  // namespace detail

template <class T>
auto Pending<T>::wait() && {
  return detail::await_pending<T>(std::move(*this));
}

// Starts `body` as a detached task on `runtime` and answers the Pending it will fill.
template <class T>
Pending<T> spawn_pending(Runtime& runtime, Awaitable<ApiResult<T>> body) {
  auto [tx, rx] = oneshot<ApiResult<T>>();
  spawn(runtime, detail::feed_pending<T>(std::move(body), std::move(tx))).detach();
  return Pending<T>::from_receiver(std::move(rx));
}

// The same on the current runtime.
template <class T>
Pending<T> spawn_pending(Awaitable<ApiResult<T>> body) {
  auto [tx, rx] = oneshot<ApiResult<T>>();
  spawn(detail::feed_pending<T>(std::move(body), std::move(tx))).detach();
  return Pending<T>::from_receiver(std::move(rx));
}

}  // namespace vantrell::core::exchanges
