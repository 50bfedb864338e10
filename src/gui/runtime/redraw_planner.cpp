#include "src/gui/runtime/redraw_planner.h"

#include <algorithm>

namespace vantrell::gui::runtime {

void RedrawPlanner::add_window(WindowId id) { windows_[id].frames = kFramesAfterInput; }

void RedrawPlanner::remove_window(WindowId id) { windows_.erase(id); }

void RedrawPlanner::on_input(WindowId id) {
  auto it = windows_.find(id);
  if (it != windows_.end()) it->second.frames = std::max(it->second.frames, kFramesAfterInput);
}

void RedrawPlanner::on_batch_applied() {
  for (auto& [id, s] : windows_) s.frames = std::max(s.frames, 1);
}

void RedrawPlanner::request_at(WindowId id, MonotonicInstant at) {
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  auto& d = it->second.deadline;
  d = d ? std::min(*d, at) : at;
}

std::vector<WindowId> RedrawPlanner::take_due(MonotonicInstant now) {
  std::vector<WindowId> due;
  for (auto& [id, s] : windows_) {
    const bool deadline_due = s.deadline && *s.deadline <= now;
    if (s.frames > 0 || deadline_due) {
      due.push_back(id);
      if (s.frames > 0) --s.frames;
      // A drawn frame serves the deadline; the widgets ask again if they still wait.
      s.deadline.reset();
    }
  }
  return due;
}

bool RedrawPlanner::has_immediate() const {
  return std::any_of(windows_.begin(), windows_.end(),
                     [](const auto& kv) { return kv.second.frames > 0; });
}

std::optional<MonotonicInstant> RedrawPlanner::next_deadline() const {
  std::optional<MonotonicInstant> out;
  for (const auto& [id, s] : windows_) {
    if (s.deadline) out = out ? std::min(*out, *s.deadline) : *s.deadline;
  }
  return out;
}

}  // namespace vantrell::gui::runtime
