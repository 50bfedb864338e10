#pragma once
// Applies a message as the update cycle does: the messages its task has ready are applied
// in turn (in the same batch); the window operations asked for are returned.
#include <deque>
#include <utility>
#include <vector>

#include "src/gui/app/update.h"

namespace vantrell::gui::app {

inline std::vector<WindowOp> run(App& app, Message message) {
  std::deque<Message> queue;
  queue.push_back(std::move(message));
  std::vector<WindowOp> ops;
  while (!queue.empty()) {
    Task task = update(app, std::move(queue.front()));
    queue.pop_front();
    for (auto& m : task.ready()) queue.push_back(std::move(m));
    for (auto& op : task.ops()) ops.push_back(std::move(op));
  }
  return ops;
}

}  // namespace vantrell::gui::app
