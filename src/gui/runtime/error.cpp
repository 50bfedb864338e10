#include "src/gui/runtime/error.h"

namespace vantrell::gui::runtime {

std::string GuiError::to_string() const {
  switch (kind) {
    case Kind::Video:
      return "the video system could not start: " + message;
    case Kind::Window:
      return "the application window could not be created: " + message;
    case Kind::Graphics:
      return "the graphics context could not be created: " + message;
    case Kind::Font:
      return "fonts could not be loaded: " + message;
    case Kind::Io:
      return message;
  }
  return message;
}

}  // namespace vantrell::gui::runtime
