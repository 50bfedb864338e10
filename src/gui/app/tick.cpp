#include "src/gui/app/tick.h"

#include <algorithm>

namespace vantrell::gui::app {

std::uint32_t frames_per_second(TickRate rate) {
  switch (rate) {
    case TickRate::Hz30:
      return 30;
    case TickRate::Hz120:
      return 120;
    case TickRate::Hz60:
      break;
  }
  return 60;
}

TickTiming tick_timing(TickRate rate, bool show_time, std::uint8_t millisecond_digits) {
  using std::chrono::nanoseconds;
  TickTiming t;
  t.min_gap = nanoseconds(1'000'000'000LL / frames_per_second(rate));
  t.period = kDefaultTickPeriod;
  if (show_time && millisecond_digits != 0) {
    const int digits = std::min<int>(millisecond_digits, 3);
    long long divisor = 1;
    for (int i = 0; i < digits; ++i) divisor *= 10;
    t.period = std::max(t.min_gap, nanoseconds(1'000'000'000LL / divisor));
  }
  return t;
}

TickScheduler::TickScheduler(TickTiming timing, MonotonicInstant start)
    : timing_(timing), period_start_(start) {}

void TickScheduler::set_timing(TickTiming timing, MonotonicInstant now) {
  if (timing == timing_) return;
  timing_ = timing;
  period_start_ = now;
  last_tick_.reset();
}

MonotonicInstant TickScheduler::earliest_allowed() const {
  return last_tick_ ? *last_tick_ + timing_.min_gap : MonotonicInstant::min();
}

bool TickScheduler::due(MonotonicInstant now, bool redraw_raised) const {
  const bool wanted = redraw_raised || now >= period_start_ + timing_.period;
  return wanted && now >= earliest_allowed();
}

MonotonicInstant TickScheduler::next_deadline(bool redraw_raised) const {
  const MonotonicInstant wanted = redraw_raised ? MonotonicInstant::min()
                                                : period_start_ + timing_.period;
  return std::max(wanted, earliest_allowed());
}

void TickScheduler::mark_ticked(MonotonicInstant now) {
  last_tick_ = now;
  period_start_ = now;
}

}  // namespace vantrell::gui::app
