#include "src/gui/widget/toast_timers.h"

#include <algorithm>

namespace vantrell::gui::widget {

ToastTick tick_toasts(ToastTimers& timers, std::size_t cards, MonotonicInstant now,
                      std::chrono::nanoseconds timeout) {
  auto& started = timers.started;
  std::erase_if(started, [](const auto& s) { return !s.has_value(); });
  if (started.size() > cards) started.resize(cards);
  while (started.size() < cards) started.emplace_back(now);

  ToastTick out;
  for (std::size_t i = started.size(); i-- > 0;) {
    const MonotonicInstant at = *started[i];
    const auto elapsed = now > at ? now - at : MonotonicInstant::duration::zero();
    if (elapsed >= timeout) {
      started[i].reset();
      out.expired.push_back(i);
      continue;
    }
    const MonotonicInstant due = now + (timeout - elapsed);
    if (!out.next_deadline || due < *out.next_deadline) out.next_deadline = due;
  }
  return out;
}

void stop_toast(ToastTimers& timers, std::size_t index) {
  if (index < timers.started.size()) timers.started[index].reset();
}

}  // namespace vantrell::gui::widget
