#pragma once
// Per-window memory of the widgets: what a widget must remember between frames that is not
// application state (hover timers of delayed tooltips, open popups, a drag in progress, a
// pending focus or scroll request). One ViewMemory lives beside each OS window, outside App.
//
// Entries are keyed by the widget's id (ImGui's ImGuiID, a 32-bit hash); an entry not
// touched for a while after its widget stopped being drawn is dropped.
//
// Light header: no ImGui.
#include <any>
#include <chrono>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>

#include "base/time/clock.h"

namespace vantrell::gui::widget {

using WidgetId = std::uint32_t;

class ViewMemory {
 public:
  // Starts a frame drawn at `now`; clears the redraw request of the previous frame.
  void begin_frame(MonotonicInstant now);
  // Ends the frame: drops entries that no frame touched for `kForgetAfterFrames` frames.
  void end_frame();
  MonotonicInstant now() const noexcept { return now_; }
  std::uint64_t frame() const noexcept { return frame_; }

  // Delayed hover: true once `hovered` has held for `delay` without a break. While it waits,
  // it asks the loop to draw again when the delay is over.
  bool hover_elapsed(WidgetId id, bool hovered, std::chrono::nanoseconds delay);

  // Widget state of type T, made with T{} on first use.
  template <typename T>
  T& state(WidgetId id) {
    Entry& e = touch(id);
    if (!e.value.has_value() || e.value.type() != typeid(T)) e.value = T{};
    return std::any_cast<T&>(e.value);
  }
  void forget(WidgetId id) { entries_.erase(id); }

  // Popups opened by one frame and drawn by a later one.
  void set_popup_open(WidgetId id, bool open);
  bool popup_open(WidgetId id) const;

  // One drag at a time per window.
  struct Drag {
    WidgetId source = 0;
    float origin_x = 0;
    float origin_y = 0;
  };
  void begin_drag(Drag drag) { drag_ = drag; }
  void end_drag() { drag_.reset(); }
  const std::optional<Drag>& drag() const noexcept { return drag_; }

  // Focus and scroll requests, taken by the widget they name when it is next drawn.
  void request_focus(WidgetId id) { focus_request_ = id; }
  bool take_focus_request(WidgetId id);
  void request_scroll(WidgetId id, float dx, float dy);
  std::optional<std::pair<float, float>> take_scroll_request(WidgetId id);

  // Asks for a frame at `at` at the latest (timers, blinking cursors).
  void request_redraw_at(MonotonicInstant at);
  std::optional<MonotonicInstant> redraw_deadline() const noexcept { return redraw_at_; }

  std::size_t entry_count() const noexcept { return entries_.size(); }

  static constexpr std::uint64_t kForgetAfterFrames = 120;

 private:
  struct Entry {
    std::uint64_t last_frame = 0;
    std::optional<MonotonicInstant> hover_since;
    bool popup_open = false;
    std::optional<std::pair<float, float>> scroll;
    std::any value;
  };
  Entry& touch(WidgetId id);

  std::unordered_map<WidgetId, Entry> entries_;
  MonotonicInstant now_{};
  std::uint64_t frame_ = 0;
  std::optional<Drag> drag_;
  std::optional<WidgetId> focus_request_;
  std::optional<MonotonicInstant> redraw_at_;
};

}  // namespace vantrell::gui::widget
