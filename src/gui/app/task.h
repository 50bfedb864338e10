#pragma once
// Task: what `update` hands back besides its change of `App`: messages that are ready now
// (applied in the same batch, before the frame is drawn), work for the async runtime whose
// result comes back later as a Message, and window operations that the GUI runtime carries
// out after the batch.
//
//   return Task::done(Message{app::Empty{}});
//   return perform([]() -> Awaitable<Message> { ... co_return Message{...}; });   // task_async.h
//   return Task::window(window_op::Close{id});
//
// Light header: no Asio. Code that builds async work includes task_async.h.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/async/channel.h"
#include "base/async/runtime.h"
#include "base/async/task_handle.h"
#include "src/gui/app/message.h"

namespace vantrell::gui::app {

// Where finished work sends its message: a channel that the main thread drains, and a
// waker that gets the main loop out of its wait.
class MessageSink {
 public:
  MessageSink() = default;
  MessageSink(Sender<Message> tx, std::function<void()> wake)
      : tx_(std::move(tx)), wake_(std::move(wake)) {}

  // Queues the message and wakes the loop; false once the loop is gone.
  bool send(Message message) const;

 private:
  Sender<Message> tx_;
  std::function<void()> wake_;
};

namespace window_op {
// Opens another OS window; the runtime reports it with WindowEvent Opened.
struct Open {
  Size size{1024, 768};
  std::string title;
  std::optional<Point> position;
  bool maximized = false;
  // Handed back in the window's Opened event, so that the App knows what the window is for.
  std::uint64_t request = 0;
};
struct Close {
  WindowId window = 0;
};
struct ToggleMaximize {
  WindowId window = 0;
};
// Ends the event loop after this batch; the runtime then runs the exit hooks of App.
struct Exit {};
// Shows a folder in the system's file browser.
struct OpenFolder {
  std::string path;
};
}  // namespace window_op

using WindowOp = std::variant<window_op::Open, window_op::Close, window_op::ToggleMaximize,
                              window_op::Exit, window_op::OpenFolder>;

class Task {
 public:
  // Starts one piece of work on the runtime; the handle (if any) is kept by the task runner
  // and aborts the work when dropped.
  using Job = std::move_only_function<TaskHandle<void>(Runtime&, MessageSink)>;

  Task() = default;
  Task(Task&&) noexcept = default;
  Task& operator=(Task&&) noexcept = default;

  static Task none() { return Task(); }
  static Task done(Message message);
  static Task window(WindowOp op);
  static Task job(Job job);
  static Task batch(std::vector<Task> tasks);

  // Appends everything of `other` to this task.
  Task& then(Task other);

  bool empty() const noexcept { return ready_.empty() && jobs_.empty() && ops_.empty(); }

  std::vector<Message>& ready() noexcept { return ready_; }
  std::vector<Job>& jobs() noexcept { return jobs_; }
  std::vector<WindowOp>& ops() noexcept { return ops_; }
  const std::vector<Message>& ready() const noexcept { return ready_; }
  const std::vector<Job>& jobs() const noexcept { return jobs_; }
  const std::vector<WindowOp>& ops() const noexcept { return ops_; }

 private:
  std::vector<Message> ready_;
  std::vector<Job> jobs_;
  std::vector<WindowOp> ops_;
};

}  // namespace vantrell::gui::app
