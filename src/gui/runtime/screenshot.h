#pragma once
// A headless screenshot: draws an App's main window for a few frames into a real window
// (under Xvfb when there is no display) and writes the last frame as a PNG. For tests and
// for looking at a view without running the program.
//
// Light header: no ImGui, no SDL.
#include <expected>
#include <filesystem>

#include "src/gui/app/app.h"
#include "src/gui/runtime/error.h"
#include "src/gui/runtime/launch.h"

namespace vantrell::gui::runtime {

struct ScreenshotOptions {
  std::filesystem::path path;
  Size size{1280, 800};
  int frames = 3;
  // The stored layout window to show: 0 the main window, 1, ... a tear-off window.
  std::size_t layout = 0;
  GuiSettings gui = default_gui_settings();
};

// Whether a window can be opened here (a display is reachable).
bool display_available();

// Draws `app`'s main window (made the main window if it has none), or the tear-off window of
// `options.layout`, and writes the PNG. The
// messages the view emits are applied between frames; their tasks are not run.
std::expected<void, GuiError> render_screenshot(app::App& app, const ScreenshotOptions& options);

}  // namespace vantrell::gui::runtime
