#pragma once
// Errors of the GUI runtime.
#include <string>

namespace vantrell::gui::runtime {

struct GuiError {
  enum class Kind {
    Video,     // the video system could not start (no display)
    Window,    // a window could not be created
    Graphics,  // the graphics context could not be created
    Font,      // font files could not be read
    Io,        // a file could not be written
  };
  Kind kind = Kind::Window;
  std::string message;

  std::string to_string() const;
};

}  // namespace vantrell::gui::runtime
