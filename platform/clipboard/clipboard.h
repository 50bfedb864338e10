#pragma once
// The desktop's clipboard, as text. The system clipboard goes through SDL and needs its video
// system (an open window); without it the calls fail with an error. Main thread.
#include <expected>
#include <string>
#include <string_view>

namespace vantrell::platform::clipboard {

struct ClipboardError {
  std::string message;
  const std::string& to_string() const { return message; }
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual std::expected<void, ClipboardError> set_text(std::string_view text) = 0;
  // The clipboard's text; empty when it holds none.
  virtual std::expected<std::string, ClipboardError> text() = 0;
};

// The system clipboard (one for the process).
Clipboard& system_clipboard();

}  // namespace vantrell::platform::clipboard
