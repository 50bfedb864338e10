#pragma once
// Building tasks from coroutines and blocking work. Included by the .cpp files that start
// work; pulls in Asio's awaitable through base/async/async.h.
#include <type_traits>
#include <utility>

#include "base/async/async.h"
#include "src/gui/app/task.h"

namespace vantrell::gui::app {

namespace detail {
template <typename F>
Awaitable<void> deliver(F make, MessageSink sink) {
  Message message = co_await make();
  sink.send(std::move(message));
}
}  // namespace detail

// `make` is called on the runtime and returns Awaitable<Message>; the message it yields
// comes back to `update` on the main thread. Dropping the task runner aborts the work.
template <typename F>
Task perform(F make) {
  return Task::job([make = std::move(make)](Runtime& rt, MessageSink sink) mutable {
    return spawn(rt, detail::deliver(std::move(make), std::move(sink)));
  });
}

// `fn` runs on the blocking pool and returns the Message to deliver (file saves, dialogs).
template <typename F>
Task perform_blocking(F fn) {
  return Task::job([fn = std::move(fn)](Runtime& rt, MessageSink sink) mutable {
    spawn_blocking_detached(rt, [fn = std::move(fn), sink = std::move(sink)]() mutable {
      sink.send(fn());
    });
    return TaskHandle<void>();
  });
}

}  // namespace vantrell::gui::app
