#include "src/gui/widget/view_memory.h"

#include <algorithm>

namespace vantrell::gui::widget {

void ViewMemory::begin_frame(MonotonicInstant now) {
  now_ = now;
  ++frame_;
  redraw_at_.reset();
}

void ViewMemory::end_frame() {
  std::erase_if(entries_, [&](const auto& kv) {
    const Entry& e = kv.second;
    return !e.popup_open && frame_ - e.last_frame > kForgetAfterFrames;
  });
}

ViewMemory::Entry& ViewMemory::touch(WidgetId id) {
  Entry& e = entries_[id];
  e.last_frame = frame_;
  return e;
}

bool ViewMemory::hover_elapsed(WidgetId id, bool hovered, std::chrono::nanoseconds delay) {
  if (!hovered) {
    auto it = entries_.find(id);
    if (it != entries_.end()) it->second.hover_since.reset();
    return false;
  }
  Entry& e = touch(id);
  if (!e.hover_since) e.hover_since = now_;
  const MonotonicInstant due = *e.hover_since + delay;
  if (now_ >= due) return true;
  request_redraw_at(due);
  return false;
}

void ViewMemory::set_popup_open(WidgetId id, bool open) { touch(id).popup_open = open; }

bool ViewMemory::popup_open(WidgetId id) const {
  auto it = entries_.find(id);
  return it != entries_.end() && it->second.popup_open;
}

bool ViewMemory::take_focus_request(WidgetId id) {
  if (focus_request_ != id) return false;
  focus_request_.reset();
  return true;
}

void ViewMemory::request_scroll(WidgetId id, float dx, float dy) {
  Entry& e = touch(id);
  if (e.scroll) {
    e.scroll->first += dx;
    e.scroll->second += dy;
  } else {
    e.scroll.emplace(dx, dy);
  }
}

std::optional<std::pair<float, float>> ViewMemory::take_scroll_request(WidgetId id) {
  auto it = entries_.find(id);
  if (it == entries_.end() || !it->second.scroll) return std::nullopt;
  auto s = it->second.scroll;
  it->second.scroll.reset();
  return s;
}

void ViewMemory::request_redraw_at(MonotonicInstant at) {
  redraw_at_ = redraw_at_ ? std::min(*redraw_at_, at) : at;
}

}  // namespace vantrell::gui::widget
