#pragma once
// The event loop of the main thread: waits for input, the tick deadline, the redraw signal
// or a widget's timer; applies messages through the update cycle; draws the windows that
// need it; carries out window operations. Internal to src/gui/runtime.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>

#include "base/async/redraw_signal.h"
#include "base/async/runtime.h"
#include "src/gui/app/app.h"
#include "src/gui/app/tick.h"
#include "src/gui/app/update_cycle.h"
#include "src/gui/runtime/error.h"
#include "src/gui/runtime/redraw_planner.h"
#include "src/gui/runtime/startup_marks.h"
#include "src/gui/runtime/window_system.h"

namespace vantrell::gui::runtime {

// The SDL events of the GUI that are not window events.
std::expected<void, GuiError> message_for_event(const SDL_Event& event, WindowId main_window,
                                                std::vector<app::Message>& out);

// Shows a folder in the system's file browser, creating it (and its parents) first; failures
// are logged ("failed to ensure folder", "failed to open folder"), never returned.
void open_folder(const std::string& path);

class GuiLoop {
 public:
  GuiLoop(WindowSystem& windows, app::App& app, Runtime& runtime, RedrawSignal& signal);
  ~GuiLoop();
  GuiLoop(const GuiLoop&) = delete;
  GuiLoop& operator=(const GuiLoop&) = delete;

  // Opens the main window and runs until the App asks to exit; runs the exit hooks.
  std::expected<void, GuiError> run(const WindowPlacement& placement, const std::string& title);

  std::uint64_t frames_drawn() const noexcept { return frames_drawn_; }
  // When main() began and the stores were loaded: logged with the rest at the first frame.
  void set_startup_marks(const StartupMarks& marks) { marks_ = marks; }

 private:
  void handle_event(const SDL_Event& event);
  void carry_out(const app::WindowOp& op);
  void draw_due();
  void log_first_frame();

  WindowSystem& windows_;
  app::App& app_;
  RedrawSignal& signal_;
  // The SDL event type that wakes the loop (finished work, the redraw signal).
  std::uint32_t wake_event_;
  app::UpdateCycle cycle_;
  app::TickScheduler tick_;
  RedrawPlanner planner_;
  bool exit_ = false;
  std::uint64_t frames_drawn_ = 0;
  std::optional<StartupMarks> marks_;
  // The main window's opening: before, after the window and its context, after the fonts.
  std::chrono::steady_clock::time_point opening_, window_opened_, fonts_built_;
};

}  // namespace vantrell::gui::runtime
