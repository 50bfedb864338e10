#pragma once
// Which windows to draw and when. An idle terminal draws nothing: a window is drawn after an
// update batch (every window: the views are rebuilt from App), after input to it (a couple
// of frames, so hover and focus settle), and at a deadline that its widgets asked for
// (delayed tooltips, the text cursor's blink). Nothing else redraws.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "base/time/clock.h"
#include "src/gui/app/message.h"

namespace vantrell::gui::runtime {

class RedrawPlanner {
 public:
  // Frames drawn after input to a window.
  static constexpr int kFramesAfterInput = 2;

  void add_window(WindowId id);
  void remove_window(WindowId id);

  // Input reached `id` (or the window needs repainting: exposed, resized).
  void on_input(WindowId id);
  // An update batch was applied: every window shows the new state once.
  void on_batch_applied();
  // A widget of `id` wants a frame at `at` at the latest.
  void request_at(WindowId id, MonotonicInstant at);

  // The windows to draw now; counts their frames as drawn.
  std::vector<WindowId> take_due(MonotonicInstant now);
  // Whether some window must be drawn without waiting.
  bool has_immediate() const;
  // The earliest deadline that a widget asked for.
  std::optional<MonotonicInstant> next_deadline() const;

 private:
  struct State {
    int frames = 0;
    std::optional<MonotonicInstant> deadline;
  };
  std::map<WindowId, State> windows_;
};

}  // namespace vantrell::gui::runtime
