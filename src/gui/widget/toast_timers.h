#pragma once
// The timers of the notification cards: per card the moment it appeared, or nothing once its
// time is up or the user acted on it. Kept in the window's view memory; matched to the cards
// by position at every frame.
//
// Light header: no ImGui.
#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

#include "base/time/clock.h"

namespace vantrell::gui::widget {

struct ToastTimers {
  std::vector<std::optional<MonotonicInstant>> started;
};

struct ToastTick {
  // The cards whose time is up, last first (so that closing them one after the other by
  // position closes the right ones).
  std::vector<std::size_t> expired;
  // When the next card expires.
  std::optional<MonotonicInstant> next_deadline;
};

// One frame at `now` with `cards` cards: entries of cards that left are dropped (the emptied
// ones first, then any surplus from the end), new cards start now, and cards older than
// `timeout` expire (their entries are emptied).
ToastTick tick_toasts(ToastTimers& timers, std::size_t cards, MonotonicInstant now,
                      std::chrono::nanoseconds timeout);

// The user acted on card `index`: its timer stops.
void stop_toast(ToastTimers& timers, std::size_t index);

}  // namespace vantrell::gui::widget
