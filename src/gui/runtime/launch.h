#pragma once
// The GUI launch: the last step of the start-up. It starts the async runtime, opens the main
// window and runs the event loop on the calling (main) thread until the main window closes.
//
// Light header: no ImGui, no SDL.
#include <expected>
#include <optional>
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
  std::string title = "Vantrell";
};

// The settings the program starts with: "RF Dewi" at 16 as the default, its semibold and
// bold weights and "Verdana" loaded up front.
GuiSettings default_gui_settings();

// Where and how a window opens: its size, its place on the screen when known (else centred)
// and whether it opens maximized.
struct WindowPlacement {
  Size size{1600, 900};
  std::optional<Point> position;
  bool maximized = false;
};

// The main window's: the stored size and place of the layout's main window, maximized when
// it was left so or the settings ask for it.
WindowPlacement main_window_placement(const app::App& app);

// Runs the GUI until the main window closes. Fails when the video system, the main window
// or its graphics context cannot be created. `marks` date the start-up's earlier steps for
// the figures logged at the first frame.
std::expected<void, GuiError> launch_gui(GuiSettings settings, app::BootState boot,
                                         StartupMarks marks = {});

}  // namespace vantrell::gui::runtime
