#pragma once
// The update half of the GUI loop, without any window: applies a batch of messages to App
// through `update`, feeds the messages that tasks have ready back into the same batch,
// starts their async work (whose results come back through a channel that the main thread
// drains) and collects the window operations for the runtime.
#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

#include "base/async/channel.h"
#include "base/async/runtime.h"
#include "base/async/task_handle.h"
#include "src/gui/app/app.h"
#include "src/gui/app/message.h"
#include "src/gui/app/task.h"

namespace vantrell::gui::app {

class UpdateCycle {
 public:
  // `wake` gets the main loop out of its wait when finished work has sent a message; it runs
  // on the sending thread and must not block.
  UpdateCycle(App& app, Runtime& runtime, std::function<void()> wake = {});
  ~UpdateCycle();
  UpdateCycle(const UpdateCycle&) = delete;
  UpdateCycle& operator=(const UpdateCycle&) = delete;

  // Queues a message for the next batch.
  void push(Message message);
  // Takes what finished work has sent into the queue. Main thread.
  void collect_results();
  bool has_pending() const noexcept { return !queue_.empty(); }

  // Applies every queued message, in arrival order, including the ready messages of the
  // tasks they return; starts the tasks' work; returns the window operations of the batch
  // and how many messages it applied.
  struct BatchResult {
    std::vector<WindowOp> ops;
    std::size_t applied = 0;
  };
  BatchResult run_batch();

  // Work started and not yet finished.
  std::size_t running_jobs();
  // Aborts every running piece of work (at exit).
  void abort_all();

  // The sink that tasks send their results to (for work started outside a Task).
  const MessageSink& sink() const noexcept { return sink_; }

 private:
  App& app_;
  Runtime& runtime_;
  Receiver<Message> results_;
  MessageSink sink_;
  std::deque<Message> queue_;
  std::vector<TaskHandle<void>> running_;
};

}  // namespace vantrell::gui::app
