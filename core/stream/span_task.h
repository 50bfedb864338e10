#pragma once
// Spans across co_await. A task on the multi-threaded runtime may resume on any worker after
// each wait, and a span entered with an EnteredSpan guard lives on one thread's span stack,
// so a guard must never be held across a co_await. Instead, a task that logs inside a span
// runs its body through in_span(): the body becomes a child coroutine whose executor wraps
// the task's strand, and every resumption of the body (the start, and each completion of a
// timer, socket, channel, one-shot or join wait) runs with the span entered on the worker
// that resumes it and exits it when the body suspends again. Child coroutines started inside
// (select, join_all, timeout, co_spawn on the current executor) inherit the wrapped executor
// and so the span. Aborts reach the body's waits as they reach the task's.
//
//   auto span = VSPAN_INFO(kLogTarget, "WebSocket stream", kv("stream_type", name));
//   TaskHandle<void> task = spawn_in_span(span, run_stream(...));
//
// A disabled span costs nothing: the body is awaited directly.
#include <optional>
#include <type_traits>
#include <utility>

#include "base/async/async.h"
#include "base/log/span.h"

namespace vantrell::core::stream {

// Awaits `body` with `span` entered on every resumption.
Awaitable<void> in_span(Span span, Awaitable<void> body);

namespace detail {
template <class T>
Awaitable<void> store_result(std::optional<T>& out, Awaitable<T> body) {
  out.emplace(co_await std::move(body));
}
}  // namespace detail

template <class T>
requires(!std::is_void_v<T>) Awaitable<T> in_span(Span span, Awaitable<T> body) {
  std::optional<T> out;
  Awaitable<void> storing = detail::store_result(out, std::move(body));
  co_await in_span(std::move(span), std::move(storing));
  co_return std::move(*out);
}

// Spawns `body` as a task whose every poll runs inside `span`.
template <class T>
TaskHandle<T> spawn_in_span(Runtime& runtime, Span span, Awaitable<T> body) {
  return spawn(runtime, in_span(std::move(span), std::move(body)));
}

template <class T>
TaskHandle<T> spawn_in_span(Span span, Awaitable<T> body) {
  return spawn(in_span(std::move(span), std::move(body)));
}

}  // namespace vantrell::core::stream
