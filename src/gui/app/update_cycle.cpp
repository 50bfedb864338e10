#include "src/gui/app/update_cycle.h"

#include <algorithm>
#include <utility>

#include "src/gui/app/update.h"

namespace vantrell::gui::app {

UpdateCycle::UpdateCycle(App& app, Runtime& runtime, std::function<void()> wake)
    : app_(app), runtime_(runtime) {
  auto [tx, rx] = channel<Message>();
  results_ = std::move(rx);
  sink_ = MessageSink(std::move(tx), std::move(wake));
}

UpdateCycle::~UpdateCycle() { abort_all(); }

void UpdateCycle::push(Message message) { queue_.push_back(std::move(message)); }

void UpdateCycle::collect_results() {
  while (auto m = results_.try_recv()) queue_.push_back(std::move(*m));
}

UpdateCycle::BatchResult UpdateCycle::run_batch() {
  BatchResult result;
  collect_results();
  while (!queue_.empty()) {
    Message message = std::move(queue_.front());
    queue_.pop_front();
    Task task = update(app_, std::move(message));
    ++result.applied;
    // Ready outputs are applied in this batch, ahead of later queued messages.
    auto& ready = task.ready();
    for (auto it = ready.rbegin(); it != ready.rend(); ++it) queue_.push_front(std::move(*it));
    for (auto& job : task.jobs()) {
      TaskHandle<void> handle = job(runtime_, sink_);
      if (handle.valid()) running_.push_back(std::move(handle));
    }
    for (auto& op : task.ops()) result.ops.push_back(std::move(op));
    // Results that are already in arrive in the same batch.
    collect_results();
  }
  return result;
}

std::size_t UpdateCycle::running_jobs() {
  std::erase_if(running_, [](const TaskHandle<void>& h) { return h.is_finished(); });
  return running_.size();
}

void UpdateCycle::abort_all() {
  for (auto& h : running_) h.abort();
  running_.clear();
}

}  // namespace vantrell::gui::app
