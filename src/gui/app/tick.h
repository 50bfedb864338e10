#pragma once
// The tick: the GUI's one periodic source of work.
//
// A tick comes at least once per tick period and at most once per frame interval; a raised
// RedrawSignal brings it forward (to one frame interval after the previous tick when that is
// later). The period is 250 ms; with the clock shown to 1, 2 or 3 fraction digits it is one
// second divided by 10, 100 or 1000, but never shorter than one frame at the chosen rate.
#include <chrono>
#include <cstdint>
#include <optional>

#include "base/time/clock.h"

namespace vantrell::gui::app {

// Frames per second of the screen refresh.
enum class TickRate : std::uint8_t { Hz30, Hz60, Hz120 };

std::uint32_t frames_per_second(TickRate rate);

struct TickTiming {
  // One frame interval: 1 s / frames per second (integer nanoseconds).
  std::chrono::nanoseconds min_gap{};
  std::chrono::nanoseconds period{};
  friend bool operator==(const TickTiming&, const TickTiming&) = default;
};

inline constexpr std::chrono::nanoseconds kDefaultTickPeriod = std::chrono::milliseconds(250);

// `millisecond_digits` above 3 counts as 3; with the clock hidden or 0 digits the period is
// the default.
TickTiming tick_timing(TickRate rate, bool show_time, std::uint8_t millisecond_digits);

// The tick schedule of the main loop. It never sleeps itself: the loop asks for the next
// deadline, waits for events until then, and asks whether a tick is due.
class TickScheduler {
 public:
  TickScheduler(TickTiming timing, MonotonicInstant start);

  // Changes the timing; a change restarts the schedule from `now` as a fresh stream (no
  // previous tick, the first one a period away or at the first raise).
  void set_timing(TickTiming timing, MonotonicInstant now);
  const TickTiming& timing() const noexcept { return timing_; }

  // Whether a tick is due at `now`, given whether the redraw signal is raised.
  bool due(MonotonicInstant now, bool redraw_raised) const;
  // The instant the loop must wake at, at the latest, to serve the next tick.
  MonotonicInstant next_deadline(bool redraw_raised) const;
  // Records a tick emitted at `now`.
  void mark_ticked(MonotonicInstant now);

  std::optional<MonotonicInstant> last_tick() const noexcept { return last_tick_; }

 private:
  MonotonicInstant earliest_allowed() const;

  TickTiming timing_;
  MonotonicInstant period_start_;
  std::optional<MonotonicInstant> last_tick_;
};

}  // namespace vantrell::gui::app
