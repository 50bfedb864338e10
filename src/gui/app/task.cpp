#include "src/gui/app/task.h"

namespace vantrell::gui::app {

bool MessageSink::send(Message message) const {
  if (!tx_.send(std::move(message))) return false;
  if (wake_) wake_();
  return true;
}

Task Task::done(Message message) {
  Task t;
  t.ready_.push_back(std::move(message));
  return t;
}

Task Task::window(WindowOp op) {
  Task t;
  t.ops_.push_back(std::move(op));
  return t;
}

Task Task::job(Job job) {
  Task t;
  t.jobs_.push_back(std::move(job));
  return t;
}

Task Task::batch(std::vector<Task> tasks) {
  Task t;
  for (auto& other : tasks) t.then(std::move(other));
  return t;
}

Task& Task::then(Task other) {
  for (auto& m : other.ready_) ready_.push_back(std::move(m));
  for (auto& j : other.jobs_) jobs_.push_back(std::move(j));
  for (auto& o : other.ops_) ops_.push_back(std::move(o));
  return *this;
}

}  // namespace vantrell::gui::app
