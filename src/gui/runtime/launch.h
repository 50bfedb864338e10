#pragma once
// The GUI launch: the last step of the start-up. It starts the async runtime, opens the main
// window and runs the event loop on the calling (main) thread until the main window closes.
//
// Light header: no ImGui, no SDL.
#include <expected>
#include <string>
#include <vector>

#include "src/gui/app/app.h"
#include "src/gui/runtime/error.h"
#include "src/gui/runtime/startup_marks.h"
#include "src/gui/widget/fonts.h"

namespace vantrell::gui::runtime {

struct GuiSettings {
  // The font of every text that names none.
  widget::FontKey default_font{};
  // Fonts rasterised before the first frame.
  std::vector<widget::FontKey> preload_fonts;
  bool antialiasing = true;
  bool vsync = true;
  Size main_window_size{1280, 800};
  std::string title = "Vantrell";
};

// The settings the program starts with: "RF Dewi" at 16 as the default, its semibold and
// bold weights and "Verdana" loaded up front.
GuiSettings default_gui_settings();

// Runs the GUI until the main window closes. Fails when the video system, the main window
// or its graphics context cannot be created. `marks` date the start-up's earlier steps for
// the figures logged at the first frame.
std::expected<void, GuiError> launch_gui(GuiSettings settings, app::BootState boot,
                                         StartupMarks marks = {});

}  // namespace vantrell::gui::runtime
